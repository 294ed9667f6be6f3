// The client group's life: construction, joining and re-joining through the ping and the
// server link, leaving, teardown and the service's tick.
#include "Common/sdcommon/CSDCliGroup.h"

#include <cstdio>

#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/CSDPing.h"
#include "util/h/RtDebug.h"

namespace {
// Counted in ticks of 100 ms, so a flow report goes out every 100 seconds.
const unsigned int kTicksPerFlowReport = 1000;
}

// The new group is idle, with no ping and no link until JoinGroup. The tick counter starts full,
// so the first flow report waits a whole period. The sink is a plain pointer and must stay valid
// until Destory clears it.
CSDCliGroup::CSDCliGroup(const CRtString& aGroupID, const CCmUserID& aUserID, ISDGroupSink* aSink)
    : CSDGroup(CSDGroupInfo(aGroupID)),
      m_rosterInfo(CBrenSID(), aUserID, CRtString(), 0, 0, CRtString()),
      m_userID(aUserID),
      m_groupSink(aSink),
      m_status(SDGroup_Status_Idle),
      m_tickCount(kTicksPerFlowReport),
      m_fileServiceSink(nullptr),
      m_last_handle(0),
      m_sending(0),
      m_oldNodeID(0) {
    RT_INFO_TRACE_THIS("CSDCliGroup::CSDCliGroup, groupID="
                       << RtPeerText(aGroupID) << ",userID=" << aUserID.m_dwSiteID << ":"
                       << aUserID.m_dwUserID << ",sink=" << (const void*)aSink);
}

CSDCliGroup::~CSDCliGroup() {
    RT_INFO_TRACE_THIS("CSDCliGroup::~CSDCliGroup, type=" << m_groupInfo.m_value << ",groupID="
                                                          << RtPeerText(GetGroupID()));
}

uint32_t CSDCliGroup::AddReference() {
    return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CSDCliGroup::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
}

// The group deletes itself, so it must be created with new, and a method that can lose the last
// reference midway holds a CRtAutoPtr to itself.
void CSDCliGroup::OnReferenceDestory() { delete this; }

const CRtString& CSDCliGroup::GetGroupID() const { return CSDGroup::GetGroupID(); }

const CCmUserID& CSDCliGroup::GetUserID() const { return m_userID; }

CSDPing* CSDCliGroup::CreatePing(unsigned short aNumberController, const CRtString* aControllers,
                                 int aIsSingleServer) {
    return new CSDPing(aNumberController, aControllers, aIsSingleServer, *this);
}

int CSDCliGroup::StartPing() { return m_sdPing.Get() ? m_sdPing->StartPing() : RT_OK; }

CSD2Server* CSDCliGroup::CreateServerLink() { return new CSD2Server(this); }

// Needs m_sd2server to be set; OnPingResult makes the link before it calls here.
int CSDCliGroup::ConnectServer(unsigned short aNumberAddr, const TransportAddress* aAddrs) {
    return m_sd2server->Connect(aNumberAddr, aAddrs);
}

int CSDCliGroup::JoinGroup(const CSDGroupInfo& aGroupInfo, const CBrenRosterInfo& aUserInfo,
                           unsigned short aNumberController, const CRtString* aControllers,
                           int aIsSingleServer) {
    RT_INFO_TRACE_THIS("CSDCliGroup::JoinGroup, userInfo="
                       << aUserInfo.GetImUserId().m_dwUserID << ",numberController="
                       << aNumberController << ",isSingleServer=" << aIsSingleServer);
    // Taken before the status check, so a repeated call refreshes the group, roster and user data
    // even when no new join starts.
    m_groupInfo = aGroupInfo;
    m_rosterInfo = aUserInfo;
    m_userID = aUserInfo.GetImUserId();
    if (m_status != SDGroup_Status_Idle) {
        // A joined group answers at once. While a join is still running the call only returns
        // RT_OK, and the running join's result serves as the answer.
        if (m_status == SDGroup_Status_Joined && m_groupSink)
            m_groupSink->OnJoinSDGroup(GetGroupID(), RT_OK);
        return RT_OK;
    }
    RT_ASSERTE_RETURN(!m_sd2server.Get() && !m_sdPing.Get(), RT_ERROR_INVALID_STATE);
    // Set before the ping starts, because OnServerAuthentic accepts a result only in this state.
    m_status = SDGroup_Status_Joinning;
    m_sdPing = CreatePing(aNumberController, aControllers, aIsSingleServer);
    int result = StartPing();
    if (result != RT_OK) {
        // A ping that cannot start never reports; the conference waits for the join's end, so
        // the failure ends it here.
        RT_WARNING_TRACE_THIS("CSDCliGroup::JoinGroup, ping cannot start, ret=" << result);
        m_sdPing = nullptr;
        // The ping is gone and the status is idle before the sink hears, so a sink that calls
        // JoinGroup again from inside starts a fresh join.
        m_status = SDGroup_Status_Idle;
        if (m_groupSink) m_groupSink->OnJoinSDGroup(GetGroupID(), result);
    }
    return result;
}

