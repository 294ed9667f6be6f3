#ifndef SD_LINK_LOOPBACK_H
#define SD_LINK_LOOPBACK_H

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "support/Loopback.h"
#include "support/NetworkTestUtil.h"
#include "support/SDLinkFakes.h"
#include "util/filemanager/IFileManager.h"

namespace sdlinkfakes {

// The links of this process on the network thread over real 127.0.0.1 sockets: one provider
// that connects the links and listens for peers' connections (preface 03), each of which the
// fake service takes as a temporary link; the client file cache runs on that thread too, as
// it runs on the library's main thread. Start and Stop on the network thread.
class LinkLoopback : public IConnProviderSink {
public:
    bool Start(bool aWithCache = true) {
        m_withCache = aWithCache;
        if (aWithCache) IFileManager::Instance()->Initialize(CRtString(), 0, 0);
        provider.reset(new CRtIMConnProvider);
        hosts.reset(new LinkHosts(service, provider.get()));
        if (RT_FAILED(provider->Register(EVENT_TYPE_SHARE, this))) return false;
        for (int attempt = 0; attempt < 5 && listen.m_wPort == 0; ++attempt) {
            const TransportAddress address("127.0.0.1", FreeLoopbackPort(), NET_PROTOCOL_TCP);
            if (address.m_wPort != 0 && RT_SUCCEEDED(provider->Listen(address))) listen = address;
        }
        service.local = listen;
        return listen.m_wPort != 0;
    }
    void Stop() {
        std::list<CRtAutoPtr<CSDCliUser>> temporary = service.tmpUsers;
        service.tmpUsers.clear();
        for (auto& link : temporary) link->Destory();
        for (auto& group : service.groups) group.second->Destory();
        service.groups.clear();
        for (auto& group : service.clientGroups) group.second->Destory();
        service.clientGroups.clear();
        provider->StopListen();
        provider->Register(EVENT_TYPE_SHARE, nullptr);
        hosts.reset();
        provider.reset();
        if (m_withCache) IFileManager::Instance()->UnInitialize();
    }

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) override {
        if (aResult == RT_OK && aConn) service.Accept(aConn);
    }

    LinkService service;
    std::unique_ptr<CRtIMConnProvider> provider;
    std::unique_ptr<LinkHosts> hosts;
    TransportAddress listen;

private:
    bool m_withCache = true;
};

// Another client as the wire shows it, for attacks and for measuring: one provider connection
// of the peers' kind (preface 03), every received PDU kept, what the connection refuses sent
// again on its OnSend. Its connection lives on the network thread; call it from others.
class RawPeer : public IConnProviderSink, public IConnectionSink {
public:
    explicit RawPeer(const TransportAddress& aPeer, Event_Type aKind = EVENT_TYPE_SHARE) {
        nettest::OnNetwork([&] {
            m_provider.reset(new CRtIMConnProvider);
            TransportAddress address = aPeer;
            CRtTimeValue limit(3L, 0);
            m_provider->Connect(this, 1, &address, aKind, &limit, 1);
        });
    }
    ~RawPeer() override {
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
    // The network thread's.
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
    void Send(const CSDPduBase& aPdu) { SendAll({sdfakes::EncodeBytes(aPdu)}); }
    void SendAll(const std::vector<std::string>& aPdus) {
        nettest::OnNetwork([&] {
            m_pending.insert(m_pending.end(), aPdus.begin(), aPdus.end());
            Flush();
        });
    }
    size_t Count(unsigned short aType) {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t count = 0;
        for (const std::string& bytes : m_received)
            count += sdfakes::TypeOf(bytes) == aType ? 1 : 0;
        return count;
    }
    std::vector<std::string> Of(unsigned short aType) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const std::string& bytes : m_received)
            if (sdfakes::TypeOf(bytes) == aType) out.push_back(bytes);
        return out;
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
            if (!sdfakes::DecodeAs(bytes, piece) || piece.GetFileHandle() != aFileHandle ||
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

}  // namespace sdlinkfakes

#endif
