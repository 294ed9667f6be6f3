#ifndef TEST_CONF_SERVER_DOCS_H
#define TEST_CONF_SERVER_DOCS_H

#include "support/TestConfServerContext.h"
#include "support/TestConfServerState.h"

class CBrenSvrPduBase;

// The document session's part of the test conference server: its default channels, which the
// document-sharing components send on, and the enrolment records that catch a late member up:
// the documents opened and closed and the pages added (data type 1), and the annotations'
// changes (data type 2), each replayed to every new member in one PDU 21. Server thread, under the
// server's lock.
namespace TestConfServerDocs {

// Adds the document session's default channels when `aSession` is one; else nothing.
void AddDefaultChannels(TestConfServerState& aState, TestConfSession& aSession,
                        const CBrenSID& aCreator);
// Keeps what a member sent on the session that a late member needs (bounded).
void Record(TestConfSession& aSession, CBrenSvrPduBase& aData);
// Sends the records to a member that has just enrolled as `aUser`.
void Replay(TestConfServerContext& aContext, TestConfParticipant& aMember,
            const TestConfSession& aSession, const CBrenSID& aUser);

}  // namespace TestConfServerDocs

#endif
