#include "util/confcli/CConfConnection.h"

#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/RtDebug.h"

CConfConnection::CConfConnection(CConference* aConference, IConnection* aConn, int aIsReliable)
    : m_conference(aConference),
      m_connection(aConn),
      m_canSend(0),
      m_isDatagram(0),
      m_isReliable(aIsReliable) {
    RT_INFO_TRACE_THIS("CConfConnection::CConfConnection pConn=" << (void*)aConn
                       << ",isReliable=" << aIsReliable);
    uint32_t type = 0;
    if (m_connection.Get()) {
        m_connection->Initialize(this);
        if (RT_FAILED(m_connection->GetOption(RT_OPT_TRANSPORT_TYPE, &type))) type = 0;
    }
    m_isDatagram = (type & 1) ? 0 : 1;
    m_canSend = 1;
}

CConfConnection::~CConfConnection() {
    for (CPackageQueue& queue : m_sendQueues) queue.Destory();
}

int CConfConnection::SendData(CRtMessageBlock& aData, DATA_Priority aPriority, unsigned int aFlag) {
    if (aFlag >= 6 && aFlag <= 16) {
        if (!m_canSend) return RT_ERROR_INVALID_STATE;
        int rv = SendAppData(aData);
        if (RT_FAILED(rv)) {
            m_canSend = 0;
            RT_WARNING_TRACE_THIS("CConfConnection::SendData, SendData Failed. ret="
                                  << rv << ",isReliable=" << m_isReliable << ",nFlag=" << aFlag);
            return RT_ERROR_INVALID_STATE;
        }
        return RT_OK;
    }
    // A priority without a queue would index past the four; the lowest one takes it.
    unsigned queue = static_cast<unsigned>(aPriority) < static_cast<unsigned>(kQueues)
                         ? static_cast<unsigned>(aPriority)
                         : static_cast<unsigned>(kQueues) - 1;
    CRtMessageBlock* copy = aData.DuplicateChained();
    if (!copy) {
        RT_WARNING_TRACE_THIS("CConfConnection::SendData, DuplicateChained Failed. "
                              << ",isReliable=" << m_isReliable << ",nFlag=" << aFlag);
        // The block is lost: the caller must hear it.
        return RT_ERROR_OUT_OF_MEMORY;
    }
    m_sendQueues[queue].Add(copy, 0);
    SendData_i();
    return RT_OK;
}

int CConfConnection::SetOption(unsigned int aOption, void* aValue) {
    if (!m_connection.Get()) return RT_ERROR_INVALID_STATE;
    return m_connection->SetOption(aOption, aValue);
}

int CConfConnection::GetOption(unsigned int aOption, void* aValue) {
    if (!m_connection.Get()) return RT_ERROR_INVALID_STATE;
    return m_connection->GetOption(aOption, aValue);
}

void CConfConnection::Destory() {
    RT_INFO_TRACE_THIS("CConfConnection::Destory,");
    Destory_i();
}

void CConfConnection::Destory_i() {
    m_canSend = 0;
    m_conference = nullptr;
    // No disconnect: the connection closes when its last reference goes.
    m_connection = nullptr;
    for (CPackageQueue& queue : m_sendQueues) queue.Destory();
}

void CConfConnection::SendData_i() {
    if (!m_canSend) return;
    for (unsigned priority = 0; priority < kQueues; ++priority) {
        CPackageQueue& queue = m_sendQueues[priority];
        while (CRtMessageBlock* block = queue.GetFirst(1)) {
            int rv = SendBufData(*block);
            if (RT_SUCCEEDED(rv)) {
                block->DestroyChained();
                continue;
            }
            m_canSend = 0;
            queue.Add(block, 1);
            RT_WARNING_TRACE_THIS("CConfConnection::SendData_i, ret=" << rv
                                  << ",isReliable=" << m_isReliable);
            return;
        }
    }
}

int CConfConnection::SendBufData(CRtMessageBlock& aData) {
    if (!m_connection.Get()) return RT_ERROR_INVALID_STATE;
    if (m_isReliable) return m_connection->SendData(aData, 0, RT_RUDP_RELIABLE_ORDERED, 0, -1);
    if (!m_isDatagram) return m_connection->SendData(aData, 1, RT_RUDP_RELIABLE_ORDERED, 0, -1);
    return m_connection->SendData(aData, 0, RT_RUDP_RELIABLE, 0, 0);
}

int CConfConnection::SendAppData(CRtMessageBlock& aData) {
    if (!m_connection.Get()) return RT_ERROR_INVALID_STATE;
    return m_connection->SendData(aData, 1, RT_RUDP_RELIABLE_ORDERED, m_isDatagram ? 1 : 0,
                                  m_isDatagram ? 3000 : -1);
}

void CConfConnection::OnSend(IConnection* aConn) {
    RT_INFO_TRACE_THIS("CConfConnection::OnSend, pConn=" << (void*)aConn
                       << ", m_isReliable=" << m_isReliable);
    if (m_canSend) return;
    m_canSend = 1;
    SendData_i();
    // The sessions' media waits for the same moment; only the command connection carries it.
    if (!m_canSend || !m_isReliable) return;
    CRtAutoPtr<CConference> conference(m_conference);
    if (conference.Get()) conference->ResumeMediaSends();
}

void CConfConnection::OnReceiveData(CRtMessageBlock& aData, IConnection*) {
    CRtAutoPtr<CConference> conference(m_conference);
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_CONNECTION, conference.Get());
    CRtAutoPtr<CConfConnection> self(this);
    if (m_isReliable)
        conference->OnReceiveData(aData);
    else
        conference->OnReceiveDataConnection(aData);
}

void CConfConnection::OnDisconnect(int aReason, IConnection*) {
    RT_INFO_TRACE_THIS("CConfConnection::OnDisconnect, reason=" << aReason);
    m_connection = nullptr;
    CRtAutoPtr<CConference> conference(m_conference);
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_CONNECTION, conference.Get());
    CRtAutoPtr<CConfConnection> self(this);
    conference->OnDisconnect(m_isReliable);
}
