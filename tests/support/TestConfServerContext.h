#ifndef TEST_CONF_SERVER_CONTEXT_H
#define TEST_CONF_SERVER_CONTEXT_H

#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "support/TestConfServerLog.h"
#include "support/TestConfServerRelays.h"
#include "support/TestConfServerScript.h"
#include "support/TestConfServerState.h"
#include "support/TestConfServerVideo.h"
#include "util/h/RtString.h"

// What the request handlers of the test conference server share: its state, log and script,
// the record of the voice it relayed, and the outbox of what they decided to send or close. The
// handlers only fill the outbox; the server carries it out once its lock is released, so that a
// connection's callbacks never find the lock held.
//
// Not locked: used under the server's lock.
class TestConfServerContext {
public:
    // The server's own results, for refusals the protocol leaves to the server.
    static constexpr int kResultWrongPassword = 40110;
    static constexpr int kResultFull = 40111;
    static constexpr int kResultNotEnrolled = 40112;

    struct Output {
        int link;
        CRtString bytes;
        bool close;
    };

    struct Held {
        int link;
        unsigned short type;
        CRtString bytes;
    };

    TestConfServerContext(TestConfServerState& aState, TestConfServerLog& aLog,
                          TestConfServerScript& aScript)
        : state(aState), log(aLog), script(aScript) {}

    // To the participant's command connection, or its bound data connection.
    void SendTo(const TestConfParticipant& aParticipant, const CRtString& aBytes,
                bool aOnData = false);
    // To every enrolled participant of the conference but `aExcept` (a packed node, 0: none).
    void SendToEnrolled(const CRtString& aConfID, const CRtString& aBytes,
                        unsigned int aExcept = 0);
    void SendOnLink(int aLink, const CRtString& aBytes);
    void Close(int aLink);
    // Logs the dropped input and counts it against the node (0: no participant).
    void Bad(unsigned int aNode, TestConfServerLog::BadInput aKind, unsigned short aType,
             const char* aWhy);

    TestConfServerState& state;
    TestConfServerLog& log;
    TestConfServerScript& script;
    // The data addresses a join response lists.
    std::vector<TransportAddress> dataAddresses;
    std::vector<Output> outbox;
    std::vector<Held> held;
    TestConfServerVideo video;
    TestConfServerRelays relays;

    static constexpr size_t kMaxHeld = 1024;
};

#endif
