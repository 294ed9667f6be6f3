/*
 * Runs the client's link to the server of a group: it connects, asks to join, takes in what the
 * server sends and sends requests and notices up. The order is Connect, then Authent, then the
 * join answer, which supplies the node and channel ids that later messages are addressed to. Until
 * that answer has authorized the link, other messages from the server are dropped. Afterwards they
 * go to the group first, and only what the group does not handle is decoded here. A lost or
 * refused link is reported to the client group.
 */
#include "Common/sdcommon/CSD2Server.h"

#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDDataPushAbort.h"
#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"
#include "util/h/RtDebug.h"

// Starts with id 0; HandleJoinGroupRspn sets the one the server gives.
CSD2Server::CSD2Server(ISDCliUserGroup* aGroup) : CSDCliUser(CBrenSID(0), aGroup) {
    RT_INFO_TRACE_THIS(
        "CSD2Server::CSD2Server, group=" << (GetGroup() ? GetGroup()->GetGroupID() : CRtString()));
}

CSD2Server::~CSD2Server() { RT_INFO_TRACE_THIS("CSD2Server::~CSD2Server, "); }

int CSD2Server::Connect(unsigned short aNumberAddr, const TransportAddress* aAddrs) {
    RT_INFO_TRACE_THIS("CSD2Server::Connect, addrs=" << aNumberAddr);
    RT_ASSERTE_RETURN(aNumberAddr && aAddrs, RT_ERROR_INVALID_ARG);
    // Only the first address is stored as this member's own, though all of them are passed on for
    // the connect.
    SetAddress(aAddrs[0]);
    // ConnectData takes a non-const array, hence the copy. It is freed on return, so the provider
    // must not keep the pointer.
    std::vector<TransportAddress> targets(aAddrs, aAddrs + aNumberAddr);
    return Provider()->ConnectData(this, aNumberAddr, targets.data(),
                                   IsSupportP2P() ? EVENT_TYPE_SHARE : EVENT_TYPE_DATA);
}

int CSD2Server::Authent() {
    CSDGroup* group = GetGroup();
    RT_ASSERTE_RETURN(group, RT_ERROR_INVALID_STATE);
    ISDCliUserService& service = *m_service;
    CSDNodeJoinGroupRqst rqst(group->GetGroupInfo(), service.GetLocalAddress(),
                              service.GetCapability());
    // Set before the send, so that the answer counts as asked for however soon it comes.
    m_joinAsked = true;
    return SendData(&rqst);
}

void CSD2Server::OnReceiveData(CRtMessageBlock& aData, IConnection*) {
    // A handler below may lead to the release of the last outside reference, so the object holds
    // itself until it returns.
    CRtAutoPtr<CSD2Server> self(this);
    unsigned short type = 0;
    int ret = CSDPduBase::PeekType(aData, type);
    if (ret != RT_OK) {
        RT_WARNING_TRACE_THIS("CSD2Server::OnReceiveData, receive wrong pdu, ret=" << ret);
        return;
    }
    // Before the join nothing but its answer is taken from the server.
    if (type != CSDPduBase::TYPE_NODE_JOIN_GROUP_RSPN) {
        // Held so that the group stays valid through ProcessShareData, whatever that call
        // releases.
        CRtAutoPtr<CSDGroup> group(GetGroup());
        if (!IsAuthorized() || !group.Get()) {
            RT_WARNING_TRACE_THIS("CSD2Server::OnReceiveData, receive wrong pdu, type=" << type);
            return;
        }
        // RT_ERROR_NOT_IMPLEMENTED means the type is not one of the group's, and the message goes
        // on to the switch. Any other result, an error included, ends the handling here.
        if (group->ProcessShareData(type, aData) != RT_ERROR_NOT_IMPLEMENTED) return;
    }
    switch (type) {
        case CSDPduBase::TYPE_DATA_PUSH_CONFIRM: {
            CSDDataPushConfirm pdu;
            // A failed decode breaks out to the error trace after the switch; a decoded message
            // returns before reaching it.
            if (DecodeCopy(aData, pdu) != RT_OK) break;
            HandleDataPushConfirm(pdu);
            return;
        }
        case CSDPduBase::TYPE_DATA_INFO_NOTIFY: {
            CSDDataInfoNotify pdu;
            if (DecodeCopy(aData, pdu) != RT_OK) break;
            HandleDataInfoNotify(pdu);
            return;
        }
        case CSDPduBase::TYPE_NODE_JOIN_GROUP_RSPN: {
            CSDNodeJoinGroupRspn pdu;
            if (DecodeCopy(aData, pdu) != RT_OK) break;
            HandleJoinGroupRspn(pdu);
            return;
        }
        case CSDPduBase::TYPE_FILE_INFO_RSPN: {
            CSDFileInfoRspn pdu;
            if (DecodeCopy(aData, pdu) != RT_OK) break;
            HandleFileInfoRspn(pdu);
            return;
        }
        default:
            RT_WARNING_TRACE_THIS("CSD2Server::OnReceiveData, receive wrong pdu, type=" << type);
            return;
    }
    RT_ERROR_TRACE_THIS("Assert failed: RT_SUCCEEDED(pdu.Decode(aData))");
}

