/*
 * Equips a new sharing session with its two channels and reads the session data sent inside it.
 * Serve finds the session through the low byte of the source identifier, then acts on the PDU type
 * in the first four payload bytes. Join and leave requests go into a process-wide list with a
 * mutex of its own, because a test reads it through JoinRequests without the server's lock.
 */
#include "support/TestConfServerSharing.h"

#include <mutex>

#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "support/TestConfServerPdu.h"
#include "support/TestConfServerState.h"
#include "util/h/RtMessageBlock.h"

namespace {

const unsigned int kShareInfo = 103;
const unsigned int kJoinChannel = 109;
const unsigned char kRequestStart = 0;
const unsigned char kGranted = 2;
const unsigned int kControlFlag = 2;

// Reads a little-endian value, so 67 00 00 00 (hex) gives 103. The caller must have checked for
// four bytes. The cast keeps a top byte of 0x80 or more from shifting into an int's sign bit.
unsigned int U32(const unsigned char* aBytes) {
    return aBytes[0] | aBytes[1] << 8 | aBytes[2] << 16 |
           static_cast<unsigned int>(aBytes[3]) << 24;
}

// Written on the server's network thread, read by the test's.
std::mutex& JoinsMutex() {
    static std::mutex mutex;
    return mutex;
}
// Hold JoinsMutex for as long as the returned reference is in use.
std::vector<std::pair<unsigned int, int>>& Joins() {
    static std::vector<std::pair<unsigned int, int>> joins;
    return joins;
}

}  // namespace

std::vector<std::pair<unsigned int, int>> TestConfServerSharing::JoinRequests() {
    std::lock_guard<std::mutex> lock(JoinsMutex());
    return Joins();
}

void TestConfServerSharing::AddChannels(TestConfServerState& aState, TestConfSession& aSession,
                                        const CBrenSID& aCreator) {
    CBrenChannel all(CBrenSID(), aCreator, 30, "def_channel_all", 0);
    aState.AddChannel(aSession, all);
    CBrenChannel sharing(CBrenSID(), aCreator, 13, "def_channel_as", 0);
    aState.AddChannel(aSession, sharing);
}

bool TestConfServerSharing::Serve(TestConfServerContext& aContext,
                                  TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu) {
    TestConfConference* conference = aContext.state.ConferenceOf(aParticipant);
    // Session ids start at 1, so a source with index 0, the bare node, finds no session here.
    const unsigned short sessionId =
        static_cast<unsigned short>(aPdu.GetsrcID().GetBuffer() & 0xFF);
    TestConfSession* session =
        conference ? aContext.state.Session(*conference, sessionId) : nullptr;
    if (!session || session->key.m_wType != kSessionType) return false;
    // The downcast is unchecked: callers must pass session data only.
    CRtMessageBlock* data = static_cast<CBrenSvrConfApplicationData&>(aPdu).GetData();
    if (!data) return false;
    const CRtString bytes = data->FlattenChained();
    if (bytes.size() < 4) return false;
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned int type = U32(raw);
    const CBrenSID& server = aContext.state.ServerID();
    if (type == kJoinChannel && aPdu.GetdstID().GetBuffer() == server.GetBuffer()) {
        std::lock_guard<std::mutex> lock(JoinsMutex());
        if (bytes.size() >= 5) Joins().push_back({aParticipant.node.GetBuffer(), raw[4]});
        return true;
    }
    // Bytes 0 to 3 hold the type and 4 to 7 the requester, so the request code is byte 8 and nine
    // bytes are needed.
    if (type == kShareInfo && bytes.size() >= 9 && raw[8] == kRequestStart) {
        // The grant: type 103, the requester's packed identifier, request 2.
        std::string grant(bytes.substr(0, 8));
        grant.push_back(static_cast<char>(kGranted));
        aContext.SendTo(aParticipant, TestConfServerPdu::BuildSessionData(server, aPdu.GetsrcID(),
                                                                          kControlFlag, grant));
    }
    return false;
}
