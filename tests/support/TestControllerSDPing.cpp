// The test controller's answer to the shared-data group ping.
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRspn.h"
#include "support/TestPingPeers.h"
#include "util/h/RtMessageBlock.h"

// Stores the encoded response under the request's type, where Take looks it up. The constructor
// prepares no such reply, so a test must call this before the first group ping. Encoding is done
// before the lock is taken.
void TestController::AnswerSDGroupPing(int aJoinResult, unsigned int aServerID,
                                       const std::vector<TransportAddress>& aServers,
                                       const TransportAddress& aRoot) {
    CGcClientPduSDGroupPingRspn reply("", "", aServerID, aServers, aRoot, aJoinResult);
    CRtMessageBlock block(reply.GetLength());
    reply.Encode(block);
    std::string bytes = block.FlattenChained();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[CGcClientPduSDGroupPingRqst::PDU_TYPE] = bytes;
}
