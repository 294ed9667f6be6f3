#ifndef VOE_TYPES_H
#define VOE_TYPES_H

#include <cstdint>

namespace voe {

// Trace levels as bits of the engine-wide trace filter; 6 lets warnings and errors through.
enum TraceLevel : unsigned {
    kTraceNone = 0,
    kTraceStateInfo = 0x0001,
    kTraceWarning = 0x0002,
    kTraceError = 0x0004,
    kTraceInfo = 0x0010,
};

// Where an external media tap sits.
enum ProcessingTypes { kPlaybackPerChannel = 0, kRecordingPerChannel = 1 };

// Modes the processing switches keep while they are turned on and off.
enum EcModes { kEcUnchanged = 0, kEcDefault, kEcConference, kEcAec };
enum NsModes { kNsUnchanged = 0, kNsDefault, kNsConference, kNsLowSuppression };
enum AgcModes { kAgcUnchanged = 0, kAgcDefault, kAgcAdaptiveDigital, kAgcFixedDigital };
enum VadModes { kVadConventional = 0, kVadAggressiveLow, kVadAggressiveMid, kVadAggressiveHigh };

// Options of one outgoing packet; nothing the engine sends needs any yet.
struct PacketOptions {
    int packet_id = -1;
};

// The engine works on 10 ms blocks of 16 kHz mono audio between its devices and its coders.
constexpr int kEngineRateHz = 16000;
constexpr int kBlockSamples = 160;

}  // namespace voe

#endif
