// The client group's peer links: one per peer address, made for holders the server names,
// ended when idle, moved when a peer's node id changes, and stopped with the listening side.
#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"

namespace {
// The status a node-info update gives the server for a peer this client cannot reach, and
// for this client when it stops taking peer connections.
const int kPeerUnreachable = 20005;
const int kPeerServiceStopped = 10009;
}  // namespace

// The address is widened to 64 bits before the shift, which would otherwise push its upper 16 bits
// out. An address value of 10 with port 80 gives 10 * 65536 + 80 = 655440. When the host does not
// parse, only the port is left in the key and aParsed is 0.
unsigned long long CSDCliGroup::AddressKey(const TransportAddress& aAddress, int& aParsed) {
    unsigned int ip = 0;
    aParsed = CRtInetAddr::IpAddrStringTo4Bytes(aAddress.m_strHost.c_str(), ip) ? 1 : 0;
    if (!aParsed) ip = 0;
    return (static_cast<unsigned long long>(ip) << 16) | aAddress.m_wPort;
}

CSDCliUser* CSDCliGroup::CreatePeerLink(const CBrenSID& aNodeID) {
    return new CSDCliUser(aNodeID, this);
}

int CSDCliGroup::ConnectPeer(CSDCliUser* aLink, const TransportAddress& aAddress) {
    return aLink->Connect(aAddress);
}

// No reference is added, unlike in GetP2PUserByAddr; a caller that keeps the link must take its
// own.
CSDCliUser* CSDCliGroup::FindPeerByAddr(const TransportAddress& aAddress) const {
    int parsed = 0;
    auto found = m_ip2cliusers.find(AddressKey(aAddress, parsed));
    return found == m_ip2cliusers.end() ? nullptr : found->second.Get();
}

void CSDCliGroup::OnUserJoin(CSDUser* aUser) {
    RT_ASSERTE_RETURN_VOID(aUser);
    RT_INFO_TRACE_THIS("CSDCliGroup::OnUserJoin, userID=" << aUser->GetNodeID());
    // Only links that support peer connections are entered by address; other members go straight
    // to the base.
    CSDCliUser* link = aUser->IsSupportP2P() ? dynamic_cast<CSDCliUser*>(aUser) : nullptr;
    if (link) {
        int parsed = 0;
        unsigned long long key = AddressKey(aUser->GetAddress(), parsed);
        // The present entry stays only if it is a different link, authorized, and of a different
        // node id. A link still connecting, or an older link of the same node, gives way to the
        // new one.
        auto found = m_ip2cliusers.find(key);
        // An address is only what the peer claims: it never takes the place of another live,
        // authenticated peer's link.
        if (found != m_ip2cliusers.end() && found->second.Get() != link &&
            found->second->IsAuthorized() && found->second->GetNodeID() != link->GetNodeID()) {
            RT_WARNING_TRACE_THIS("CSDCliGroup::OnUserJoin, address taken by another peer, userID="
                                  << aUser->GetNodeID()
                                  << ",holder=" << found->second->GetNodeID());
        } else {
            m_ip2cliusers[key] = link;
        }
    }
    // Done in either case: a peer whose address was taken is still a member by its id.
    CSDGroup::OnUserJoin(aUser);
}

void CSDCliGroup::OnUserLeav(CSDUser* aUser) {
    RT_ASSERTE_RETURN_VOID(aUser);
    RT_INFO_TRACE_THIS("CSDCliGroup::OnUserLeav, userID=" << aUser->GetNodeID());
    // Erasing the table entry may drop the last reference, and aUser is still used afterwards.
    CRtAutoPtr<CSDUser> keep(aUser);
    if (aUser->IsSupportP2P()) {
        int parsed = 0;
        auto found = m_ip2cliusers.find(AddressKey(aUser->GetAddress(), parsed));
        // Only this very link's entry goes: another link of the same address stays reachable.
        if (found != m_ip2cliusers.end() && found->second.Get() == aUser)
            m_ip2cliusers.erase(found);
    }
    // Blocks being asked of the leaving member are let go, so that a later tick can ask another
    // holder instead of waiting for an answer.
    for (auto& entry : m_retrieveblocks)
        if (entry.second->GetCurRetrieve() == aUser) entry.second->SetCurRetrieve(nullptr);
    CSDGroup::OnUserLeav(aUser);
}

void CSDCliGroup::OnTimer_Useristimeout() {
    // At most one link ends per tick. The erase invalidates the iterator and Destory may change
    // the table further, so the method returns instead of walking on; ten idle links take ten
    // ticks, about a second.
    for (auto it = m_ip2cliusers.begin(); it != m_ip2cliusers.end(); ++it) {
        if (!it->second->IsTimeout()) continue;
        // Holds the link once its entry is erased, so that Destory runs on a live object.
        CRtAutoPtr<CSDCliUser> link(it->second);
        m_ip2cliusers.erase(it);
        RT_INFO_TRACE_THIS("CSDCliGroup::OnTimer_Useristimeout, user=" << (const void*)link.Get());
        link->Destory();
        return;
    }
}