// There are three outcomes. A refusal without a request is handled as a lost link, a refusal of a
// request is passed on and lets go of the client group, and a success authorizes the link and
// sends what was waiting for it.
int CSD2Server::HandleJoinGroupRspn(CSDNodeJoinGroupRspn& aRspn) {
    RT_INFO_TRACE_THIS("CSD2Server::HandleJoinGroupRspn, ret="
                       << aRspn.GetResult() << ",nodeID=" << aRspn.GetUpperServerID()
                       << ",group local=" << aRspn.GetNodeID()
                       << ",extIP=" << RtPeerText(aRspn.GetExternalAddress().m_strHost));
    CSDGroup* group = GetGroup();
    RT_ASSERTE_RETURN(group, RT_ERROR_INVALID_STATE);
    // A refused join let go of the client group; what the server says after that is not
    // anyone's to hear.
    RT_ASSERTE_RETURN(m_cligroup, RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CSDGroup> hold(group);
    // Kept in a local so that the calls below reach the same client group even if the member is
    // cleared meanwhile.
    ISDCliUserGroup* cligroup = m_cligroup;
    int result = aRspn.GetResult();
    const bool asked = m_joinAsked;
    // One request covers one answer. After a successful join the flag is false, so a later refusal
    // takes the lost-link branch.
    m_joinAsked = false;
    // A refusal that answers no join request of this connection is the server letting go of a
    // node that had joined: the group takes it as the loss of the link and joins again, so
    // that what it had queued goes out after the new join.
    if (result != RT_OK && !asked) {
        RT_WARNING_TRACE_THIS(
            "CSD2Server::HandleJoinGroupRspn, refused without a join request, "
            "the link is taken as lost. ret="
            << result);
        CRtAutoPtr<IConnection> connection = m_connection;
        // Cleared before Disconnect, so that nothing called from there finds the old connection
        // here.
        m_connection = nullptr;
        if (connection.Get()) connection->Disconnect(0);
        // Disconnect clears the sink first and no OnDisconnect follows, so the loss has to be
        // reported from here.
        cligroup->OnServerDisconect();
        return RT_OK;
    }
    if (result == RT_OK) {
        // A valid id is left from an earlier join. The member has to leave the group while it
        // still carries that id, before the next line replaces it.
        if (m_nodeID.IsValid()) group->OnUserLeav(this);
        m_nodeID = aRspn.GetUpperServerID();
        m_channelAllServerID = aRspn.GetChannelAllServerID();
        m_channelAllID = aRspn.GetChannelAllID();
        cligroup->SetNodeID(aRspn.GetNodeID());
        m_authorized = 1;
        // The ids and the authorization are in place before the group is told, so whatever it does
        // in OnUserJoin already finds a joined member.
        group->OnUserJoin(this);
        // The file infos go out ahead of the held retrieves, so the server is told of the files
        // before it is asked for blocks. The update is addressed to m_channelAllID, which must be
        // set by now.
        if (!group->GetFileInfos().empty()) UpdateFileInfo(group->GetFileInfos());
        SendHoldingRetrieves();
    }
    cligroup->OnServerAuthentic(result);
    // Comes last, so that the client group still hears the result. A further answer then stops at
    // the m_cligroup check above.
    if (result != RT_OK) ReleaseCliGroup();
    return RT_OK;
}

// Here the server names holders of a block instead of sending its data. Each usable address is
// turned into a peer and marked as an owner of the block, and the group is then told so that it
// can go on with the pull.
int CSD2Server::HandleDataInfoNotify(CSDDataInfoNotify& aNotify) {
    RT_INFO_TRACE_THIS("CSD2Server::HandleDataInfoNotify, fileID="
                       << aNotify.GetFileHandle() << ",blockID=" << aNotify.GetBlockID()
                       << ",addrNum=" << aNotify.GetAddressNum());
    CSDGroup* group = GetGroup();
    RT_ASSERTE_RETURN(group && m_cligroup, RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CSDGroup> hold(group);
    IFMBlock* block = group->GetFMBlock(aNotify.GetFileHandle(), aNotify.GetBlockID(), 0);
    if (!block) {
        RT_WARNING_TRACE_THIS("CSD2Server::HandleDataInfoNotify, GetFMBlock failed! "
                              << " fileHandle=" << aNotify.GetFileHandle()
                              << ", blockID=" << aNotify.GetBlockID());
        return RT_ERROR_FAILURE;
    }
    // The block is used until the end of the method, past the calls that create peers and attach
    // files, so a reference is kept.
    CRtAutoPtr<IFMBlock> blockHold(block);
    // This client itself is the holder listening where it listens; another client on the same
    // host (behind one address, or on one machine) is a holder like any other.
    const TransportAddress& self = m_service->GetLocalAddress();
    const SDDataAddressItem* items = aNotify.GetAddressInfo();
    for (unsigned short i = 0; items && i < aNotify.GetAddressNum(); ++i) {
        const SDDataAddressItem& item = items[i];
        if (item.address.m_strHost.empty()) continue;
        // Host and port must both match: with this client on port 7000, an entry for the same host
        // on port 7001 is kept as another holder.
        if (item.address.m_strHost == self.m_strHost && item.address.m_wPort == self.m_wPort)
            continue;
        CSDCliUser* peer = nullptr;
        m_cligroup->GetP2PUserByAddr(item, peer);
        // An address that yields no peer is passed over; the rest of the list is still tried.
        if (!peer) continue;
        CRtAutoPtr<CSDCliUser> peerHold(peer);
        peer->ReleaseReference();  // GetP2PUserByAddr's, now held by peerHold
        peer->AttachFile(aNotify.GetFileHandle());
        block->SetOwner(peer, 1);
    }
    // Reported even if no address yielded a peer. The code tells the group that the pull is still
    // under way, not that it failed.
    group->OnDataPullResult(block, RT_ERROR_WOULD_BLOCK_IN_PROGRESS, this);
    return RT_OK;
}

int CSD2Server::HandleDataPushConfirm(CSDDataPushConfirm& aConfirm) {
    RT_ASSERTE_RETURN(GetGroup() && m_cligroup, RT_ERROR_INVALID_STATE);
    m_cligroup->OnDataPushResult(aConfirm.GetFileHandle(), aConfirm.GetBlockID(),
                                 aConfirm.GetResult());
    return RT_OK;
}

// Only a refusal needs a step here. The client group may already have been let go, hence the check
// before telling it.
int CSD2Server::HandleFileInfoRspn(CSDFileInfoRspn& aRspn) {
    RT_ASSERTE_RETURN(GetGroup(), RT_ERROR_INVALID_STATE);
    if (aRspn.GetResult() != RT_OK) {
        RT_WARNING_TRACE_THIS("CSD2Server::HandleFileInfoRspn, "
                              << " fileHandle=" << aRspn.GetFileHandle()
                              << ", ret=" << aRspn.GetResult());
        if (m_cligroup) m_cligroup->OnFileInfoRefused(aRspn.GetFileHandle());
    }
    return RT_OK;
}

// Addressed to the channel id from the join answer, so it has to wait for the join.
int CSD2Server::UpdateFileInfo(const std::vector<tagFileInfo>& aFiles) {
    CSDFileInfoUpdate pdu(LocalID(), m_channelAllID, aFiles);
    return SendData(&pdu);
}

int CSD2Server::RequstFileInfo(unsigned int aFileHandle, const _GUID& aFileID) {
    CSDFileInfoRqst pdu(LocalID(), m_nodeID, aFileHandle, aFileID);
    return SendData(&pdu);
}

// aNode is the node being reported on; the message itself goes to the server's node.
int CSD2Server::UpdateP2PStatus(const CBrenSID& aNode, int aStatus) {
    CSDNodeInfoUpdate pdu(LocalID(), m_nodeID, aNode, CSDNodeInfoUpdate::UPDATE_P2P_STATUS);
    pdu.SetP2PStatus(aStatus);
    return SendData(&pdu);
}

int CSD2Server::UpdateFlowsInfo() {
    CSDGroup* group = GetGroup();
    RT_ASSERTE_RETURN(group, RT_ERROR_INVALID_STATE);
    // The buffer is sized from GetLength, which must therefore cover all that Encode writes.
    CRtMessageBlock flows(group->GetFlows().GetLength());
    if (group->GetFlows().Encode(flows) != RT_OK) return RT_ERROR_INVALID_ARG;
    // LocalID appears twice, as the sender and as the node whose flows are described.
    CSDNodeInfoUpdate pdu(LocalID(), m_nodeID, LocalID(), CSDNodeInfoUpdate::UPDATE_FLOWS_INFO);
    pdu.SetFlowsInfo(flows.FlattenChained());
    return SendData(&pdu);
}

// Goes to m_channelAllServerID, whereas the block notices and pushes below go to the server's own
// node.
int CSD2Server::UpperBlockPushAbort(unsigned int aFileHandle, unsigned int aBlockID,
                                    int aFileAbort) {
    CSDDataPushAbort pdu(LocalID(), m_channelAllServerID, aFileHandle, aBlockID, aFileAbort);
    return SendData(&pdu);
}

int CSD2Server::UpperBlockNotify(unsigned int aFileHandle, unsigned int aBlockID, int aFlag) {
    CSDDataOwnnNotify pdu(LocalID(), GetNodeID(), aFileHandle, aFlag, 0);
    pdu.AddBlock(aBlockID);
    return SendData(&pdu);
}

// Puts the whole list into one message; UpperBlockNotify sends the same kind of message for a
// single block.
int CSD2Server::UpperBlocksNotify(unsigned int aFileHandle, std::vector<unsigned int>& aBlockIDs,
                                  int aFlag) {
    CSDDataOwnnNotify pdu(LocalID(), GetNodeID(), aFileHandle, aFlag, 0);
    pdu.SetBlocks(aBlockIDs);
    return SendData(&pdu);
}

int CSD2Server::UpperBlockPush(unsigned int aFileHandle, unsigned int aBlockID,
                               unsigned int aBlockLen, unsigned int aPos, CRtMessageBlock& aData) {
    CSDDataPush pdu(LocalID(), GetNodeID(), aFileHandle, aBlockID, aBlockLen, aPos, &aData);
    return SendData(&pdu);
}

// The block id is read from the retrieve's block, so a retrieve without one is refused, as is a
// call before the join.
int CSD2Server::RetrieveaBlock(CRetrieveItem* aRetrieve) {
    RT_ASSERTE_RETURN(aRetrieve && aRetrieve->GetFMBlock(), RT_ERROR_INVALID_ARG);
    RT_INFO_TRACE_THIS("CSD2Server::RetrieveaBlock, blockId="
                       << aRetrieve->GetFMBlock()->GetBlockID()
                       << " , fileID = " << aRetrieve->GetFileHandle());
    RT_ASSERTE_RETURN(IsAuthorized(), RT_ERROR_INVALID_STATE);
    BlockPullRqst(aRetrieve->GetFileHandle(), aRetrieve->GetFMBlock()->GetBlockID(),
                  aRetrieve->GetPriority());
    return RT_OK;
}

void CSD2Server::OnDisconnect(int aReason, IConnection*) {
    RT_INFO_TRACE_THIS("CSD2Server::OnDisconnect, aReason=" << aReason);
    CRtAutoPtr<CSD2Server> self(this);
    // Cleared before the client group is told, so that a connection set up during that call is not
    // wiped out afterwards.
    m_connection = nullptr;
    if (m_cligroup) {
        m_cligroup->OnServerDisconect();
        return;
    }
    // Reached without a client group, as after a refused join: nobody is left to be told, so the
    // object ends itself.
    Destory();
}

// The group, its pointer and the authorization are read before the base Destory, which may reset
// them. If the link had not joined yet, the client group is still owed an answer and gets
// RT_ERROR_FAILURE; for a joined link no such call is made.
void CSD2Server::Destory() {
    CRtAutoPtr<CSD2Server> self(this);
    CRtAutoPtr<CSDGroup> groupHold(m_cligroupRef);
    ISDCliUserGroup* cligroup = m_cligroup;
    int wasAuthorized = IsAuthorized();
    CSDCliUser::Destory();
    if (cligroup && !wasAuthorized) cligroup->OnServerAuthentic(RT_ERROR_FAILURE);
}
