/*
 * Handles replies as the base does but leaves the connection open after the handler, so that one
 * connection can carry several.
 */
#include "util/confcli/CPingBaseEx.h"

#include "util/h/RtDebug.h"

void CPingBaseEx::OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) {
    RT_INFO_TRACE_THIS("CPingBaseEx::OnReceiveData");
    if (aConn != m_pConnection.Get()) {
        RT_WARNING_TRACE_THIS(
            "CPingBaseEx::OnReceiveData, not the current connection, conn=" << (void*)aConn);
        return;
    }
    // Cancelled on every accepted reply: a derived class still owed one must call
    // RestartReplyTimer, or this timer will not notice the silence.
    m_replyTimer.Cancel();
    CRtAutoPtr<CPingBaseEx> self(this);
    if (m_PingStatus <= PING_STATUS_CONNECTING) {
        RT_ASSERTE(m_PingStatus > PING_STATUS_CONNECTING);
        return;
    }
    CRtAutoPtr<CGcPduBase> pdu = DecodeReply(aData);
    if (!pdu.Get()) return;
    RT_INFO_TRACE_THIS("CPingBaseEx::OnReceiveData, transfering pdu..");
    OnReceiveData(pdu.Get());
}