// On success the caller owns one reference and must release it. On failure aUser is left as it
// was, so the caller should set it to null beforehand to tell the two apart.
void CSDCliGroup::GetP2PUserByAddr(const SDDataAddressItem& aItem, CSDCliUser*& aUser) {
    int parsed = 0;
    unsigned long long key = AddressKey(aItem.address, parsed);
    // Only a host that is present but does not parse is refused; an empty one goes on with a key
    // made of the port alone.
    if (!parsed && !aItem.address.m_strHost.empty()) {
        RT_ERROR_TRACE_THIS("CSDCliGroup::GetP2PUserByAddr, IpTo4Bytes failed! addr="
                            << RtPeerText(aItem.address.m_strHost));
        return;
    }
    CRtAutoPtr<CSDCliUser> answer;
    auto found = m_ip2cliusers.find(key);
    if (found != m_ip2cliusers.end()) {
        answer = found->second;
    } else {
        answer = CreatePeerLink(aItem.nodeID);
        if (!answer.Get()) return;
        OnUserJoin(answer.Get());
        answer->SetSupportP2P(1);
        // Entered under the address the server named, because that is the key later lookups use;
        // OnUserJoin goes by the address the link itself holds.
        m_ip2cliusers[key] = answer;
        // Connecting comes last, when the link is already in the table and anything it reports
        // back can find it.
        ConnectPeer(answer.Get(), aItem.address);
    }
    aUser = answer.Get();
    // Taken while answer still holds the link; answer lets go on return, and by then the tables
    // may no longer hold it.
    aUser->AddReference();
}

void CSDCliGroup::OnUserBehindWall(CSDCliUser* aUser) {
    RT_ASSERTE_RETURN_VOID(aUser);
    RT_INFO_TRACE_THIS("CSDCliGroup::OnUserBehindWall, user="
                       << aUser->GetNodeID()
                       << ", IP=" << RtPeerText(aUser->GetAddress().m_strHost));
    // Without a server link there is nobody to tell, and the report is dropped.
    if (m_sd2server.Get()) m_sd2server->UpdateP2PStatus(aUser->GetNodeID(), kPeerUnreachable);
}

void CSDCliGroup::OnUpdatep2pNodeID(const CBrenSID& aOldID, const CBrenSID& aNewID) {
    auto duplicate = m_id2sduser.find(aNewID);
    // A peer's claim never ends the group's link to its server.
    if (duplicate != m_id2sduser.end() &&
        duplicate->second.Get() == static_cast<CSDUser*>(m_sd2server.Get())) {
        RT_WARNING_TRACE_THIS("CSDCliGroup::OnUpdatep2pNodeID, the server's id refused. newID="
                              << aNewID << ", oldID=" << aOldID);
        return;
    }
    if (duplicate != m_id2sduser.end()) {
        RT_INFO_TRACE_THIS(
            "CSDCliGroup::OnUpdatep2pNodeID, find duplicate user, remove. newID=" << aNewID);
        // Held across the erase, which could otherwise destroy the member before its Destory. It
        // leaves the map first, so the new id is free by the time it is torn down.
        CRtAutoPtr<CSDUser> user(duplicate->second);
        m_id2sduser.erase(duplicate);
        user->Destory();
    }
    // Looked up only after the duplicate's teardown, which may itself change the map.
    auto moved = m_id2sduser.find(aOldID);
    if (moved == m_id2sduser.end()) {
        RT_WARNING_TRACE_THIS("CSDCliGroup::OnUpdatep2pNodeID, cann't find updated user. oldID="
                              << aOldID << ", newID=" << aNewID);
        return;
    }
    CRtAutoPtr<CSDUser> user(moved->second);
    m_id2sduser.erase(moved);
    // The key is the link's own id, not aNewID, so the link must already carry its new id when it
    // calls here.
    m_id2sduser[user->GetNodeID()] = user;
}

void CSDCliGroup::Stopp2pService() {
    RT_INFO_TRACE_THIS("CSDCliGroup::Stopp2pService, m_id2sduser=" << m_id2sduser.size());
    // Sent with this client's own id, and before the peer links end.
    if (m_sd2server.Get()) m_sd2server->UpdateP2PStatus(GetLocalPortID(), kPeerServiceStopped);
    // Collected first, with references, because each Destory below may change the member map. The
    // server link is left out and stays connected.
    std::vector<CRtAutoPtr<CSDUser>> peers;
    for (auto& member : m_id2sduser)
        if (member.second.Get() != static_cast<CSDUser*>(m_sd2server.Get()))
            peers.push_back(member.second);
    for (auto& peer : peers) {
        auto found = m_id2sduser.find(peer->GetNodeID());
        // An earlier teardown may have removed or replaced this entry, so it is erased only if it
        // still holds this very peer.
        if (found != m_id2sduser.end() && found->second.Get() == peer.Get())
            m_id2sduser.erase(found);
        peer->Destory();
    }
}
