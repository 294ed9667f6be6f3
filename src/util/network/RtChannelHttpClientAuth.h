#ifndef RT_CHANNEL_HTTP_CLIENT_AUTH_H
#define RT_CHANNEL_HTTP_CLIENT_AUTH_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtString.h"

class CRtChannelHttpClient;

// The authorization of one client channel: it answers the 401 and 407 challenges that the
// channel receives, keeps the scheme, the credentials' state and the count of tries, and puts
// the credentials header into the channel's request head. The channel owns it, calls it at the
// points below and does the sending; it calls back through the channel's public operations
// (the request and response headers, the proxy record, DoAuthorizationOpen_i,
// FailAuthorization_i, ReleaseConnection_i).
//
// Lives on its channel's thread.
class IRtChannelHttpClientAuth {
public:
    // Makes the authorization of a new channel; a null answer leaves the channel without one.
    typedef IRtChannelHttpClientAuth* (*Factory)(CRtChannelHttpClient* aChannel);

    // The channel is opened for a new sink with a proxy record: credentials of a scheme that
    // the record remembers go with the first request.
    virtual void OnOpenForNewSink() = 0;
    // The channel was given another proxy record.
    virtual void OnProxyInfoChanged() = 0;
    // A complete 401 or 407 is in the response head. RT_ERROR_PARTIAL_DATA when it was answered
    // (the request went out again, or an answer of the upper layer is awaited); any other code
    // closes the channel with that reason.
    virtual RtResult OnChallenge() = 0;
    // The server reported a failure of its own (501, 502, 503, 505): no more tries.
    virtual void OnServerFailure() = 0;
    // The connection was lost: non-zero when the authorization takes it over and the user is
    // not to be told.
    virtual int OnConnectionLost(int aReason, IRtTransport* aTrpt) = 0;
    // A notification to the channel that is not the proxy manager's.
    virtual void OnObserve(const char* aTopic, void* aData) = 0;
    // The channel closes: a credentials prompt that waits for it is to end.
    virtual void OnClose() = 0;

    virtual ~IRtChannelHttpClientAuth() {}
};

#endif
