/*
 * Holds the fixed codec table and answers lookups by index, clock rate and payload type. The
 * comfort noise numbers are written out in two methods as well as in the table, so all three must
 * change together.
 */
#include "conference/VoiceEngine/CodecList.h"

namespace voe {

namespace {

// Packet time is pacsize / plfreq: PCMU 160 / 8000 is 20 ms, ISAC 480 / 16000 is 30 ms.
const CodecInst kCodecs[] = {
    {0, "PCMU", 8000, 160, 1, 64000},
    {8, "PCMA", 8000, 160, 1, 64000},
    {108, "L16", 16000, 160, 1, 256000},
    {103, "ISAC", 16000, 480, 1, 32000},
    {102, "ILBC", 8000, 240, 1, 13300},
    // RFC 7587: the RTP clock of opus is 48 kHz and it is announced with two channels.
    {120, "opus", 48000, 960, 2, 64000},
    {13, "CN", 8000, 240, 1, 0},
    {98, "CN", 16000, 480, 1, 0},
    {99, "CN", 32000, 960, 1, 0},
    {100, "CN", 48000, 1440, 1, 0},
};

}  // namespace

int CodecList::Count() { return sizeof(kCodecs) / sizeof(kCodecs[0]); }

// On a bad index codec is left untouched.
bool CodecList::Get(int index, CodecInst& codec) {
    if (index < 0 || index >= Count()) return false;
    codec = kCodecs[index];
    return true;
}

int CodecList::ComfortNoiseTypeFor(int clockRateHz) {
    switch (clockRateHz) {
        case 8000:
            return 13;
        case 16000:
            return 98;
        case 32000:
            return 99;
        case 48000:
            return 100;
        default:
            // No comfort noise entry has this clock rate.
            return -1;
    }
}

bool CodecList::IsComfortNoise(int payloadType) {
    return payloadType == 13 || (payloadType >= 98 && payloadType <= 100);
}

}  // namespace voe
