#include "util/network/RtChannelHttpServerAcceptor.h"

#include "util/h/RtDebug.h"
#include "util/network/RtChannelHttpServer.h"
#include "util/network/RtConnectionManager.h"

namespace {
const uint32_t kPackageSenderLayer = 0x10000000;
}  // namespace

CRtChannelHttpServerAcceptor::CRtChannelHttpServerAcceptor(unsigned aFlags)
    : m_pSink(nullptr), m_dwFlags(aFlags) {}

CRtChannelHttpServerAcceptor::~CRtChannelHttpServerAcceptor() { ReleaseAcceptor(0); }

uint32_t CRtChannelHttpServerAcceptor::AddReference() {
    return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtChannelHttpServerAcceptor::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
}

RtResult CRtChannelHttpServerAcceptor::ReleaseAcceptor(int aReason) {
    if (!m_pAcceptor) return RT_OK;
    RtResult rv = m_pAcceptor->StopListen(aReason);
    m_pAcceptor = nullptr;
    return rv;
}

RtResult CRtChannelHttpServerAcceptor::StartListen(IRtChannelServerSink* aSink,
                                                   const CRtInetAddr& aAddrListen) {
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    m_pSink = aSink;
    uint32_t type = RT_CONNECTION_TYPE_TCP;
    if (m_dwFlags & 1) type |= kPackageSenderLayer;

    ReleaseAcceptor(0);
    IRtAcceptor* acceptor = nullptr;
    RtResult rv = CRtConnectionManager::Instance()->CreateConnectionServer(type, acceptor);
    if (RT_SUCCEEDED(rv)) {
        m_pAcceptor = acceptor;
        acceptor->ReleaseReference();  // the manager's; m_pAcceptor holds it now
        rv = m_pAcceptor->StartListen(this, aAddrListen);
    }
    if (RT_FAILED(rv)) {
        StopListen(rv);
        return rv;
    }
    return RT_OK;
}

RtResult CRtChannelHttpServerAcceptor::StopListen(int aReason) {
    RtResult rv = ReleaseAcceptor(aReason);
    m_pSink = nullptr;
    return rv;
}

void CRtChannelHttpServerAcceptor::OnConnectIndication(int, IRtTransport* aTrpt,
                                                       IRtAcceptorConnectorId*) {
    CRtAutoPtr<CRtChannelHttpServer> server(new CRtChannelHttpServer(aTrpt));
    if (m_pSink) m_pSink->OnServerCreation(server.Get());
}
