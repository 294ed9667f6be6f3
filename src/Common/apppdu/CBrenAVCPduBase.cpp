#include "CBrenAVCPduBase.h"

#include <new>

#include "CAppPduCodec.h"
#include "CBrenAVAudioCodecChangRqst.h"
#include "CBrenAVCPduAudioCombineData.h"
#include "CBrenAVCPduNewShow.h"
#include "CBrenAVCPduNewSpeaker.h"
#include "CBrenAVCPduPassOrBackMicro.h"
#include "CBrenAVCPduPopShow.h"
#include "CBrenAVCPduSpeakerActiveNotify.h"
#include "CBrenAVCPduSpeakerMuteRqst.h"
#include "CBrenAVCPduStartVideoBFrame.h"
#include "CBrenAVCPduSubScribe.h"
#include "CBrenAVCPduVideoBanner.h"
#include "CBrenAVCPduVideoCtrlIndication.h"
#include "CBrenAVCPduVideoData.h"
#include "CBrenAVCPduVideoFilterParam.h"
#include "CBrenAVCPduVideoH323Indication.h"
#include "CBrenAVCPduVideoLoop.h"
#include "CBrenAVCPduVideoParam.h"
#include "CBrenAVCPduVideoParamInit.h"
#include "CBrenAVCPduVideoSyncIndication.h"
#include "CBrenAVCPduVoipParam.h"
#include "CBrenAvCloseVideo.h"
#include "CBrenSvrSessRtcpRR.h"
#include "CBrenSvrSessRtcpSR.h"

namespace {
// The type a bare base carries, and the one a block without a type byte leaves.
const unsigned char kBaseType = 10;

template <class Pdu>
int MakeAndDecode(CRtMessageBlock& block, CBrenAVCPduBase*& aPdu) {
    Pdu* pdu = new (std::nothrow) Pdu;
    RT_ASSERTE_RETURN(pdu, RT_ERROR_OUT_OF_MEMORY);
    pdu->AddReference();
    aPdu = pdu;
    return pdu->Decode(block);
}
}  // namespace

CBrenAVCPduBase::CBrenAVCPduBase() : m_byType(kBaseType) {}

CBrenAVCPduBase::CBrenAVCPduBase(unsigned char type) : m_byType(type) {}

CBrenAVCPduBase::~CBrenAVCPduBase() {}

int CBrenAVCPduBase::Encode(CRtMessageBlock& block) {
    CRtByteStreamIntel os(block);
    os << m_byType;
    return CAppPduCodec::Result(os);
}

int CBrenAVCPduBase::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_byType;
    return CAppPduCodec::Result(is);
}

int CBrenAVCPduBase::DecodePDU(CRtMessageBlock& block, CBrenAVCPduBase*& pdu) {
    pdu = nullptr;
    CBrenAVCPduBase header;
    if (block.GetChainedLength()) header.Decode(block);
    switch (header.GetType()) {
        case 11:
            return MakeAndDecode<CBrenAVCPduSpeakerActiveNotify>(block, pdu);
        case 12:
            return MakeAndDecode<CBrenAVCPduSpeakerMuteRqst>(block, pdu);
        case 13:
            return MakeAndDecode<CBrenAVCPduAudioCombineData>(block, pdu);
        case 14:
            return MakeAndDecode<CBrenAVCPduVideoData>(block, pdu);
        case 15:
            return MakeAndDecode<CBrenSvrSessRtcpSR>(block, pdu);
        case 16:
            return MakeAndDecode<CBrenSvrSessRtcpRR>(block, pdu);
        case 17:
            return MakeAndDecode<CBrenAVCPduSubScribe>(block, pdu);
        case 18:
            return MakeAndDecode<CBrenAVCPduPassOrBackMicro>(block, pdu);
        case 19:
            return MakeAndDecode<CBrenAVCPduNewSpeaker>(block, pdu);
        case 21:
            return MakeAndDecode<CBrenAVCPduNewShow>(block, pdu);
        case 22:
            return MakeAndDecode<CBrenAVCPduPopShow>(block, pdu);
        case 23:
            return MakeAndDecode<CBrenAVAudioCodecChangRqst>(block, pdu);
        case 24:
            return MakeAndDecode<CBrenAVCPduVideoLoop>(block, pdu);
        case 25:
            return MakeAndDecode<CBrenAVCPduVideoParam>(block, pdu);
        case 26:
            return MakeAndDecode<CBrenAVCPduVideoFilterParam>(block, pdu);
        case 27:
            return MakeAndDecode<CBrenAVCPduVideoH323Indication>(block, pdu);
        case 28:
            return MakeAndDecode<CBrenAVCPduVideoSyncIndication>(block, pdu);
        case 29:
            return MakeAndDecode<CBrenAVCPduVoipParam>(block, pdu);
        case 30:
            return MakeAndDecode<CBrenAVCPduVideoCtrlIndication>(block, pdu);
        case 31:
            return MakeAndDecode<CBrenAVCPduStartVideoBFrame>(block, pdu);
        case 32:
            return MakeAndDecode<CBrenAVCPduVideoParamInit>(block, pdu);
        case 33:
            return MakeAndDecode<CBrenAVCPduVideoBanner>(block, pdu);
        case 61:
            return MakeAndDecode<CBrenAvCloseVideo>(block, pdu);
        default:
            // A type without a class: the data is the caller's to ignore.
            return RT_OK;
    }
}
