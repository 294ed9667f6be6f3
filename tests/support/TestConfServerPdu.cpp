/*
 * Translates between the byte strings the test server exchanges and the PDU objects of the session
 * library. The builders fill a temporary PDU and pass it to Encode, which returns one flat string.
 * The parsers go the other way: they decode into a local holder, check the concrete class and copy
 * out the fields. Failure is told by value: an empty string from a builder, an empty pointer from
 * a decoder, false from a parser. A parser that returns false has left its output arguments
 * untouched.
 */
#include "support/TestConfServerPdu.h"

#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRspnPdu.h"
#include "util/h/RtMessageBlock.h"

namespace {

// The returned pointer is borrowed from aHolder and must not be used after the holder is gone or
// reassigned. It is null both when the bytes do not decode and when they decode to a PDU of
// another class, so callers cannot tell these cases apart.
template <class PduType>
PduType* DecodeAs(const CRtString& aBytes, CRtAutoPtr<CBrenSvrPduBase>& aHolder) {
    aHolder = TestConfServerPdu::Decode(aBytes);
    return dynamic_cast<PduType*>(aHolder.Get());
}

}  // namespace

CRtString TestConfServerPdu::Encode(const CBrenSvrPduBase& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    // The builders hand this empty string on unchanged, so whoever sends the result has to check
    // for it.
    if (aPdu.Encode(block) != RT_OK) return CRtString();
    return block.FlattenChained();
}

CRtAutoPtr<CBrenSvrPduBase> TestConfServerPdu::Decode(const CRtString& aBytes) {
    unsigned length = static_cast<unsigned>(aBytes.size());
    CRtMessageBlock block(length, aBytes.data(), 0, length);
    CRtAutoPtr<CBrenSvrPduBase> pdu;
    // A fresh empty pointer is returned on failure, so nothing a failed decode may have left in
    // pdu reaches the caller.
    if (CBrenSvrPduBase::DecodePdu(block, pdu.ParaOut()) != RT_OK)
        return CRtAutoPtr<CBrenSvrPduBase>();
    return pdu;
}

// Picks the class from the type word before decoding. The two recording requests are created here
// and decode themselves; every other type takes the general route through Decode. A further type
// that needs its own object gets a case here.
CRtAutoPtr<CBrenSvrPduBase> TestConfServerPdu::DecodeRequest(const CRtString& aBytes) {
    CRtAutoPtr<CBrenSvrPduBase> pdu;
    switch (TypeOf(aBytes)) {
        case CBrenSvrPduUserBeginRecordRqst::PDU_TYPE:
            pdu = new CBrenSvrPduUserBeginRecordRqst;
            break;
        case CBrenSvrPduUserEndRecordRqst::PDU_TYPE:
            pdu = new CBrenSvrPduUserEndRecordRqst;
            break;
        default:
            return Decode(aBytes);
    }
    // TypeOf peeked through a block of its own, so this one still starts at the first byte, type
    // word included. The default branch has returned by now, so pdu is set.
    const unsigned length = static_cast<unsigned>(aBytes.size());
    CRtMessageBlock block(length, aBytes.data(), 0, length);
    if (pdu->Decode(block) != RT_OK) return CRtAutoPtr<CBrenSvrPduBase>();
    return pdu;
}

// The result of PeekType is ignored: the 0 set beforehand stands for bytes from which no type
// could be read, and the log stores it as such.
unsigned short TestConfServerPdu::TypeOf(const CRtString& aBytes) {
    unsigned length = static_cast<unsigned>(aBytes.size());
    CRtMessageBlock block(length, aBytes.data(), 0, length);
    unsigned short type = 0;
    CBrenSvrPduBase::PeekType(block, type);
    return type;
}

CRtString TestConfServerPdu::BuildJoinResponse(
    const CRtString& aConfID, int aResult, const CBrenSID& aNode, const CBrenSID& aServer,
    const CBrenSID& aTopServer, const std::vector<TransportAddress>& aDataAddresses) {
    // The count and the pointer must describe the same vector. The count is narrowed to unsigned
    // short, so the list has to stay within 65535 addresses.
    return Encode(CBrenSvrJoinConfRspnPdu(aConfID, aResult, aNode, aServer, aTopServer,
                                          static_cast<unsigned short>(aDataAddresses.size()),
                                          aDataAddresses.data()));
}

CRtString TestConfServerPdu::BuildEnrollResponse(const CBrenSID& aServer, const CBrenSID& aNode,
                                                 int aResult, unsigned int aEnrollFlag) {
    return Encode(CBrenSvrEnrollConfRspnPdu(aServer, aNode, aResult, aEnrollFlag));
}

CRtString TestConfServerPdu::BuildLeaveResponse(const CBrenSID& aServer, const CBrenSID& aNode) {
    return Encode(CBrenSvrLeaveConfRspnPdu(aServer, aNode));
}

CRtString TestConfServerPdu::BuildRosterUpdate(const CBrenSID& aServer, const CBrenSID& aNode,
                                               const std::vector<CBrenRosterInfo>& aUsers,
                                               CUpdateType aAction) {
    // One action applies to the whole list: three users give three records with the same action
    // and a count of 3, in the order passed. Users with different actions need separate PDUs. An
    // empty list still builds a PDU, with a count of 0.
    std::vector<CUpdateRoster> updates;
    for (const CBrenRosterInfo& user : aUsers) updates.push_back(CUpdateRoster(aAction, user));
    return Encode(CBrenSvrUpdateRosterPdu(
        aServer, aNode, static_cast<unsigned short>(updates.size()), updates.data()));
}

