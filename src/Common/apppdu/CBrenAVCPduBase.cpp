/*
 * Turns received bytes into the PDU object that their type byte names. DecodePDU reads that byte
 * through a temporary base object, and the switch picks the class to create, whose own Decode then
 * reads the fields behind it. For sending, the base Encode writes the type byte alone, and a
 * derived Encode calls it before adding its fields. A new type needs a case here whose number
 * matches the type its class passes to the base constructor.
 */
#include "Common/apppdu/CBrenAVCPduBase.h"

#include <new>

#include "Common/apppdu/CAppPduCodec.h"
#include "Common/apppdu/CBrenAVAudioCodecChangRqst.h"
#include "Common/apppdu/CBrenAVCPduAudioCombineData.h"
#include "Common/apppdu/CBrenAVCPduNewShow.h"
#include "Common/apppdu/CBrenAVCPduNewSpeaker.h"
#include "Common/apppdu/CBrenAVCPduPassOrBackMicro.h"
#include "Common/apppdu/CBrenAVCPduPopShow.h"
#include "Common/apppdu/CBrenAVCPduSpeakerActiveNotify.h"
#include "Common/apppdu/CBrenAVCPduSpeakerMuteRqst.h"
#include "Common/apppdu/CBrenAVCPduStartVideoBFrame.h"
#include "Common/apppdu/CBrenAVCPduSubScribe.h"
#include "Common/apppdu/CBrenAVCPduVideoBanner.h"
#include "Common/apppdu/CBrenAVCPduVideoCtrlIndication.h"
#include "Common/apppdu/CBrenAVCPduVideoData.h"
#include "Common/apppdu/CBrenAVCPduVideoFilterParam.h"
#include "Common/apppdu/CBrenAVCPduVideoH323Indication.h"
#include "Common/apppdu/CBrenAVCPduVideoLoop.h"
#include "Common/apppdu/CBrenAVCPduVideoParam.h"
#include "Common/apppdu/CBrenAVCPduVideoParamInit.h"
#include "Common/apppdu/CBrenAVCPduVideoSyncIndication.h"
#include "Common/apppdu/CBrenAVCPduVoipParam.h"
#include "Common/apppdu/CBrenAvCloseVideo.h"
#include "Common/apppdu/CBrenSvrSessRtcpRR.h"
#include "Common/apppdu/CBrenSvrSessRtcpSR.h"

namespace {
// The type a bare base carries, and the one a block without a type byte leaves.
const unsigned char kBaseType = 10;

// A template because Decode is not virtual: a call through the base pointer would run the base
// Decode and take a field byte for the type.
template <class Pdu>
int MakeAndDecode(CRtMessageBlock& block, CBrenAVCPduBase*& aPdu) {
    Pdu* pdu = new (std::nothrow) Pdu;
    // On a failed allocation aPdu keeps the null that DecodePDU gave it.
    RT_ASSERTE_RETURN(pdu, RT_ERROR_OUT_OF_MEMORY);
    pdu->AddReference();
    // Set before Decode runs, which is why a failed decoding still leaves the caller an object to
    // release.
    aPdu = pdu;
    return pdu->Decode(block);
}
}  // namespace

CBrenAVCPduBase::CBrenAVCPduBase() : m_byType(kBaseType) {}

CBrenAVCPduBase::CBrenAVCPduBase(unsigned char type) : m_byType(type) {}

CBrenAVCPduBase::~CBrenAVCPduBase() {}

// Writes through a stream of its own, so a derived Encode has to keep this result: the stream it
// opens next does not see a failure here.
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
    // No reference is taken on this stack object, so reference counting has no part in its
    // lifetime.
    CBrenAVCPduBase header;
    // An empty block skips the read and the header keeps type 10, which has no case below, so the
    // call ends with RT_OK and a null pdu.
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
        // There is no case for 20, so it ends in the default branch, as do 10 and 34 to 60.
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
