/*
 * Runs a direct link between two clients from connection to teardown. An outgoing link goes
 * through Connect, OnConnectionReady and Authent and becomes usable when HandleNodeAuthRspn
 * accepts the answer. An incoming one starts with its connection and becomes usable in
 * HandleNodeAuthRqst, which also joins it to the group the peer names. Retrieves requested before
 * that point wait in m_retrieves and are sent on authentication. Afterwards OnReceiveData passes
 * shared-data PDUs on to the group. Teardown runs through Destory, which fails the retrieves still
 * held and takes the link out of its group.
 */
#include "Common/sdcommon/CSDCliUser.h"

#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/CSDUserRegulator.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

namespace {

// Null means that Provider falls back to the process-wide IConnProvider instance.
IConnProvider* s_provider = nullptr;

// Turns a host string into a four-byte address. An empty or unparsable host gives 0, so 0 stands
// for no known address.
unsigned int IPv4Of(const CRtString& aHost) {
    unsigned int ip = 0;
    if (aHost.empty() || !CRtInetAddr::IpAddrStringTo4Bytes(aHost.c_str(), ip)) return 0;
    return ip;
}

}  // namespace

// m_lastActive copies m_created, which works because the header declares m_created first and
// members are initialized in declaration order. There is no connection yet, so SendData refuses
// until InitRegulator has run.
CSDCliUser::CSDCliUser(const CBrenSID& aSid, ISDCliUserGroup* aGroup)
    : CSDUser(aSid, aGroup ? aGroup->GetGroupBase() : nullptr),
      m_service(&GetSDCliUserService()),
      m_created(GetTickCountEx()),
      m_lastActive(m_created),
      m_cligroup(aGroup),
      m_cligroupRef(aGroup ? aGroup->GetGroupBase() : nullptr),
      m_incoming(false) {
    RT_INFO_TRACE_THIS("CSDCliUser::CSDCliUser, sid=" << aSid);
    // Balanced by Decp2pUser in the destructor. Both go through the stored m_service, so the count
    // stays right even if another service is installed in between.
    m_service->Incp2pUser();
}

// The node id is 0 and the group null until HandleNodeAuthRqst fills them in from the peer's
// request. A null connection still gives a counted link, but one without a regulator.
CSDCliUser::CSDCliUser(IConnection* aConnection)
    : CSDUser(CBrenSID(0), nullptr),
      m_service(&GetSDCliUserService()),
      m_created(GetTickCountEx()),
      m_lastActive(m_created),
      m_cligroup(nullptr),
      m_incoming(true) {
    RT_INFO_TRACE_THIS("CSDCliUser::CSDCliUser, aConn=" << (const void*)aConnection);
    m_service->Incp2pUser();
    if (!aConnection) return;
    TransportAddress peer;
    if (aConnection->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer) == RT_OK)
        m_remoteHost = peer.m_strHost;
    InitRegulator(aConnection);
}

// Destory and OnDisconnect clear m_connection, so the disconnect here matters for a link that is
// deleted without either having run.
CSDCliUser::~CSDCliUser() {
    RT_INFO_TRACE_THIS("CSDCliUser::~CSDCliUser, ");
    m_service->Decp2pUser();
    m_retrieves.clear();
    ReleaseCliGroup();
    if (m_connection.Get()) m_connection->Disconnect(0);
}

// The pointer is kept without ownership: a provider has to stay alive until null or another one is
// set.
void CSDCliUser::SetConnProvider(IConnProvider* aProvider) { s_provider = aProvider; }

IConnProvider* CSDCliUser::Provider() {
    return s_provider ? s_provider : IConnProvider::Instance();
}

// The bare pointer goes first, since dropping the counted reference may destroy the group it
// points to.
void CSDCliUser::ReleaseCliGroup() {
    m_cligroup = nullptr;
    m_cligroupRef = nullptr;
}

// Starts an attempt to a single address with this object as the sink, so the outcome arrives in
// OnConnectionReady. The return value only tells how the start went.
int CSDCliUser::Connect(const TransportAddress& aAddress) {
    RT_INFO_TRACE_THIS("CSDCliUser::Connect, addr=" << RtPeerText(aAddress.m_strHost) << ":"
                                                    << aAddress.m_wPort);
    SetAddress(aAddress);
    TransportAddress target = aAddress;
    return Provider()->ConnectData(this, 1, &target,
                                   IsSupportP2P() ? EVENT_TYPE_SHARE : EVENT_TYPE_DATA);
}