void CSDCliGroup::OnPingResult(int aResult, unsigned int, unsigned short aNumberAddr,
                               const TransportAddress* aAddrs, const TransportAddress&) {
    RT_INFO_TRACE_THIS("CSDCliGroup::OnPingResult, aResult=" << aResult);
    if (aResult != RT_OK) {
        OnServerAuthentic(aResult);
        return;
    }
    // After a disconnection the old link is still here and connects again; a new one is made only
    // for a first join or after a failed one.
    if (!m_sd2server.Get()) m_sd2server = CreateServerLink();
    m_serverAddrs.clear();
    // With a null aAddrs the loop does not run and the stored list stays empty.
    for (unsigned short i = 0; aAddrs && i < aNumberAddr; ++i) {
        char text[128] = {0};
        // The size bound cuts a host name that is too long instead of writing past the 128 bytes.
        snprintf(text, sizeof(text), "tcp://%s:%d", aAddrs[i].m_strHost.c_str(),
                 static_cast<int>(aAddrs[i].m_wPort));
        m_serverAddrs.push_back(CRtString(text));
    }
    int result = ConnectServer(aNumberAddr, aAddrs);
    // A link that cannot even start connecting never answers; the join ends here instead.
    if (result != RT_OK) {
        RT_WARNING_TRACE_THIS(
            "CSDCliGroup::OnPingResult, server link connect failed, ret=" << result);
        OnServerAuthentic(result);
    }
}

void CSDCliGroup::OnServerAuthentic(int aResult) {
    RT_INFO_TRACE_THIS("CSDCliGroup::OnServerAuthentic, group=" << RtPeerText(GetGroupID())
                                                                << ", aResult=" << aResult);
    RT_ASSERTE_RETURN_VOID(SDGroup_Status_Joinning == m_status);
    // The link's teardown and the sink can both give up references to the group; this one keeps it
    // alive to the end of the method.
    CRtAutoPtr<CSDCliGroup> self(this);
    if (aResult != RT_OK) {
        m_sdPing = nullptr;
        // Taken out before its teardown: a link that was never authorized answers Destory
        // with a failed join of its own, which then finds no link to end twice.
        CRtAutoPtr<CSD2Server> link(m_sd2server);
        m_sd2server = nullptr;
        if (link.Get()) link->Destory();
        m_serverAddrs.clear();
        m_status = SDGroup_Status_Idle;
    } else {
        // Runs before the status changes and the sink is told, so the sink finds the restored
        // state. This path serves re-joins as well as first joins, and the sink hears of both.
        RestoreNode();
        m_status = SDGroup_Status_Joined;
    }
    if (m_groupSink) m_groupSink->OnJoinSDGroup(GetGroupID(), aResult);
}

// Brings the peers and the server up to date after a join: the node id, the blocks held, the push
// queue and the pulls that were open at the server.
void CSDCliGroup::RestoreNode() {
    RT_INFO_TRACE_THIS("CSDCliGroup::RestoreNode, Begin. files="
                       << m_fileInfos.size() << ", p2puser=" << m_ip2cliusers.size()
                       << ", share wait=" << m_waitingblocks.size() << ",cur=" << m_sending
                       << ", retrieve=" << m_retrieveblocks.size());
    // SetNodeID has kept the previous id. If the server gave the same id again, the two are equal
    // and the peers need no update.
    if (GetLocalPortID() != m_oldNodeID) {
        std::vector<CRtAutoPtr<CSDCliUser>> peers;
        // The links are copied with references, so one that leaves the table during
        // UpdateLocalNodeID neither breaks the walk nor dies in it.
        for (auto& peer : m_ip2cliusers) peers.push_back(peer.second);
        for (auto& peer : peers) peer->UpdateLocalNodeID();
    }
    std::vector<tagFileInfo> files = m_fileInfos;
    for (const tagFileInfo& info : files) {
        IFMFile* file = GetFMFile(info.fileHandle);
        if (file) FileOwnnBlocksNotify(file, info.fileHandle, 1);
    }
    // The block in flight when the connection was lost goes back to the head of the queue, ahead
    // of the blocks queued after it.
    if (m_sending && m_sendingblock.IsValid()) m_waitingblocks.push_front(m_sendingblock);
    ShareBlockNext();
    // Pulls asked over the lost connection are let go so that they can be asked again; pulls from
    // peers go on undisturbed.
    for (auto& entry : m_retrieveblocks)
        if (entry.second->IsPullFromSVR()) entry.second->SetCurRetrieve(nullptr);
    // Cleared in place, not erased: the open retrieves share these same count objects, and a new
    // entry would be counted apart from them.
    for (auto& count : m_file2pullsvrnm) count.second->Clear();
}

