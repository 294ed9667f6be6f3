/*
 * Answers codec list queries from CodecList and hands the per-channel settings to the engine.
 */
#include "conference/VoiceEngine/VoECodec.h"

#include "conference/VoiceEngine/CodecList.h"
#include "conference/VoiceEngine/VoiceEngine.h"

namespace voe {

VoECodec* VoECodec::GetInterface(VoiceEngine* engine) {
    return engine ? new VoECodec(*engine) : nullptr;
}

int VoECodec::Release() {
    delete this;
    return 0;
}

// The list belongs to no engine or channel, so valid indexes can be walked before any channel
// exists.
int VoECodec::NumOfCodecs() { return CodecList::Count(); }

int VoECodec::GetCodec(int index, CodecInst& codec) {
    // Turns the list's true or false into the interface's 0 or -1.
    return CodecList::Get(index, codec) ? 0 : -1;
}

int VoECodec::SetSendCodec(int channel, const CodecInst& codec) {
    return m_engine.SetSendCodec(channel, codec);
}

int VoECodec::GetSendCodec(int channel, CodecInst& codec) {
    return m_engine.GetSendCodec(channel, codec);
}

// One detector serves every mode here.
int VoECodec::SetVADStatus(int channel, bool enable, VadModes, bool disableDTX) {
    return m_engine.SetVad(channel, enable, disableDTX);
}

int VoECodec::GetVADStatus(int channel, bool& enabled, VadModes& mode, bool& disabledDTX) {
    // Set before the engine is asked, so the mode is written even when the call fails.
    mode = kVadConventional;
    return m_engine.GetVad(channel, enabled, disabledDTX);
}

}  // namespace voe
