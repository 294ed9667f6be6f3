/*
 * Turns the handlers' decisions into log entries and outbox entries; nothing is transmitted here.
 * A send resolves its target to a link number, records the bytes as sent and appends them, so log
 * and outbox keep the same order. A close goes through the same queue, behind the bytes queued
 * before it.
 */
#include "support/TestConfServerContext.h"

#include "util/h/RtDebug.h"

void TestConfServerContext::SendTo(const TestConfParticipant& aParticipant,
                                   const CRtString& aBytes, bool aOnData) {
    const int link = aOnData ? aParticipant.dataLink : aParticipant.commandLink;
    // Link 0 stands for no connection, as after a data connection is lost; the bytes are then
    // neither logged nor queued.
    if (link == 0) return;
    log.Record(aParticipant.node.GetBuffer(), TestConfServerLog::SENT,
               aOnData ? TestConfServerLog::DATA : TestConfServerLog::COMMAND, aBytes);
    outbox.push_back(Output{link, aBytes, false});
}

void TestConfServerContext::SendToEnrolled(const CRtString& aConfID, const CRtString& aBytes,
                                           unsigned int aExcept) {
    for (TestConfParticipant* participant : state.Enrolled(aConfID))
        if (participant->node.GetBuffer() != aExcept) SendTo(*participant, aBytes);
}

void TestConfServerContext::SendOnLink(int aLink, const CRtString& aBytes) {
    const TestConfLink* link = state.Link(aLink);
    if (!link) return;
    // A refused join leaves the link's node at 0, so its answer is logged under node 0.
    log.Record(link->node, TestConfServerLog::SENT,
               link->kind == TestConfLink::DATA ? TestConfServerLog::DATA
                                                : TestConfServerLog::COMMAND,
               aBytes);
    outbox.push_back(Output{aLink, aBytes, false});
}

void TestConfServerContext::Close(int aLink) { outbox.push_back(Output{aLink, CRtString(), true}); }

void TestConfServerContext::Bad(unsigned int aNode, TestConfServerLog::BadInput aKind,
                                unsigned short aType, const char* aWhy) {
    RT_WARNING_TRACE("TestConfServer, dropped input: " << aWhy << ", type=" << aType
                                                        << ", node=" << aNode);
    log.CountBad(aNode, aKind);
}