// Binds the link to a connection and gives it a fresh regulator, through which SendData sends. It
// may run again with another connection: the former one is disconnected and the former regulator
// is told to let go of this user before it is replaced.
void CSDCliUser::InitRegulator(IConnection* aConnection) {
    // Being handed the same connection again must not close it, hence the comparison.
    if (m_connection.Get() && m_connection.Get() != aConnection) m_connection->Disconnect(0);
    m_connection = aConnection;
    aConnection->Initialize(this);
    CRtAutoPtr<CSDUserRegulator> regulator(new CSDUserRegulator(*this));
    if (m_regulator.Get()) m_regulator->ClearUser();
    m_regulator = regulator;
    m_regulator->Initialize(aConnection);
}

// On success the authentication request goes out at once, but the link is not authorized until the
// answer has been handled. On failure the link ends here.
void CSDCliUser::OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) {
    if (aResult != RT_OK || !aConn) {
        RT_WARNING_TRACE_THIS("CSDCliUser::OnConnectionReady, aReason=" << aResult);
        // Destory may drop the last outside reference; this one keeps the object alive until the
        // function returns.
        CRtAutoPtr<CSDCliUser> self(this);
        // Has to come before Destory, which clears m_cligroup and would leave nobody to tell.
        if (IsSupportP2P() && m_cligroup) m_cligroup->OnUserBehindWall(this);
        Destory();
        return;
    }
    InitRegulator(aConn);
    Authent();
}

// Names this node, the expected peer and the group; the other side handles it in
// HandleNodeAuthRqst. The result is that of the send, while acceptance or refusal arrives later in
// HandleNodeAuthRspn.
int CSDCliUser::Authent() {
    CSDGroup* group = GetGroup();
    RT_ASSERTE_RETURN(group, RT_ERROR_INVALID_STATE);
    ISDCliUserService& service = *m_service;
    CSDNodeAuthRqst rqst(group->GetLocalPortID(), m_nodeID, group->GetGroupInfo(),
                         service.GetLocalAddress(), service.GetCapability());
    return SendData(&rqst);
}

// Sorts a PDU by its peeked type. The two authentication types come before the IsAuthorized check
// because they are what makes a link authorized. A failing authentication handler ends the link,
// whereas a PDU that cannot be peeked or decoded is logged and dropped.
void CSDCliUser::OnReceiveData(CRtMessageBlock& aData, IConnection*) {
    // The handlers and the group may end this link while its data is still being processed.
    CRtAutoPtr<CSDCliUser> self(this);
    unsigned short type = 0;
    int ret = CSDPduBase::PeekType(aData, type);
    if (ret != RT_OK) {
        RT_WARNING_TRACE_THIS("CSDCliUser::OnReceiveData, receive wrong pdu, ret=" << ret);
        return;
    }
    // Counts as activity even if the PDU is refused below. The short limit for unauthenticated
    // incoming links is measured from m_created and is not extended by this.
    m_lastActive = GetTickCountEx();
    if (type == CSDPduBase::TYPE_NODE_AUTH_RQST) {
        CSDNodeAuthRqst rqst;
        if (DecodeCopy(aData, rqst) != RT_OK) {
            RT_ERROR_TRACE_THIS("Assert failed: RT_SUCCEEDED(pdu.Decode(aData))");
            return;
        }
        ret = HandleNodeAuthRqst(rqst);
        if (ret != RT_OK) {
            RT_WARNING_TRACE_THIS(
                "CSDCliUser::OnReceiveData, HandleNodeAuthRqst failed. ret=" << ret);
            Destory();
        }
        return;
    }
    if (type == CSDPduBase::TYPE_NODE_AUTH_RSPN) {
        CSDNodeAuthRspn rspn;
        if (DecodeCopy(aData, rspn) != RT_OK) {
            RT_ERROR_TRACE_THIS("Assert failed: RT_SUCCEEDED(pdu.Decode(aData))");
            return;
        }
        ret = HandleNodeAuthRspn(rspn);
        if (ret != RT_OK) {
            RT_WARNING_TRACE_THIS(
                "CSDCliUser::OnReceiveData, HandleNodeAuthRspn failed. ret=" << ret);
            Destory();
        }
        return;
    }
    // Until the peer has authenticated, nothing else of it is believed.
    CSDGroup* group = GetGroup();
    if (!IsAuthorized() || !group) {
        RT_WARNING_TRACE_THIS("CSDCliUser::OnReceiveData, receive wrong pdu, type=" << type);
        return;
    }
    // The handler's result is not used: a refused update leaves the node id as it was and the link
    // open, unlike a failed authentication.
    if (type == CSDPduBase::TYPE_NODE_INFO_UPDATE) {
        CSDNodeInfoUpdate update;
        if (DecodeCopy(aData, update) != RT_OK) {
            RT_ERROR_TRACE_THIS("Assert failed: RT_SUCCEEDED(pdu.Decode(aData))");
            return;
        }
        HandleNodeInfoUpdate(update);
        return;
    }
    // The group answers RT_ERROR_NOT_IMPLEMENTED for a type it does not handle, which is why that
    // result is logged as a wrong PDU and other failures separately. Neither ends the link.
    ret = group->ProcessShareData(type, aData);
    if (ret == RT_ERROR_NOT_IMPLEMENTED)
        RT_WARNING_TRACE_THIS("CSDCliUser::OnReceiveData, receive wrong pdu, type=" << type);
    else if (ret != RT_OK)
        RT_WARNING_TRACE_THIS("CSDCliUser::OnReceiveData, ProcessShareData failed, ret=" << ret);
}

