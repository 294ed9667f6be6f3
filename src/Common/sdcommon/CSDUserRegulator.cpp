/*
 * Sorts outgoing PDUs into three queues and drains them into the connection for as long as it
 * accepts data. SendData files each PDU by its type, and SendData_i empties the commands, then the
 * pull items, then the shares. A refused send clears m_sendReady, after which SendData just queues
 * until OnSend sets it again. Pull items remember how far they got, so a block resumes where it
 * stopped. Initialize must supply the connection first, and ClearUser must break the reference
 * cycle with the user.
 */
#include "Common/sdcommon/CSDUserRegulator.h"

#include "Common/sdcommon/BlockOwnerEvent.h"
#include "Common/sdcommon/CSDUser.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

namespace {

// Reliable, ordered: the connection class every shared-data PDU travels in.
const RtRudpReliability kReliability = RT_RUDP_RELIABLE_ORDERED;

// The first `aLength` unread bytes of `aData`, sharing its buffers.
CRtMessageBlock* Window(const CRtMessageBlock& aData, unsigned int aLength) {
    CRtMessageBlock* window = aData.DuplicateChained();
    if (!window) return nullptr;
    if (CRtMessageBlock* rest = window->Disjoint(aLength)) rest->DestroyChained();
    return window;
}

}  // namespace

// Starts not ready: PDUs handed over before Initialize are queued, not sent.
CSDUserRegulator::CSDUserRegulator(CSDUser& aUser) : m_user(&aUser), m_sendReady(0) {
    m_user->AddReference();
    RT_INFO_TRACE_THIS("CSDUserRegulator::CSDUserRegulator, user=" << aUser.GetNodeID());
}

CSDUserRegulator::~CSDUserRegulator() {
    ClearUser();
    RT_INFO_TRACE_THIS("CSDUserRegulator::~CSDUserRegulator, ");
    ReleaseQueues();
    m_connection = nullptr;
}

