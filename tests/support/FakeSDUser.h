#ifndef FAKE_SD_USER_H
#define FAKE_SD_USER_H

#include <pthread.h>

#include "Common/sdcommon/ISDUser.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"

// A member node with settable answers, for the file cache's retrieve and owner records. It
// sends nothing. Counted like a real member, without a lock.
class FakeSDUser : public ISDUser, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    explicit FakeSDUser(unsigned int aNodeId, int aP2P = 1, int aPublic = 1,
                        unsigned int aExternalIP = 0)
        : m_nodeID(aNodeId), m_p2p(aP2P), m_public(aPublic), m_externalIP(aExternalIP) {
        m_address.m_strHost = "127.0.0.1";
        m_address.m_wPort = static_cast<unsigned short>(aNodeId & 0xFFFF);
        m_address.m_nType = NET_PROTOCOL_TCP;
    }

    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        m_lastReleaser = pthread_self();
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    uint32_t References() const { return GetReference(); }
    // The thread of the latest release: members are released on their own thread only.
    pthread_t LastReleaser() const { return m_lastReleaser; }

    const CBrenSID& GetNodeID() const override { return m_nodeID; }
    int SendData(CSDPduBase*) override { return 0; }
    int IsSupportP2P() const override { return m_p2p; }
    int IsPublic() const override { return m_public; }
    int IsAuthorized() const override { return 1; }
    unsigned int GetExternalIP() const override { return m_externalIP; }
    const TransportAddress& GetAddress() const override { return m_address; }

private:
    CBrenSID m_nodeID;
    int m_p2p;
    int m_public;
    unsigned int m_externalIP;
    TransportAddress m_address;
    pthread_t m_lastReleaser{};
};

#endif