// Tests an id against the group this link is in, so m_sdGroup must be set first. With a local id
// on server 3, an id on server 4 gives 0, and so does one on server 3 that another member holds.
int CSDCliUser::IsAcceptablePeerID(const CBrenSID& aId) const {
    CSDGroup* group = GetGroup();
    if (!group || !aId.IsValid()) return 0;
    const CBrenSID& self = group->GetLocalPortID();
    // The group's server numbers its nodes; before it has numbered this one nobody is known.
    if (!self.IsValid() || aId.GetServerId() != self.GetServerId()) return 0;
    if (aId == self) return 0;
    // Taking a member's id would make the group destroy that member, the server link
    // included.
    CSDUser* holder = group->FindSDUser(aId);
    // Reads as (holder && holder != this) ? 0 : 1, so a free id and an id this link already holds
    // both give 1.
    return holder && holder != this ? 0 : 1;
}

// Lets an incoming peer into the group it names. It can succeed once per link, since a link that
// already has a group is turned away. An error return makes OnReceiveData destroy the link.
int CSDCliUser::HandleNodeAuthRqst(CSDNodeAuthRqst& aRqst) {
    RT_INFO_TRACE_THIS("CSDCliUser::HandleNodeAuthRqst, m_retrieves=" << m_retrieves.size());
    RT_ASSERTE_RETURN(!m_sdGroup.Get(), RT_ERROR_INVALID_STATE);
    ISDCliUserService& service = *m_service;
    ISDCliUserGroup* found = nullptr;
    service.FindGroup(aRqst.GetGroupInfo().m_groupID, found);
    RT_ASSERTE_RETURN(found, RT_ERROR_NOT_FOUND);
    CRtAutoPtr<CSDGroup> base(found->GetGroupBase());
    base->ReleaseReference();  // FindGroup's reference, now held by base
    // Set ahead of the check because IsAcceptablePeerID needs the group, and taken back if the id
    // is refused.
    m_sdGroup = base;
    if (!IsAcceptablePeerID(aRqst.GetsrcID())) {
        RT_WARNING_TRACE_THIS(
            "CSDCliUser::HandleNodeAuthRqst, refused node id, sid=" << aRqst.GetsrcID());
        m_sdGroup = nullptr;
        return RT_ERROR_NOT_FOUND;
    }
    // Set only after acceptance. For a refused peer m_cligroup stays null, by which Destory knows
    // to remove it from the temporary links.
    m_cligroup = found;
    m_cligroupRef = base;
    // The self reference in OnReceiveData keeps this object alive between leaving the temporary
    // links and being stored by OnUserJoin.
    service.RemoveTmpUser(this);
    // The id must be in place before OnUserJoin, which files the member under GetNodeID.
    m_nodeID = aRqst.GetsrcID();
    m_supportP2P = 1;
    m_authorized = 1;
    // The peer is known by where its connection really comes from, whatever it claims; only
    // its listening port is its own word.
    TransportAddress address = aRqst.GetLocalAddress();
    if (!m_remoteHost.empty()) address.m_strHost = m_remoteHost;
    SetAddress(address);
    CSDNodeAuthRspn rspn(base->GetLocalPortID(), m_nodeID, aRqst.GetGroupInfo().m_groupID, 0,
                         TransportAddress());
    // The answer has to precede the held block requests: the peer drops other PDUs until it has
    // handled this one.
    SendData(&rspn);
    base->OnUserJoin(this);
    SendHoldingRetrieves();
    return RT_OK;
}

