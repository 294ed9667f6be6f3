#ifndef SD_RAW_CLIENT_H
#define SD_RAW_CLIENT_H

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "support/NetworkTestUtil.h"
#include "support/SDEngineFakes.h"
#include "support/ThreadTestUtil.h"

namespace sdtestpeer {

using sdfakes::DecodeAs;
using sdfakes::EncodeBytes;

// A shared-data client written from the wire: one provider connection of the kind `kKind`
// (the shared-data kind to a server, the peers' kind to another client's links), every received
// PDU kept, what the connection refuses sent again on its OnSend. Its connection lives on the
// network thread; call it from others. It connects from its constructor, so nothing derives
// from it: the network thread may call it at once.
template <Event_Type kKind>
class RawLink final : public IConnProviderSink, public IConnectionSink {
public:
    explicit RawLink(const TransportAddress& aServer) {
        nettest::OnNetwork([&] {
            m_provider.reset(new CRtIMConnProvider);
            TransportAddress address = aServer;
            CRtTimeValue limit(3L, 0);
            m_provider->Connect(this, 1, &address, kKind, &limit, 1);
        });
    }
    ~RawLink() override {
        nettest::OnNetwork([this] {
            if (m_conn.Get()) m_conn->Disconnect(0);
            m_conn = nullptr;
            m_provider.reset();
        });
    }
    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) override {
        if (aResult != RT_OK || !aConn) return;
        m_conn = aConn;
        aConn->Initialize(this);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connected = true;
    }
    void OnReceiveData(CRtMessageBlock& aData, IConnection*) override {
        if (onData && onData(aData)) return;
        CRtString flat = aData.FlattenChained();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.emplace_back(flat.data(), flat.size());
    }
    void OnDisconnect(int, IConnection*) override {
        m_conn = nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_disconnected = true;
    }
    void OnSend(IConnection*) override { Flush(); }
    // The network thread's: what the connection refused waits for its OnSend.
    void Flush() {
        while (m_conn.Get() && !m_pending.empty()) {
            const std::string& bytes = m_pending.front();
            CRtMessageBlock block(static_cast<unsigned>(bytes.size()), bytes.data(), 0,
                                  static_cast<unsigned>(bytes.size()));
            if (m_conn->SendData(block) != RT_OK) return;
            m_pending.pop_front();
        }
    }

    bool Connected() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connected;
    }
    bool Disconnected() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_disconnected;
    }
    void Send(const CSDPduBase& aPdu) { SendBytes(EncodeBytes(aPdu)); }
    void SendBytes(const std::string& aBytes) { SendAll({aBytes}); }
    // Many PDUs in one hop to the network thread.
    void SendAll(const std::vector<std::string>& aPdus) {
        nettest::OnNetwork([&] {
            m_pending.insert(m_pending.end(), aPdus.begin(), aPdus.end());
            Flush();
        });
    }
    std::vector<std::string> Of(unsigned short aType) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const std::string& bytes : m_received)
            if (sdfakes::TypeOf(bytes) == aType) out.push_back(bytes);
        return out;
    }
    size_t Count(unsigned short aType) {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t count = 0;
        for (const std::string& bytes : m_received)
            count += sdfakes::TypeOf(bytes) == aType ? 1 : 0;
        return count;
    }
    void Forget() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.clear();
    }
    // The bytes of a block pulled in pieces, once its last piece has come; empty otherwise.
    std::string Assembled(unsigned int aFileHandle, unsigned int aBlockID) {
        std::string block;
        size_t got = 0;
        for (const std::string& bytes : Of(CSDPduBase::TYPE_DATA_PULL_RSPN)) {
            CSDDataPullRspn piece;
            if (!DecodeAs(bytes, piece) || piece.GetFileHandle() != aFileHandle ||
                piece.GetBlockID() != aBlockID)
                continue;
            block.resize(piece.GetBlockLen());
            CRtString data = piece.GetData() ? piece.GetData()->FlattenChained() : CRtString();
            if (piece.GetDataPos() + data.size() > block.size()) continue;
            block.replace(piece.GetDataPos(), data.size(), data.data(), data.size());
            got += data.size();
        }
        return got == block.size() ? block : std::string();
    }
    bool WaitType(unsigned short aType, size_t aCount = 1,
                  std::chrono::milliseconds aLimit = threadtest::kPatience) {
        return threadtest::WaitUntil([&] { return Count(aType) >= aCount; }, aLimit);
    }
    // Joins the group and answers the node id the server gave.
    CBrenSID Join(const char* aGroupID, unsigned short aListenPort = 0) {
        if (!threadtest::WaitUntil([&] { return Connected(); })) return CBrenSID();
        Send(CSDNodeJoinGroupRqst(CSDGroupInfo(aGroupID),
                                  TransportAddress("127.0.0.1", aListenPort, NET_PROTOCOL_TCP),
                                  100));
        if (!WaitType(CSDPduBase::TYPE_NODE_JOIN_GROUP_RSPN)) return CBrenSID();
        CSDNodeJoinGroupRspn rspn;
        if (!DecodeAs(Of(CSDPduBase::TYPE_NODE_JOIN_GROUP_RSPN).back(), rspn) ||
            rspn.GetResult() != 0)
            return CBrenSID();
        id = rspn.GetNodeID();
        server = rspn.GetUpperServerID();
        return id;
    }

    CBrenSID id;
    CBrenSID server;
    // When set, takes received PDUs before they are kept (true: taken); the network thread's.
    std::function<bool(CRtMessageBlock&)> onData;

private:
    std::unique_ptr<CRtIMConnProvider> m_provider;
    CRtAutoPtr<IConnection> m_conn;
    std::mutex m_mutex;
    std::vector<std::string> m_received;
    std::deque<std::string> m_pending;
    bool m_connected = false;
    bool m_disconnected = false;
};

using RawClient = RawLink<EVENT_TYPE_DATA>;

}  // namespace sdtestpeer

#endif