// Accepts one connection at a time; a second needs Uninitialize first. It does not flush, so PDUs
// already queued leave with the next SendData or OnSend.
int CSDUserRegulator::Initialize(IConnection* aConnection) {
    RT_INFO_TRACE_THIS("CSDUserRegulator::Initialize, connection=" << (const void*)aConnection);
    RT_ASSERTE_RETURN(aConnection, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(!m_connection.Get(), RT_ERROR_INVALID_STATE);
    m_connection = aConnection;
    m_sendReady = 1;
    return RT_OK;
}

void CSDUserRegulator::Uninitialize() {
    RT_INFO_TRACE_THIS("CSDUserRegulator::Uninitialize, connection="
                       << (const void*)m_connection.Get() << ",waitsend cmd=" << m_commands.size()
                       << ",dat1=" << m_pullItems.size() << ",dat2=" << m_shares.size());
    m_connection = nullptr;
    m_sendReady = 0;
    ReleaseQueues();
}

// The queues own what they hold: a duplicated chain per command, and one reference per item or
// push, taken in SendData.
void CSDUserRegulator::ReleaseQueues() {
    for (CRtMessageBlock* block : m_commands)
        if (block) block->DestroyChained();
    m_commands.clear();
    for (CSDDataSendItem* item : m_pullItems) item->ReleaseReference();
    m_pullItems.clear();
    for (CSDDataPullRspn* push : m_shares) push->ReleaseReference();
    m_shares.clear();
}

// Pushes and send items are decoded because ClearData needs their handle and block id, and
// SendDataItem needs the item's progress. Other types stay encoded, as duplicates.
int CSDUserRegulator::SendData(CRtMessageBlock& aData) {
    unsigned short type = 0;
    int ret = CSDPduBase::PeekType(aData, type);
    if (RT_FAILED(ret)) {
        RT_ASSERTE(RT_SUCCEEDED(ret));
        return ret;
    }
    if (type == CSDPduBase::TYPE_DATA_PUSH) {
        CSDDataPush* dataPdu = new CSDDataPush();
        dataPdu->AddReference();
        if (RT_FAILED(dataPdu->Decode(aData))) {
            RT_ERROR_TRACE(__FILE__ << ":" << __LINE__
                                    << " Assert failed: RT_SUCCEEDED(dataPdu->Decode(aData))");
            dataPdu->ReleaseReference();
            return RT_ERROR_INVALID_ARG;
        }
        m_shares.push_back(dataPdu);
    } else if (type == CSDPduBase::TYPE_DATA_SEND_ITEM) {
        CSDDataSendItem* dataPdu = new CSDDataSendItem();
        dataPdu->AddReference();
        if (RT_FAILED(dataPdu->Decode(aData))) {
            RT_ERROR_TRACE(__FILE__ << ":" << __LINE__
                                    << " Assert failed: RT_SUCCEEDED(dataPdu->Decode(aData))");
            dataPdu->ReleaseReference();
            return RT_ERROR_INVALID_ARG;
        }
        // An urgent item goes ahead of everything waiting, including earlier urgent ones: A then B
        // leaves as B, A. A partly sent item it overtakes keeps its position and continues
        // afterwards.
        if (dataPdu->IsUrgent())
            m_pullItems.push_front(dataPdu);
        else
            m_pullItems.push_back(dataPdu);
    } else {
        m_commands.push_back(aData.DuplicateChained());
    }
    if (m_pullItems.size() > 5)
        RT_INFO_TRACE_THIS("CSDUserRegulator::SendData, pull item="
                           << m_pullItems.size() << ", share pdu=" << m_shares.size());
    // The result is dropped on purpose of the queueing: the PDU has been accepted, and a refusal
    // by the connection leaves the rest to OnSend.
    if (m_sendReady) SendData_i();
    return RT_OK;
}

int CSDUserRegulator::OnSend() {
    m_sendReady = 1;
    return SendData_i();
}

int CSDUserRegulator::Send(CRtMessageBlock& aData, int aSendNow) {
    if (!m_connection.Get()) return RT_ERROR_INVALID_STATE;
    return m_connection->SendData(aData, aSendNow, kReliability, 0, -1);
}

// An entry leaves its queue after its send succeeds, so a refused one is still at the front for
// the next attempt. Each call starts again with the commands, so a command queued during a stall
// passes the block data still waiting.
int CSDUserRegulator::SendData_i() {
    while (!m_commands.empty()) {
        CRtMessageBlock* block = m_commands.front();
        // DuplicateChained can have returned null in SendData; such an entry has nothing to send.
        if (!block) {
            m_commands.pop_front();
            continue;
        }
        int ret = Send(*block, 0);
        if (RT_FAILED(ret)) {
            m_sendReady = 0;
            return ret;
        }
        block->DestroyChained();
        m_commands.pop_front();
    }
    while (!m_pullItems.empty()) {
        CSDDataSendItem* item = m_pullItems.front();
        int ret = SendDataItem(item);
        if (RT_FAILED(ret)) {
            m_sendReady = 0;
            return ret;
        }
        // A connection failing inside the send may end the link, whose teardown clears the
        // queues.
        if (!m_pullItems.empty() && m_pullItems.front() == item) {
            m_pullItems.pop_front();
            item->ReleaseReference();
        }
    }
    while (!m_shares.empty()) {
        CSDDataPullRspn* push = m_shares.front();
        // Encoded afresh on each attempt; the queued push itself stays whole until it has been
        // accepted.
        CRtMessageBlock encoded(push->GetLength());
        int ret = push->Encode(encoded);
        if (RT_SUCCEEDED(ret)) ret = Send(encoded, 1);
        if (RT_FAILED(ret)) {
            m_sendReady = 0;
            return ret;
        }
        m_shares.pop_front();
        push->ReleaseReference();
    }
    return RT_OK;
}

// Cuts the item's data into pull responses, each with its own offset in the block. With 10000
// bytes left, the first piece is 4096 and the remaining 5904, being within 6144, go as one.
// Whenever a block is cut, its last piece therefore has at least 2049 bytes, never a tiny tail.
int CSDUserRegulator::SendDataItem(CSDDataSendItem* aItem) {
    CRtMessageBlock* data = aItem->GetData();
    if (!data) {
        RT_ASSERTE(aItem->GetData());
        return RT_ERROR_INVALID_ARG;
    }
    unsigned int position = aItem->sendPos;
    unsigned int remaining = aItem->m_sendLen;
    int result = RT_OK;
    while (remaining != 0) {
        unsigned int piece =
            remaining <= MAX_LAST_PIECE ? remaining : static_cast<unsigned int>(PIECE_LENGTH);
        CRtMessageBlock* window = Window(*data, piece);
        // A window of another size means the item holds less data than m_sendLen claims.
        if (!window || window->GetChainedLength() != piece) {
            if (window) window->DestroyChained();
            result = RT_ERROR_INVALID_ARG;
            break;
        }
        CSDDataPullRspn response(aItem->GetsrcID(), aItem->GetdstID(), aItem->GetFileHandle(),
                                 aItem->GetBlockID(), aItem->GetBlockLen(), position, window);
        window->DestroyChained();
        CRtMessageBlock encoded(response.GetLength());
        int ret = response.Encode(encoded);
        if (RT_SUCCEEDED(ret)) ret = Send(encoded, 1);
        if (RT_FAILED(ret)) {
            result = RT_ERROR_PARTIAL_DATA;
            break;
        }
        // Length, offset and read pointer move together, and only after the piece was accepted. If
        // the second piece of a 10000-byte item starting at 0 is refused, sendPos is 4096 and
        // m_sendLen 5904, and the data begins at that same byte.
        remaining -= piece;
        position += piece;
        data->AdvanceChainedReadPtr(piece);
    }
    aItem->sendPos = position;
    aItem->m_sendLen = remaining;
    // The peer counts as an owner once the whole block has been handed to the connection, not
    // after a partial send.
    if (result == RT_OK) BlockSetOwner(aItem->GetFileHandle(), aItem->GetBlockID());
    return result;
}

// Block id 0 matches the whole file: (7, 0) drops all queued data of handle 7, (7, 3) just its
// block 3. Commands are left alone.
void CSDUserRegulator::ClearData(unsigned int aFileHandle, unsigned int aBlockID) {
    RT_INFO_TRACE_THIS("CSDUserRegulator::ClearData, fileHandle=" << aFileHandle
                                                                  << ",blockID=" << aBlockID);
    auto matches = [aFileHandle, aBlockID](unsigned int aHandle, unsigned int aBlock) {
        return aHandle == aFileHandle && (aBlockID == 0 || aBlock == aBlockID);
    };
    for (auto it = m_shares.begin(); it != m_shares.end();) {
        if (matches((*it)->GetFileHandle(), (*it)->GetBlockID())) {
            (*it)->ReleaseReference();
            it = m_shares.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_pullItems.begin(); it != m_pullItems.end();) {
        if (matches((*it)->GetFileHandle(), (*it)->GetBlockID())) {
            (*it)->ReleaseReference();
            it = m_pullItems.erase(it);
        } else {
            ++it;
        }
    }
}

// Posts the ownership change to an event queue instead of making it in the middle of the send
// loop. Without a thread manager or a queue, no owner is recorded.
void CSDUserRegulator::BlockSetOwner(unsigned int aFileHandle, unsigned int aBlockID) {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    if (!manager) return;
    // The thread the links run on: the library's main thread, or a test's own.
    IRtEventQueue* queue = manager->GetThreadEventQueue(CRtThreadManager::TT_CURRENT);
    if (!queue) queue = manager->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    if (!queue) return;
    queue->PostEvent(new BlockOwnerEvent(aFileHandle, aBlockID, this),
                     IRtEventQueue::EPRIORITY_NORMAL);
}

void CSDUserRegulator::ClearUser() {
    if (!m_user) return;
    CSDUser* user = m_user;
    // Cleared before the release, because destroying the user can drop its regulator and lead back
    // here; the second entry then finds null. Nothing may touch members after the release.
    m_user = nullptr;
    user->ReleaseReference();
}
