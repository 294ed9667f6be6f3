/*
 * Forwards device listing and selection to the engine, whose return values reach the caller as
 * they are.
 */
#include "conference/VoiceEngine/VoEHardware.h"

#include "conference/VoiceEngine/VoiceEngine.h"

namespace voe {

VoEHardware* VoEHardware::GetInterface(VoiceEngine* engine) {
    return engine ? new VoEHardware(*engine) : nullptr;
}

int VoEHardware::Release() {
    delete this;
    return 0;
}

int VoEHardware::GetNumOfRecordingDevices(int& devices) {
    return m_engine.RecordingDevices(devices);
}

int VoEHardware::GetNumOfPlayoutDevices(int& devices) { return m_engine.PlayoutDevices(devices); }

// Array parameters are plain pointers in C++, so the compiler doesn't enforce the 128; the caller
// must supply buffers of that size.
int VoEHardware::GetRecordingDeviceName(int index, char name[128], char guid[128]) {
    return m_engine.RecordingDeviceName(index, name, guid);
}

int VoEHardware::GetPlayoutDeviceName(int index, char name[128], char guid[128]) {
    return m_engine.PlayoutDeviceName(index, name, guid);
}

// The channel choice is unnamed because it is dropped here and doesn't reach the engine.
int VoEHardware::SetRecordingDevice(int index, StereoChannel) {
    return m_engine.SetRecordingDevice(index);
}

int VoEHardware::SetPlayoutDevice(int index) { return m_engine.SetPlayoutDevice(index); }

}  // namespace voe
