#ifndef RT_HTTP_AUTH_INFO_GETTER_H
#define RT_HTTP_AUTH_INFO_GETTER_H

#include "util/h/RtString.h"

class IRtObserver;

// A source of user names and passwords for proxies and web servers that challenge a request.
// The prompt text names the asking peer on its first line ("host:port") and the realm of the
// challenge on its second; a getter hands a stored pair only to the peer it was given for.
class IRtHttpAuthInfoGetter {
public:
    enum {
        RESULT_GIVEN = 1,
        RESULT_NONE = 2,
        RESULT_INTERRUPTED = 3,
    };
    // With aType -1 only stored credentials are answered, without a prompt.
    enum { TYPE_STORED_ONLY = -1 };

    // Goes with an "AuthInfoGetter" notification to an asking channel's observer: credentials
    // that a getter delivers later.
    class CObserverBuffer {
    public:
        CObserverBuffer() : m_Result(0) {}

        int m_Result;
        CRtString m_strUserName;
        CRtString m_strPasswd;
    };

    // RESULT_GIVEN with the out-texts filled, or RESULT_NONE; may block the calling thread
    // until the answer comes or the request is interrupted.
    virtual int GetAuthInfoBlocked(const CRtString& aShow, int aType, CRtString& aUserName,
                                   CRtString& aPasswd, IRtObserver* aObserver) = 0;
    // Ends the wait of the request that aObserver made.
    virtual void InterruptGetAuthInfoBlocked(IRtObserver* aObserver) = 0;

    virtual ~IRtHttpAuthInfoGetter() {}
};

#endif
