/*
 * Writes and reads the compact audio PDU without the base class's header. Destination, data flag
 * and priority come from the constructors and are not in the bytes, so Decode leaves them alone.
 */
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"

#include "util/h/RtByteStream.h"

// Constant-initialised, so it holds its value before any code of the library runs.
const CBrenSID CBrenSvrAudioDataPdu::s_DestID(CBrenSID::TYPE_VOIP, 0, 3, 0,
                                              static_cast<long long>(0xFE00000000000000ull));

CBrenSvrAudioDataPdu::CBrenSvrAudioDataPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), s_DestID, DATA_FLAG_RAW_AUDIO, DP_HIGH) {}

CBrenSvrAudioDataPdu::CBrenSvrAudioDataPdu(const CBrenSID& aSrc, const CRtString& aAudio)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, s_DestID, DATA_FLAG_RAW_AUDIO, DP_HIGH), m_audio(aAudio) {}

int CBrenSvrAudioDataPdu::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << m_type;
    // The source's own coder works on the same block as the stream, so this call must stay between
    // the two stream writes.
    m_srcID.Encode(aBlock);
    stream << m_audio;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrAudioDataPdu::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    stream >> m_type;
    m_srcID.Decode(aBlock);
    stream >> m_audio;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