int CSDCliGroup::OnServerDisconect() {
    RT_INFO_TRACE_THIS("CSDCliGroup::OnServerDisconect, status=" << m_status);
    // Back to joining, so that OnServerAuthentic accepts the result of the new attempt. The link,
    // the queues and the peers are kept for RestoreNode.
    m_status = SDGroup_Status_Joinning;
    return m_sdPing.Get() ? StartPing() : RT_OK;
}

void CSDCliGroup::SetNodeID(const CBrenSID& aId) {
    // Saved before it is overwritten. RestoreNode compares the two, so the id must be set before
    // the join result is reported.
    m_oldNodeID = m_localPortID;
    m_localPortID = aId;
}

int CSDCliGroup::LeaveGroup(unsigned int aReason) {
    RT_INFO_TRACE_THIS("CSDCliGroup::LeaveGroup, reason=" << aReason);
    Destory();
    m_status = SDGroup_Status_Idle;
    return RT_OK;
}

void CSDCliGroup::Destory() {
    RT_INFO_TRACE_THIS("CSDCliGroup::Destory, waitingblocks="
                       << m_waitingblocks.size() << ", retrieveblocks=" << m_retrieveblocks.size()
                       << ", file2pullsvrnm=" << m_file2pullsvrnm.size()
                       << ", ip2cliusers=" << m_ip2cliusers.size());
    CRtAutoPtr<CSDCliGroup> self(this);
    CRtAutoPtr<CSD2Server> link(m_sd2server);
    // Emptied before the teardown, so calls that come back from the link find no link in the
    // group.
    m_sd2server = nullptr;
    if (link.Get()) link->Destory();
    // Cleared only after the link's teardown, so that leaving in the middle of a join still lets
    // the link's failed result reach the sink.
    m_groupSink = nullptr;
    m_fileServiceSink = nullptr;
    m_waitingblocks.clear();
    m_sending = 0;
    std::map<IFMBlock*, CRtAutoPtr<CClientRetrieveItem>> retrieves;
    // Swapped out first: whatever the release of an item calls back into sees an empty table, not
    // one half cleared. The peer table below is treated the same way.
    retrieves.swap(m_retrieveblocks);
    retrieves.clear();
    m_file2pullsvrnm.clear();
    std::map<unsigned long long, CRtAutoPtr<CSDCliUser>> peers;
    peers.swap(m_ip2cliusers);
    peers.clear();
    CSDGroup::Destory();
}

int CSDCliGroup::Register(ISDFileServiceSink* aSink) {
    RT_INFO_TRACE_THIS("CSDCliGroup::Register, m_fileServiceSink="
                       << (const void*)m_fileServiceSink << ",aSink=" << (const void*)aSink);
    // There is one sink at a time; a second registration replaces the first.
    m_fileServiceSink = aSink;
    return RT_OK;
}

void CSDCliGroup::Unregister() {
    RT_INFO_TRACE_THIS(
        "CSDCliGroup::Unregister, m_fileServiceSink=" << (const void*)m_fileServiceSink);
    m_fileServiceSink = nullptr;
}

// Replaces the caller's list. The addresses stay through a disconnection until the next successful
// ping replaces them or a failed join empties them.
void CSDCliGroup::GetServerAddresses(std::vector<CRtString>& aAddrs) const {
    if (&aAddrs != &m_serverAddrs) aAddrs = m_serverAddrs;
}

void CSDCliGroup::OnTimer(unsigned int) {
    CRtAutoPtr<CSDCliGroup> self(this);
    OnTimer_RetrieveBlock();
    OnTimer_Useristimeout();
    // The counter falls from 1000 to 0 over 1000 ticks, and the next tick reports and sets it
    // back. That same tick also counts down, to 999, so later reports are exactly 1000 ticks
    // apart.
    if (m_tickCount == 0) {
        OnTimer_Slowworking();
        m_tickCount = kTicksPerFlowReport;
    }
    --m_tickCount;
}

void CSDCliGroup::OnTimer_Slowworking() {
    // Without a link the report is skipped, and the next chance comes a full period later.
    if (m_sd2server.Get()) m_sd2server->UpdateFlowsInfo();
}

CRtString CSDCliGroup::GetStatisticsTraceInfo() {
    char text[512] = {0};
    // The casts are needed because %d reads an int, while size() gives a size_t.
    snprintf(text, sizeof(text), " [p2p user=%d] [share=%d] [retrieve=%d] ",
             static_cast<int>(m_ip2cliusers.size()), static_cast<int>(m_waitingblocks.size()),
             static_cast<int>(m_retrieveblocks.size()));
    return CRtString(text);
}