// Completes authentication on the side that asked. A failing result or an answer from the wrong
// node clears m_authorized and returns an error, on which OnReceiveData destroys the link; a good
// answer releases the held retrieves.
int CSDCliUser::HandleNodeAuthRspn(CSDNodeAuthRspn& aRspn) {
    RT_INFO_TRACE_THIS("CSDCliUser::HandleNodeAuthRspn, m_retrieves=" << m_retrieves.size());
    RT_ASSERTE_RETURN(m_sdGroup.Get(), RT_ERROR_INVALID_STATE);
    if (aRspn.GetResult() != RT_OK) {
        RT_WARNING_TRACE_THIS("CSDUser::HandleNodeAuthRspn, m_nodeID="
                              << aRspn.GetsrcID() << ",result=" << aRspn.GetResult());
        m_authorized = 0;
        return aRspn.GetResult();
    }
    // The answer must come from the node the server named; taking another id would let the
    // peer stand in for any member, the server link included, when this link leaves.
    if (m_nodeID.IsValid() && aRspn.GetsrcID() != m_nodeID) {
        RT_WARNING_TRACE_THIS(
            "CSDCliUser::HandleNodeAuthRspn, answered by another node, sid=" << aRspn.GetsrcID());
        m_authorized = 0;
        return RT_ERROR_INVALID_ARG;
    }
    const TransportAddress& external = aRspn.GetExternalAddress();
    RT_INFO_TRACE_THIS("CSDUser::HandleNodeAuthRspn, m_nodeID="
                       << aRspn.GetsrcID() << ",extIP=" << RtPeerText(external.m_strHost)
                       << ",innIP=" << m_service->GetLocalAddress().m_strHost);
    m_nodeID = aRspn.GetsrcID();
    SetExternalIP(IPv4Of(external.m_strHost));
    m_supportP2P = 1;
    m_authorized = 1;
    SendHoldingRetrieves();
    return RT_OK;
}

// Follows a peer whose node id has changed. The update id is the old id and the source id the new
// one: a link known as node 7 accepts update id 7 with source id 9 if 9 is free, but refuses
// update id 8. Other update types return RT_OK without effect.
int CSDCliUser::HandleNodeInfoUpdate(CSDNodeInfoUpdate& aUpdate) {
    RT_INFO_TRACE_THIS("CSDCliUser::HandleNodeInfoUpdate, sourceID="
                       << aUpdate.GetsrcID() << ",updateID=" << aUpdate.GetUpdateID()
                       << ",update type=" << static_cast<int>(aUpdate.GetUpdateType())
                       << ", myold=" << m_nodeID);
    RT_ASSERTE_RETURN(m_cligroup, RT_ERROR_INVALID_STATE);
    if (aUpdate.GetUpdateType() != CSDNodeInfoUpdate::UPDATE_NODE_ID) return RT_OK;
    // A peer may move only itself, and only to an id no one else holds.
    const CBrenSID& newID = aUpdate.GetsrcID();
    if (!IsAuthorized() || aUpdate.GetUpdateID() != m_nodeID || !IsAcceptablePeerID(newID)) {
        RT_WARNING_TRACE_THIS("CSDCliUser::HandleNodeInfoUpdate, refused, newID=" << newID);
        return RT_ERROR_INVALID_ARG;
    }
    if (newID == m_nodeID) return RT_OK;
    m_nodeID = newID;
    // The old id is taken from the PDU because m_nodeID has already been overwritten.
    m_cligroup->OnUpdatep2pNodeID(aUpdate.GetUpdateID(), m_nodeID);
    return RT_OK;
}

