#ifndef RT_CHANNEL_INTERFACE_H
#define RT_CHANNEL_INTERFACE_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtString.h"

class CRtHttpUrl;
class IRtChannelSink;

// Options of the HTTP channels, in the option space of the transports.
// Non-zero: SendData leaves the Content-Length header as the user set it.
const unsigned int RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH = 311;  // int
// Non-zero: messages carry no body whatever their heads say (the answers to HEAD).
const unsigned int RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY = 312;  // int
// Non-zero: only the next SendData writes a head, later ones stream the body.
const unsigned int RT_OPT_CHANNEL_HTTP_HEAD_ONCE = 313;  // int

// An HTTP channel: to its user a transport with a URL, opened asynchronously.
class IRtChannel : public IRtTransport {
public:
    // Connects; the outcome comes as the sink's OnConnect.
    virtual RtResult AsyncOpen(IRtChannelSink* aSink) = 0;
    // The channel's URL with one reference for the caller.
    virtual RtResult GetUrl(CRtHttpUrl*& aUrl) = 0;

    ~IRtChannel() override {}
};

// The user of a channel: the transport callbacks, with the channel as their transport, and
// the end of a connect attempt.
class IRtChannelSink : public IRtTransportSink {
public:
    virtual void OnConnect(int aReason, IRtChannel* aChannel) = 0;

    ~IRtChannelSink() override {}
};

// The client end of an HTTP connection: a request head to fill, one complete response body
// per OnReceive, and the response head to read.
class IRtChannelHttpClient : public IRtChannel {
public:
    virtual RtResult SetOrAddRequestHeader(const CRtString& aName, const CRtString& aValue) = 0;
    virtual RtResult SetRequestMethod(const CRtString& aMethod) = 0;
    virtual RtResult SetPath(const CRtString& aPath) = 0;
    virtual RtResult GetRequestMethod(CRtString& aMethod) = 0;
    virtual RtResult GetResponseStatus(int& aStatus) = 0;
    virtual RtResult GetResponseHeader(const CRtString& aName, CRtString& aValue) = 0;

    ~IRtChannelHttpClient() override {}
};

#endif
