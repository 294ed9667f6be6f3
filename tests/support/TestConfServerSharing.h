#ifndef TEST_CONF_SERVER_SHARING_H
#define TEST_CONF_SERVER_SHARING_H

#include <utility>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "support/TestConfServerContext.h"

// The test conference server's part in application sharing, written from the wire: a new
// sharing session (type 2048) gets the conference-wide channel "def_channel_all" (type 30) and
// the sharing channel (type 13); a share request (PDU 103, request 0) is answered from the
// server's node with request 2, granted; a join or leave request of the sharing channel (PDU
// 109, sent to the server's node) is taken and counted. Everything else travels as before.
//
// Not locked: used under the server's lock.
class TestConfServerSharing {
public:
    static constexpr unsigned short kSessionType = 2048;

    static void AddChannels(TestConfServerState& aState, TestConfSession& aSession,
                            const CBrenSID& aCreator);
    // Session data (209) from the participant: true when the server took it itself.
    static bool Serve(TestConfServerContext& aContext, TestConfParticipant& aParticipant,
                      CBrenSvrPduBase& aPdu);
    // Join (1) and leave (0) requests of the sharing channel taken by any server of the
    // process so far, with the requester's node, in order. Any thread.
    static std::vector<std::pair<unsigned int, int>> JoinRequests();
};

#endif
