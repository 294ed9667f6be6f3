#ifndef RT_HTTP_CHANNEL_TEST_UTIL_H
#define RT_HTTP_CHANNEL_TEST_UTIL_H

#include <pthread.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtChannelInterface.h"
#include "util/network/RtChannelManager.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpUrl.h"

// Client channels on a user task thread, the way the site client uses them, watched from the
// test thread. Every wait is bounded.
namespace httptest {

// Records a channel's callbacks with the response status at each delivery; the hooks run
// inside the callbacks, on the channel's thread.
class ChannelRecorder : public IRtChannelSink {
public:
    struct Delivery {
        std::string body;
        int status;
    };

    void OnConnect(int aReason, IRtChannel* aChannel) override {
        Record([&] { m_Connects.push_back(aReason); });
        if (onConnect) onConnect(aReason, aChannel);
        Settle(m_nConnectsDone);
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt, CRtTransportParameter*) override {
        int status = -1;
        if (IRtChannelHttpClient* client = ClientOf(aTrpt)) client->GetResponseStatus(status);
        std::string body = aData.FlattenChained();
        Record([&] { m_Deliveries.push_back({body, status}); });
        if (onReceive) onReceive(aData, aTrpt);
        Settle(m_nDeliveriesDone);
    }
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter*) override {
        Record([&] { ++m_nSends; });
        if (onSend) onSend(aTrpt);
    }
    void OnDisconnect(int aReason, IRtTransport*) override {
        Record([&] { m_Disconnects.push_back(aReason); });
    }

    std::vector<int> Connects() { return Read(m_Connects); }
    std::vector<Delivery> Deliveries() { return Read(m_Deliveries); }
    std::vector<int> Disconnects() { return Read(m_Disconnects); }
    int Sends() { return Read(m_nSends); }
    // Whether every callback so far came on aThread.
    bool AllOn(pthread_t aThread) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (pthread_t t : m_Threads)
            if (!pthread_equal(t, aThread)) return false;
        return true;
    }

    // These two wait until the hook of the last callback counted has returned, so that the
    // test also sees what the hook did.
    bool WaitForConnects(size_t aCount) {
        return nettest::WaitUntil([&] { return Read(m_nConnectsDone) >= aCount; });
    }
    bool WaitForDeliveries(size_t aCount) {
        return nettest::WaitUntil([&] { return Read(m_nDeliveriesDone) >= aCount; });
    }
    bool WaitForDisconnects(size_t aCount) {
        return nettest::WaitUntil([&] { return Disconnects().size() >= aCount; });
    }
    // Nothing more arrives for a while.
    bool QuietFor(int aMilliseconds) {
        size_t before = Count();
        return !nettest::WaitUntil([&] { return Count() != before; },
                                   std::chrono::milliseconds(aMilliseconds));
    }

    std::function<void(int, IRtChannel*)> onConnect;
    std::function<void(CRtMessageBlock&, IRtTransport*)> onReceive;
    std::function<void(IRtTransport*)> onSend;

    // The client channel behind the transport a callback names.
    IRtChannelHttpClient* client = nullptr;

private:
    IRtChannelHttpClient* ClientOf(IRtTransport* aTrpt) {
        return client && static_cast<IRtTransport*>(client) == aTrpt ? client : nullptr;
    }
    void Record(const std::function<void()>& aChange) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        aChange();
        m_Threads.push_back(pthread_self());
    }
    void Settle(size_t& aDone) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++aDone;
    }
    template <class T>
    T Read(const T& aValue) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return aValue;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Threads.size();
    }

    std::mutex m_Mutex;
    std::vector<int> m_Connects;
    std::vector<Delivery> m_Deliveries;
    std::vector<int> m_Disconnects;
    int m_nSends = 0;
    size_t m_nConnectsDone = 0;
    size_t m_nDeliveriesDone = 0;
    std::vector<pthread_t> m_Threads;
};

// One client channel made by the factory and used on a task thread of its own.
class TaskChannel {
public:
    ~TaskChannel() {
        task.Run([&] {
            if (channel) channel->Disconnect(0);
            channel = nullptr;
        });
    }

    RtResult Create(const std::string& aUrl, unsigned aFlag = 0) {
        RtResult rv = -1;
        task.Run([&] {
            CRtAutoPtr<CRtHttpUrl> url;
            rv = CRtChannelManager::Instance()->CreateUrl(url.ParaOut(), aUrl);
            if (rv == RT_OK)
                rv = CRtChannelManager::Instance()->CreateChannelHttpClient(channel.ParaOut(),
                                                                            url.Get(), aFlag);
        });
        sink.client = channel.Get();
        return rv;
    }
    RtResult CreateWithProxy(const std::string& aUrl, unsigned short aProxyPort) {
        RtResult rv = -1;
        task.Run([&] {
            CRtAutoPtr<CRtHttpUrl> url;
            CRtAutoPtr<CRtHttpProxyInfo> proxy(new CRtHttpProxyInfo);
            rv = CRtChannelManager::Instance()->CreateUrl(url.ParaOut(), aUrl);
            if (rv == RT_OK)
                rv = proxy->Init("127.0.0.1", aProxyPort, CRtHttpProxyInfo::PROXY_TYPE_HTTP);
            if (rv == RT_OK)
                rv = CRtChannelManager::Instance()->CreateChannelHttpClientWithProxy(
                    channel.ParaOut(), url.Get(), proxy.Get());
        });
        sink.client = channel.Get();
        return rv;
    }

    // Runs aFn with the channel on its thread and returns what it returns.
    RtResult Run(const std::function<RtResult(IRtChannelHttpClient*)>& aFn) {
        RtResult rv = -1;
        task.Run([&] { rv = aFn(channel.Get()); });
        return rv;
    }
    RtResult Open() {
        return Run([&](IRtChannelHttpClient* aChannel) { return aChannel->AsyncOpen(&sink); });
    }
    // A request with aBody as its body (none when empty), sent on the channel's thread.
    RtResult Send(const std::string& aBody = std::string()) {
        return Run([&](IRtChannelHttpClient* aChannel) { return SendOn(aChannel, aBody); });
    }
    static RtResult SendOn(IRtTransport* aChannel, const std::string& aBody) {
        unsigned size = static_cast<unsigned>(aBody.size());
        CRtMessageBlock block(size, aBody.data(), CRtMessageBlock::EXTERNAL_DATA, size);
        return aChannel->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
    }
    // Opens, and sends the request once connected.
    RtResult OpenAndSend(const std::string& aBody = std::string()) {
        sink.onConnect = [aBody](int aReason, IRtChannel* aChannel) {
            if (aReason == RT_OK) SendOn(aChannel, aBody);
        };
        return Open();
    }
    pthread_t Thread() { return task.Get()->GetThreadId(); }

    conntest::TaskThread task;
    ChannelRecorder sink;
    CRtAutoPtr<IRtChannelHttpClient> channel;
};

}  // namespace httptest

#endif