CRtString TestConfServerPdu::BuildSessionCreateResponse(const CBrenSID& aServer,
                                                        const CBrenSID& aNode,
                                                        const CSessionKey& aKey, int aResult) {
    return Encode(CBrenSvrSessionCreateRspnPdu(aServer, aNode, aKey, aResult));
}

CRtString TestConfServerPdu::BuildSessionEnrollResponse(const CBrenSID& aServer,
                                                        const CBrenSID& aNode,
                                                        const CSessionKey& aKey,
                                                        const CBrenSID& aSessionUser, int aResult) {
    // The user has two identities here: aNode in the conference and aSessionUser in the session.
    // The server's own identifier also fills the two places after the session user.
    return Encode(CBrenSvrEnrollSessionRspnPdu(aServer, aNode, aKey, aSessionUser, aServer, aServer,
                                               aResult));
}

CRtString TestConfServerPdu::BuildBindDataChannelResponse(const CBrenSID& aServer,
                                                          const CBrenSID& aNode, int aResult) {
    return Encode(CBrenSvrUserBindDataChannelRspnPdu(aServer, aNode, CRtString(), aResult));
}

CRtString TestConfServerPdu::BuildSessionData(const CBrenSID& aSrc, const CBrenSID& aDst,
                                              unsigned int aDataFlag, const CRtString& aPayload) {
    unsigned length = static_cast<unsigned>(aPayload.size());
    // The block is built from the explicit size, so a payload may contain zero bytes. It is a
    // named local so that it outlives the encoding below.
    CRtMessageBlock payload(length, aPayload.data(), 0, length);
    // The priority is fixed at DP_HIGH; callers choose just the flag.
    return Encode(CBrenSvrSessApplicationData(aSrc, aDst, DP_HIGH, aDataFlag, payload));
}

bool TestConfServerPdu::ParseJoinRequest(const CRtString& aBytes, CConfDetailInfo& aInfo) {
    // The holder owns the decoded PDU, so it has to stay in scope until the fields have been
    // assigned to the outputs. The other parsers follow the same pattern.
    CRtAutoPtr<CBrenSvrPduBase> holder;
    CBrenSvrJoinConfRqstPdu* pdu = DecodeAs<CBrenSvrJoinConfRqstPdu>(aBytes, holder);
    if (!pdu) return false;
    aInfo = pdu->GetConfDetailInfo();
    return true;
}

bool TestConfServerPdu::ParseEnrollRequest(const CRtString& aBytes, CBrenRosterInfo& aRoster,
                                           unsigned int& aJoinFlag) {
    CRtAutoPtr<CBrenSvrPduBase> holder;
    CBrenSvrEnrollConfRqstPdu* pdu = DecodeAs<CBrenSvrEnrollConfRqstPdu>(aBytes, holder);
    // Both outputs are written after this check, so a caller never gets a roster without its join
    // flag.
    if (!pdu) return false;
    aRoster = pdu->GetRosterInfo();
    aJoinFlag = pdu->GetJoinFlag();
    return true;
}

bool TestConfServerPdu::ParseSessionEnrollRequest(const CRtString& aBytes, CSessionKey& aKey,
                                                  CSessRosterInfo& aEntry) {
    CRtAutoPtr<CBrenSvrPduBase> holder;
    CBrenSvrEnrollSessionRqstPdu* pdu = DecodeAs<CBrenSvrEnrollSessionRqstPdu>(aBytes, holder);
    if (!pdu) return false;
    // The key says which session is meant and the roster entry who wants to enter it; neither is
    // checked against existing sessions here.
    aKey = pdu->GetSessionKey();
    aEntry = pdu->GetRosterInfo();
    return true;
}

bool TestConfServerPdu::ParseApplicationData(const CRtString& aBytes, CBrenSID& aSrc,
                                             CBrenSID& aDst, unsigned int& aDataFlag,
                                             CRtString& aPayload) {
    CRtAutoPtr<CBrenSvrPduBase> holder;
    CBrenSvrConfApplicationData* pdu = DecodeAs<CBrenSvrConfApplicationData>(aBytes, holder);
    if (!pdu) return false;
    aSrc = pdu->GetsrcID();
    aDst = pdu->GetdstID();
    aDataFlag = pdu->GetDataFlag();
    // A PDU without a data block gives an empty payload and still counts as parsed, so the caller
    // sees no difference between missing and empty data.
    aPayload = pdu->GetData() ? pdu->GetData()->FlattenChained() : CRtString();
    return true;
}

bool TestConfServerPdu::ParseAudio(const CRtString& aBytes, CBrenSID& aSrc, CRtString& aAudio) {
    CRtAutoPtr<CBrenSvrPduBase> holder;
    CBrenSvrAudioDataPdu* pdu = DecodeAs<CBrenSvrAudioDataPdu>(aBytes, holder);
    if (!pdu) return false;
    // The source is reported as the PDU states it; comparing it with the real sender is left to
    // the caller.
    aSrc = pdu->GetsrcID();
    aAudio = pdu->GetAudioData();
    return true;
}
