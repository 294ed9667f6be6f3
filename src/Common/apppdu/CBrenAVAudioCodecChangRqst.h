/*
 * Declares a two-byte message holding a codec number, set by the sender's constructor or by Decode
 * and read back with GetNewCodec.
 */
#ifndef CBREN_AVAUDIO_CODEC_CHANG_RQST_H
#define CBREN_AVAUDIO_CODEC_CHANG_RQST_H

#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 23: a request to change the audio codec.
class CBrenAVAudioCodecChangRqst : public CBrenAVCPduBase {
public:
    CBrenAVAudioCodecChangRqst();
    CBrenAVAudioCodecChangRqst(unsigned char newCodec);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // Type byte plus codec byte.
    unsigned GetLength() const { return 2; }

    unsigned char GetNewCodec() const { return m_byNewCodec; }

private:
    unsigned char m_byNewCodec;
};

#endif
