#ifndef CBREN_SVR_AUDIO_DATA_PDU_H
#define CBREN_SVR_AUDIO_DATA_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// Compact raw audio: the type word, the source and the audio as a string; 14 bytes of header
// instead of 32. Every such PDU goes to the fixed audio destination, under which the
// conference finds its audio session; data flag 3 and priority 1 are implied.
class CBrenSvrAudioDataPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 0xD12C };

    static const CBrenSID s_DestID;

    CBrenSvrAudioDataPdu();
    // Copies the audio bytes.
    CBrenSvrAudioDataPdu(const CBrenSID& aSrc, const CRtString& aAudio);

    int Encode(CRtMessageBlock& aBlock) const override;
    // RT_ERROR_FAILURE when the type word or the audio runs short; a cut source alone is not
    // reported.
    int Decode(CRtMessageBlock& aBlock) override;
    // Counts the identifier as 16 bytes.
    unsigned int GetLength() const override {
        return static_cast<unsigned int>(20 + m_audio.length());
    }

    const CRtString& GetAudioData() const { return m_audio; }

private:
    CRtString m_audio;
};

#endif
