/*
 * Keeps a conference's two connections and picks between them for sends and option calls.
 * SetConnection fills a slot or, given null, empties it; Destory and DestroyDataTransport tear
 * down what is there. Sends and option calls on the data connection first take their own reference
 * through GetDataConnection, so a teardown on another thread cannot free it in mid-call.
 */
#include "util/confcli/CConfPort.h"

#include "Common/BrenSessionCommon/CPduBaseEx.h"
#include "util/confcli/CConfAssistantConnection.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/RtDebug.h"

namespace {
const unsigned int kOptRecvRate = 140;
const unsigned int kOptSendRate = 141;
const unsigned int kOptSendBandwidth = 142;
}  // namespace

CConfPort::CConfPort(CConference& aConference) : m_conference(aConference) {
    RT_INFO_TRACE_THIS("CConfPort::CConfPort");
}

CConfPort::~CConfPort() { RT_INFO_TRACE_THIS("CConfPort::~CConfPort"); }

CRtAutoPtr<CConfConnection> CConfPort::GetDataConnection() const {
    CRtMutexGuardT<CRtMutexThread> guard(m_dataMutex);
    return m_assistant_connection;
}

int CConfPort::SetConnection(IConnection* aConn, int aReliable) {
    RT_INFO_TRACE_THIS("CConfPort::SetConnection, pConn=" << (void*)aConn
                       << ",bReliable=" << aReliable);
    if (aReliable) {
        if (!aConn) {
            Destory();
            return RT_OK;
        }
        // A filled slot is not replaced: the old connection has to be removed with a null call
        // first, or the new one is refused.
        CONF_ASSERT_RETURN(CONF_MODULE_CONNECTION, !m_reliable_connection.Get(),
                           RT_ERROR_INVALID_STATE);
        m_reliable_connection = new CConfConnection(&m_conference, aConn, 1);
        int sendBufferMax = CConfConnection::kSendBufferMax;
        m_reliable_connection->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &sendBufferMax);
        return RT_OK;
    }
    if (!aConn) {
        DestroyDataTransport();
        return RT_OK;
    }
    CONF_ASSERT_RETURN(CONF_MODULE_CONNECTION, !GetDataConnection().Get(), RT_ERROR_INVALID_STATE);
    // Built before the lock is taken, so the lock covers only the change of the slot.
    CRtAutoPtr<CConfConnection> data(new CConfAssistantConnection(&m_conference, aConn));
    CRtMutexGuardT<CRtMutexThread> guard(m_dataMutex);
    m_assistant_connection = data;
    return RT_OK;
}

void CConfPort::Destory() {
    RT_INFO_TRACE_THIS("CConfPort::Destory, ");
    if (m_reliable_connection.Get()) {
        m_reliable_connection->Destory();
        m_reliable_connection = nullptr;
    }
    DestroyDataTransport();
}

void CConfPort::DestroyDataTransport() {
    RT_INFO_TRACE_THIS("CConfPort::DestroyDataTransport, ");
    CRtAutoPtr<CConfConnection> data;
    {
        // The slot is emptied under the lock and the connection destroyed outside it, so the lock
        // is not held while the connection's Destory runs. The local reference keeps the
        // connection alive until then.
        CRtMutexGuardT<CRtMutexThread> guard(m_dataMutex);
        data = m_assistant_connection;
        m_assistant_connection = nullptr;
    }
    // An empty slot ends here, so the conference's status is reset only when a connection was
    // really removed.
    if (!data.Get()) return;
    data->Destory();
    m_conference.ResetDataTransportStatus();
}

int CConfPort::SendData(CBrenSvrPduBase* aPdu, DATA_Priority aPriority, unsigned int aDataFlag) {
    CBrenSvrPduBase* pdu = aPdu;
    CONF_ASSERT_RETURN(CONF_MODULE_CONNECTION, pdu, RT_ERROR_INVALID_ARG);
    CRtMessageBlock block(pdu->GetLength());
    pdu->Encode(block);
    return SendData(block, aPriority, aDataFlag);
}

int CConfPort::SendData(CRtMessageBlock& aData, DATA_Priority aPriority, unsigned int aDataFlag) {
    // Size only triggers a warning and the block still goes on to be sent: 10240 bytes pass
    // silently, 10241 are logged with their PDU type.
    if (aData.GetChainedLength() > kLargeBlock) {
        unsigned short type = 0;
        CPduBaseEx<unsigned short>::PeekType(aData, type);
        RT_WARNING_TRACE_THIS("CConfPort::SendData, Send So Large Data, Who?? type="
                              << type << ",flag=" << aDataFlag);
    }
    if (aDataFlag == CBrenSvrPduBase::DATA_FLAG_RAW_AUDIO) {
        CRtAutoPtr<CConfConnection> data = GetDataConnection();
        // Raw audio does not fall back to the command connection; without a data connection the
        // send fails.
        if (!data.Get()) return RT_ERROR_INVALID_STATE;
        return data->SendData(aData, aPriority, aDataFlag);
    }
    if (!m_reliable_connection.Get()) return RT_ERROR_INVALID_ARG;
    return m_reliable_connection->SendData(aData, aPriority, aDataFlag);
}

int CConfPort::GetOption(unsigned int aOption, void* aValue) {
    if (!m_reliable_connection.Get()) return RT_ERROR_INVALID_STATE;
    return m_reliable_connection->GetOption(aOption, aValue);
}

int CConfPort::SetSendBW(unsigned int aBandwidth, int aCommand) {
    CRtAutoPtr<CConfConnection> conn = aCommand ? m_reliable_connection : GetDataConnection();
    if (!conn.Get()) return RT_ERROR_FAILURE;
    return conn->SetOption(kOptSendBandwidth, &aBandwidth);
}

// Needs both connections. With 30 on the command connection and 50 on the data connection, aData
// is 50 and aTotal 80. If the command query fails, aTotal is left untouched although the data
// query has already been made.
int CConfPort::GetBW(unsigned int& aTotal, unsigned int& aData, int aIsRecv) {
    CRtAutoPtr<CConfConnection> data = GetDataConnection();
    if (!data.Get() || !m_reliable_connection.Get()) return RT_ERROR_FAILURE;
    unsigned int option = aIsRecv ? kOptRecvRate : kOptSendRate;
    int rv = data->GetOption(option, &aData);
    if (RT_FAILED(rv)) return rv;
    unsigned int command = 0;
    rv = m_reliable_connection->GetOption(option, &command);
    if (RT_FAILED(rv)) return rv;
    aTotal = command + aData;
    RT_INFO_TRACE_THIS("CConfPort::GetBW, isRecv=" << aIsRecv << ",dwBW=" << aTotal
                       << ",dwCmdBw=" << command << ", dwDataBw=" << aData);
    return RT_OK;
}
