#ifndef SD_LINK_LOOPBACK_H
#define SD_LINK_LOOPBACK_H

#include <memory>
#include <string>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "support/Loopback.h"
#include "support/NetworkTestUtil.h"
#include "support/SDLinkFakes.h"
#include "support/SDRawClient.h"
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

// Another client as the wire shows it, for attacks and for measuring: a raw link of the
// peers' kind (preface 03).
using RawPeer = sdtestpeer::RawLink<EVENT_TYPE_SHARE>;

}  // namespace sdlinkfakes

#endif
