/*
 * Keeps a document session's history as raw PDU bytes in two buffers per session and hands it to
 * later members. Record appends what members send, Replay wraps each buffer that is not empty in
 * one PDU 21, and sessions of another type are passed over throughout. The kept PDUs are not
 * merged, so a replay repeats them in arrival order.
 */
#include "support/TestConfServerDocs.h"

#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "support/TestConfServerPdu.h"
#include "util/h/RtMessageBlock.h"

namespace {
const unsigned short kDocumentSessionType = 256;
const char* const kDocumentChannels[] = {"def_channel_alluser", "def_channel_all"};
const unsigned char kDocumentChannelType = 30;
const size_t kMaxRecords = 4 * 1024 * 1024;
enum { kDocument = 40, kPage = 41, kAnnotation = 24, kEnrolment = 21 };

CRtString U32(unsigned aValue) {
    CRtString out;
    // Lowest byte first: 0x01020304 becomes the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out += static_cast<char>(aValue >> (8 * i));
    return out;
}

// PDU 21: the header, data type, attention 0, two unused words and the records.
CRtString Enrolment(unsigned char aDataType, const CRtString& aRecords) {
    CRtString out;
    out += static_cast<char>(2);
    // The type takes two bytes, low byte first, so 21 is written as 21 and 0; Record reads the
    // type the same way.
    out += static_cast<char>(kEnrolment);
    out += static_cast<char>(0);
    out += U32(0);
    out += static_cast<char>(aDataType);
    out += static_cast<char>(0);
    out += U32(0) + U32(0) + U32(static_cast<unsigned>(aRecords.size())) + aRecords;
    return out;
}
}  // namespace

void TestConfServerDocs::AddDefaultChannels(TestConfServerState& aState, TestConfSession& aSession,
                                            const CBrenSID& aCreator) {
    if (aSession.key.m_wType != kDocumentSessionType) return;
    for (const char* name : kDocumentChannels) {
        CBrenChannel channel(CBrenSID(), aCreator, kDocumentChannelType, name, 0);
        aState.AddChannel(aSession, channel);
    }
}

void TestConfServerDocs::Record(TestConfSession& aSession, CBrenSvrPduBase& aData) {
    auto* data = dynamic_cast<CBrenSvrSessApplicationData*>(&aData);
    if (aSession.key.m_wType != kDocumentSessionType || !data || !data->GetData()) return;
    CRtString pdu = data->GetData()->FlattenChained();
    // The action is read from index 7 below, so a shorter PDU has none and is ignored.
    if (pdu.size() < 8) return;
    unsigned type = static_cast<unsigned char>(pdu[1]) | static_cast<unsigned char>(pdu[2]) << 8;
    unsigned action = static_cast<unsigned char>(pdu[7]);
    // Documents opened and closed, pages added, and every change of the annotations.
    CRtString* records = nullptr;
    if ((type == kDocument && (action == 1 || action == 3)) || (type == kPage && action == 1))
        records = &aSession.documentRecords[0];
    else if (type == kAnnotation)
        records = &aSession.documentRecords[1];
    // A PDU that would take its buffer past 4 MiB is left out whole, so no buffer ends in part of
    // a record.
    if (records && records->size() + pdu.size() <= kMaxRecords) *records += pdu;
}

void TestConfServerDocs::Replay(TestConfServerContext& aContext, TestConfParticipant& aMember,
                                const TestConfSession& aSession, const CBrenSID& aUser) {
    if (aSession.key.m_wType != kDocumentSessionType) return;
    // Data type 1 is buffer 0 and data type 2 is buffer 1, matching the indexes Record uses.
    for (unsigned char dataType = 1; dataType <= 2; ++dataType) {
        const CRtString& records = aSession.documentRecords[dataType - 1];
        if (records.empty()) continue;
        aContext.SendTo(aMember,
                        TestConfServerPdu::BuildSessionData(aContext.state.ServerID(), aUser, 1,
                                                            Enrolment(dataType, records)));
    }
}