// Tells the peer that this node's own id has changed; the peer checks the old and new id in
// HandleNodeInfoUpdate. The group must already hold its new id and remember the old one when this
// is called.
int CSDCliUser::UpdateLocalNodeID() {
    CSDGroup* group = GetGroup();
    RT_ASSERTE_RETURN(group && m_cligroup, RT_ERROR_INVALID_STATE);
    RT_INFO_TRACE_THIS("CSDCliUser::UpdateLocalNodeID, old="
                       << m_cligroup->GetOldNodeID() << ", new=" << group->GetLocalPortID());
    CSDNodeInfoUpdate update(group->GetLocalPortID(), m_nodeID, m_cligroup->GetOldNodeID(),
                             CSDNodeInfoUpdate::UPDATE_NODE_ID);
    return SendData(&update);
}

// Encodes the PDU, adds its size to the group's flow counters and passes it to the regulator. The
// counting comes before the send, so the totals include data for which the regulator then returns
// an error.
int CSDCliUser::SendData(CSDPduBase* aPdu) {
    RT_ASSERTE_RETURN(m_regulator.Get(), RT_ERROR_INVALID_STATE);
    RT_ASSERTE_RETURN(aPdu, RT_ERROR_INVALID_ARG);
    m_lastActive = GetTickCountEx();
    CRtMessageBlock pduData(aPdu->GetLength());
    if (aPdu->Encode(pduData) != RT_OK) {
        RT_ERROR_TRACE_THIS("Assert failed: RT_SUCCEEDED(aData->Encode(pduData))");
        return RT_ERROR_INVALID_ARG;
    }
    if (CSDGroup* group = GetGroup()) {
        CFlowsStatistics& flows = group->GetFlows();
        long long length = pduData.GetChainedLength();
        // Peer and server traffic have separate byte totals; data and command packages are counted
        // on the server side only.
        if (IsSupportP2P()) {
            flows.m_p2pSend += length;
        } else {
            flows.m_svrSend += length;
            if (aPdu->IsDataPdu())
                ++flows.m_pkgDat;
            else
                ++flows.m_pkgCmd;
        }
    }
    return m_regulator->SendData(pduData);
}

// Holds the retrieve and asks for its block now if the link is authorized; otherwise
// SendHoldingRetrieves asks later. RT_OK means the retrieve is held, whatever became of the
// request.
int CSDCliUser::RetrieveaBlock(CRetrieveItem* aRetrieve) {
    RT_ASSERTE_RETURN(aRetrieve && aRetrieve->GetFMBlock(), RT_ERROR_INVALID_ARG);
    RT_INFO_TRACE_THIS(
        "CSDCliUser::RetrieveaBlock, blockId=" << aRetrieve->GetFMBlock()->GetBlockID());
    RT_ASSERTE_RETURN(m_cligroup, RT_ERROR_INVALID_STATE);
    // Pruned before the new item is added, so that the item is not dropped because it still names
    // another member as its current one.
    PruneHeldRetrieves();
    m_retrieves.push_back(CRtAutoPtr<CRetrieveItem>(aRetrieve));
    if (IsAuthorized())
        BlockPullRqst(aRetrieve->GetFileHandle(), aRetrieve->GetFMBlock()->GetBlockID(),
                      aRetrieve->GetPriority());
    return RT_OK;
}

// The caller needs its own reference to aRetrieve, which is still read after the list has let go
// of it. On an authorized link the abort is sent whether or not the retrieve was still held.
int CSDCliUser::CancelRetrieve(CRetrieveItem* aRetrieve) {
    RT_ASSERTE_RETURN(aRetrieve && aRetrieve->GetFMBlock(), RT_ERROR_INVALID_ARG);
    RT_INFO_TRACE_THIS("CSDCliUser::CancelRetrieve, retrieve=" << aRetrieve->GetDumpInfo());
    m_retrieves.remove_if(
        [aRetrieve](const CRtAutoPtr<CRetrieveItem>& aHeld) { return aHeld.Get() == aRetrieve; });
    if (IsAuthorized())
        BlockPullAbort(aRetrieve->GetFileHandle(), aRetrieve->GetFMBlock()->GetBlockID(), 0);
    return RT_OK;
}

