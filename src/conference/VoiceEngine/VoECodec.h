#ifndef VOE_VOECODEC_H
#define VOE_VOECODEC_H

#include "conference/VoiceEngine/CodecInst.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

class VoiceEngine;

// The codec list, a channel's send codec and its voice-activity detection. With detection on
// and discontinuous transmission left on, silence goes out as comfort noise.
class VoECodec {
public:
    static VoECodec* GetInterface(VoiceEngine* engine);
    int Release();

    int NumOfCodecs();
    int GetCodec(int index, CodecInst& codec);
    int SetSendCodec(int channel, const CodecInst& codec);
    int GetSendCodec(int channel, CodecInst& codec);
    int SetVADStatus(int channel, bool enable, VadModes mode = kVadConventional,
                     bool disableDTX = false);
    int GetVADStatus(int channel, bool& enabled, VadModes& mode, bool& disabledDTX);

private:
    explicit VoECodec(VoiceEngine& engine) : m_engine(engine) {}
    VoiceEngine& m_engine;
};

}  // namespace voe

#endif
