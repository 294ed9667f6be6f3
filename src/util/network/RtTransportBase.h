#ifndef RT_TRANSPORT_BASE_H
#define RT_TRANSPORT_BASE_H

#include <cstdint>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtEventHandler.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"

class CRtSocketBase;
class IRtReactor;

// What the socket transports share: the sink, the reactor, the opening and closing steps and
// the count whose last release deletes the transport on a later timer turn, so a transport may
// lose its last reference inside one of its own callbacks.
//
// Lives on the network thread; every call and callback happens there.
class CRtTransportBase : public IRtEventHandler,
                         public IRtTransport,
                         public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread> {
public:
    explicit CRtTransportBase(IRtReactor* aReactor);

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    RtResult OpenWithSink(IRtTransportSink* aSink) override;
    IRtTransportSink* GetSink() override;
    // Answers nothing itself: the concrete transports hand it the numbers they do not know.
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    // No OnDisconnect follows a local disconnect.
    RtResult Disconnect(int aReason) override;

    // The reactor dropped the handle after a failed read or write: the connection is gone.
    int OnClose(int aFd, MASK aMask) override;

protected:
    // Concrete destructors close with Close_t(0): it cannot be reached from here.
    ~CRtTransportBase() override = default;

    // Sets the socket up and registers it with the reactor.
    virtual RtResult Open_t() = 0;
    // Unregisters and closes the socket; the reason is not used.
    virtual RtResult Close_t(int aReason) = 0;

    RtResult SetTos2Socket(const CRtSocketBase& aSocket, const int* aTos);
    // RT_OPT_TRANSPORT_FIO_NREAD: the bytes waiting on aSocket. aGetOption names the caller in
    // the line a failure logs.
    RtResult GetBytesWaiting(const CRtSocketBase& aSocket, const char* aGetOption,
                             uint32_t* aCount);

    IRtTransportSink* m_pSink;
    IRtReactor* m_pReactor;
};

#endif