// An entry for which no member is currently asked stays, so retrieves held before authentication
// are not lost.
void CSDCliUser::PruneHeldRetrieves() {
    m_retrieves.remove_if([this](const CRtAutoPtr<CRetrieveItem>& aHeld) {
        if (!aHeld.Get() || !aHeld->GetFMBlock() || aHeld->GetFMBlock()->IsComplete()) return true;
        CSDUser* asked = aHeld->GetCurRetrieve();
        return asked && asked != this;
    });
}

// Runs when authentication succeeds on either side. Sent entries remain in m_retrieves until they
// are pruned, cancelled or failed by Destory.
void CSDCliUser::SendHoldingRetrieves() {
    PruneHeldRetrieves();
    // A copy: a send may end the link and empty the list.
    std::list<CRtAutoPtr<CRetrieveItem>> held = m_retrieves;
    for (const CRtAutoPtr<CRetrieveItem>& retrieve : held) {
        if (!retrieve.Get() || !retrieve->GetFMBlock()) continue;
        BlockPullRqst(retrieve->GetFileHandle(), retrieve->GetFMBlock()->GetBlockID(),
                      retrieve->GetPriority());
    }
}

void CSDCliUser::ClearBuffer(unsigned int aFileHandle, unsigned int aBlockID) {
    if (m_regulator.Get()) m_regulator->ClearData(aFileHandle, aBlockID);
}

void CSDCliUser::OnSend(IConnection*) {
    RT_ASSERTE_RETURN_VOID(m_regulator.Get());
    m_regulator->OnSend();
}

void CSDCliUser::OnDisconnect(int aReason, IConnection*) {
    RT_INFO_TRACE_THIS("CSDCliUser::OnDisconnect, aReason=" << aReason);
    // Taken before m_connection is cleared and held past Destory, so the object outlives both.
    CRtAutoPtr<CSDCliUser> self(this);
    m_connection = nullptr;  // gone already: nothing to disconnect
    Destory();
}

// List entries, the group reference and the connection are each taken out of their member before
// the call that could lead back here, so a nested call does not handle them twice.
void CSDCliUser::Destory() {
    RT_INFO_TRACE_THIS("CSDCliUser::Destory, m_retrieves=" << m_retrieves.size());
    CRtAutoPtr<CSDCliUser> self(this);
    // Without a regulator no connection was ever installed, so an attempt may still be pending
    // with the provider.
    if (!m_regulator.Get()) Provider()->CancelConnect(this, nullptr, 0);
    if (CSDGroup* group = GetGroup()) {
        CRtAutoPtr<CSDGroup> hold(group);
        // Only what still waits on this link is reported; the rest is another member's now.
        PruneHeldRetrieves();
        // The list may change during OnDataPullResult, so each entry is popped before its report
        // and emptiness is tested anew every round.
        while (!m_retrieves.empty()) {
            CRtAutoPtr<CRetrieveItem> retrieve = m_retrieves.front();
            m_retrieves.pop_front();
            if (retrieve.Get())
                group->OnDataPullResult(retrieve->GetFMBlock(), RT_ERROR_FAILURE, this);
        }
    }
    m_retrieves.clear();
    // A refused or unanswered peer leaves the temporary links at once, not after a time-out.
    if (m_incoming && !m_cligroup) m_service->RemoveTmpUser(this);
    if (m_cligroupRef.Get()) {
        // ReleaseCliGroup empties the member, so this local reference carries the group through
        // OnUserLeav.
        CRtAutoPtr<CSDGroup> group = m_cligroupRef;
        ReleaseCliGroup();
        group->OnUserLeav(this);
    }
    CSDUser::Destory();
    if (m_connection.Get()) {
        CRtAutoPtr<IConnection> connection = m_connection;
        m_connection = nullptr;
        connection->Disconnect(0);
    }
}

// Returns 1 once a limit is exceeded, not when it is just reached. An incoming link created at
// 5000 that has not authenticated is still kept at 15000 and times out at 15001, even if data
// arrived at 14000. Otherwise the idle limit runs from the last PDU received or sent.
int CSDCliUser::IsTimeout() {
    const int64_t now = GetTickCountEx();
    // A stranger's chatter does not keep it: it has a short while from its arrival to
    // authenticate.
    if (m_incoming && !IsAuthorized() && now - m_created > UNAUTHENTICATED_TIMEOUT_MS) return 1;
    return now - m_lastActive > IDLE_TIMEOUT_MS ? 1 : 0;
}
