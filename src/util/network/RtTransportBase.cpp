/*
 * Runs the open and close sequence around the Open_t and Close_t of the concrete transports. A
 * non-null m_pSink marks the transport as open: OpenWithSink sets it, while a failed open,
 * Disconnect and OnClose clear it after Close_t. Of these only OnClose calls the sink. The socket
 * helpers at the end work on the socket passed in and keep no state.
 */
#include "util/network/RtTransportBase.h"

#include <netinet/in.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "util/framework/RtSocketBase.h"
#include "util/h/RtDebug.h"
#include "util/network/RtSystemErrorInfo.h"

CRtTransportBase::CRtTransportBase(IRtReactor* aReactor) : m_pSink(nullptr), m_pReactor(aReactor) {}

uint32_t CRtTransportBase::AddReference() {
    // Qualified, as a plain AddReference() would call this override again without end.
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtTransportBase::ReleaseReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::ReleaseReference();
}

RtResult CRtTransportBase::OpenWithSink(IRtTransportSink* aSink) {
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    // An open transport changes hands: the new owner only takes the callbacks over.
    if (m_pSink) {
        m_pSink = aSink;
        return RT_OK;
    }
    m_pSink = aSink;
    RtResult rv = Open_t();
    if (RT_FAILED(rv)) {
        // Clearing the sink after this cleanup lets a later OpenWithSink run Open_t again instead
        // of taking the hand-over branch.
        Close_t(0);
        m_pSink = nullptr;
    }
    return rv;
}

IRtTransportSink* CRtTransportBase::GetSink() { return m_pSink; }

RtResult CRtTransportBase::GetOption(unsigned int aCommand, void* aArg) {
    RT_WARNING_TRACE_THIS("CRtTransportBase::GetOption, unknow aCommand=" << aCommand
                                                                          << " aArg=" << aArg);
    return RT_ERROR_INVALID_ARG;
}

RtResult CRtTransportBase::Disconnect(int aReason) {
    RtResult rv = Close_t(aReason);
    m_pSink = nullptr;
    return rv;
}

int CRtTransportBase::OnClose(int aFd, MASK /*aMask*/) {
    RT_INFO_TRACE_THIS("CRtTransportBase::OnClose, fd=" << aFd << " sink=" << (const void*)m_pSink);
    Close_t(0);
    // Copied and cleared before the callback, so a sink that calls OpenWithSink from OnDisconnect
    // gets a real open, and its new sink is not wiped afterwards.
    IRtTransportSink* pSink = m_pSink;
    m_pSink = nullptr;
    if (pSink) pSink->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, this);
    return 0;
}

RtResult CRtTransportBase::SetTos2Socket(const CRtSocketBase& aSocket, const int* aTos) {
    int current = 0;
    int length = sizeof(current);
    // A failed read is only logged; the write below is tried all the same.
    if (aSocket.GetOption(IPPROTO_IP, IP_TOS, &current, &length) == -1) {
        RT_ERROR_TRACE_THIS("CRtTransportBase::SetTos2Socket, GetOption(IP_TOS) failed! err="
                            << RtGetSystemErrorInfo(errno));
    }
    if (aSocket.SetOption(IPPROTO_IP, IP_TOS, aTos, sizeof(*aTos)) == -1) {
        RT_ERROR_TRACE_THIS("CRtTransportBase::SetTos2Socket, SetOption(IP_TOS) failed! err="
                            << RtGetSystemErrorInfo(errno));
        return RT_ERROR_NETWORK_SOCKET_ERROR;
    }
    return RT_OK;
}

RtResult CRtTransportBase::GetBytesWaiting(const CRtSocketBase& aSocket, const char* aGetOption,
                                           uint32_t* aCount) {
    // FIONREAD fills an int, hence the local; on failure *aCount keeps its old value.
    int pending = 0;
    if (aSocket.Control(FIONREAD, &pending) == -1) {
        RT_WARNING_TRACE_THIS(aGetOption << ", (RT_OPT_TRANSPORT_FIO_NREAD) failed! err=" << errno);
        return RT_ERROR_NETWORK_SOCKET_ERROR;
    }
    *aCount = static_cast<uint32_t>(pending);
    return RT_OK;
}
