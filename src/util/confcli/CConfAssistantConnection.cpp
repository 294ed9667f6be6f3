#include "util/confcli/CConfAssistantConnection.h"

#include "util/confcli/CConfProvider.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"
#include "util/h/RtObserver.h"

CConfAssistantConnection::CConfAssistantConnection(CConference* aConference, IConnection* aConn)
    : CConfConnection(aConference, aConn, 0) {
    RT_INFO_TRACE_THIS("CConfAssistantConnection::CConfAssistantConnection,");
    IRtTransport* transport = nullptr;
    if (m_connection.Get()) m_connection->GetOption(RT_OPT_LOWER_TRANSPORT, &transport);
    // Sent, not posted: the connection must be on the network thread before anyone sends.
    CConfProvider::Instance()->Switch2NetThread(
        Bind::bind(this, &CConfAssistantConnection::Initialize_net, transport), 0);
}

CConfAssistantConnection::~CConfAssistantConnection() {}

void CConfAssistantConnection::Initialize_net(IRtTransport* aTransport) {
    IRtTransport* alowConn = aTransport;
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_CONNECTION, alowConn);
    if (m_connection.Get()) m_connection->SetOption(RT_OPT_LOWER_TRANSPORT, alowConn);
    if (m_isDatagram && m_conference.Get())
        alowConn->SetOption(RT_OPT_TRANSPORT_OBSERVER,
                            static_cast<IRtObserver*>(m_conference.Get()));
}

void CConfAssistantConnection::Destory() {
    RT_INFO_TRACE_THIS("CConfAssistantConnection::Destory,");
    // The network thread may be clearing the conference in OnDisconnect; the teardown runs
    // there too, so it is decided there, and twice is harmless.
    CConfProvider::Instance()->Switch2NetThread(
        Bind::bind(CRtBindAutoPtrWrapper<CConfAssistantConnection>(this),
                   &CConfAssistantConnection::DestoryOnNet),
        0);
}

void CConfAssistantConnection::DestoryOnNet() { Destory_i(); }

void CConfAssistantConnection::OnDisconnect(int aReason, IConnection*) {
    RT_INFO_TRACE_THIS("CConfAssistantConnection::OnDisconnect, aReason=" << aReason);
    m_connection = nullptr;
    CRtAutoPtr<CConference> conference(m_conference);
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_CONNECTION, conference.Get());
    Destory_i();
    conference->Switch2CnfThread(
        Bind::bind(CRtBindAutoPtrWrapper<CConference>(conference.Get()), &CConference::OnDisconnect,
                   0),
        1);
}
