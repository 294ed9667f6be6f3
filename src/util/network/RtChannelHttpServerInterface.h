#ifndef RT_CHANNEL_HTTP_SERVER_INTERFACE_H
#define RT_CHANNEL_HTTP_SERVER_INTERFACE_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtString.h"
#include "util/network/RtChannelInterface.h"

class CRtInetAddr;

// The largest Content-Length accepted for a POST request on a server channel (int).
const unsigned int RT_OPT_CHANNEL_HTTP_MAX_POST_LENGTH = 314;
class CRtMessageBlock;

// The server end of one HTTP connection: to its user a transport that delivers each request
// body and writes responses whose status and headers the user sets.
class IRtChannelHttpServer : public IRtTransport {
public:
    virtual RtResult SetOrAddResponseHeader(const CRtString& aName, const CRtString& aValue) = 0;
    virtual RtResult SetResponseStatus(unsigned int aStatus, const CRtString& aText) = 0;
    virtual RtResult GetRequestMethod(CRtString& aMethod) = 0;
    virtual RtResult GetRequestHeader(const CRtString& aName, CRtString& aValue) = 0;
    virtual RtResult GetRequestPath(CRtString& aPath) = 0;
    // One field of a multipart/form-data body: its file name (without directories) and bytes.
    virtual RtResult GetUploadFileInfo(CRtMessageBlock& aData, const CRtString& aFieldName,
                                       CRtString& aFileName, CRtString& aContent) = 0;
    virtual IRtTransport* GetTcpTransport() = 0;
    // Collects a copy of body data for the next Response().
    virtual RtResult PrepareResponse(CRtMessageBlock& aData) = 0;
    virtual RtResult Response() = 0;

    ~IRtChannelHttpServer() override {}
};

// The listening code: one call per accepted connection. The channel is lost unless the sink
// takes a reference during the call.
class IRtChannelServerSink {
public:
    virtual void OnServerCreation(IRtChannelHttpServer* aServer) = 0;
    virtual ~IRtChannelServerSink() {}
};

class IRtChannelServerAcceptor : public IRtReferenceControl {
public:
    virtual RtResult StartListen(IRtChannelServerSink* aSink, const CRtInetAddr& aAddrListen) = 0;
    virtual RtResult StopListen(int aReason) = 0;

    ~IRtChannelServerAcceptor() override {}
};

#endif
