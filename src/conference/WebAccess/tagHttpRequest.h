#ifndef TAG_HTTP_REQUEST_H
#define TAG_HTTP_REQUEST_H

#include <memory>

#include "util/h/RtString.h"

// One request of a web-service client. It owns the caller's request number, which goes back to
// the sink with the reply.
struct tagHttpRequest {
    tagHttpRequest(int aAction, const CRtString& aObject, std::unique_ptr<unsigned int> aUserData)
        : action(aAction),
          object(aObject),
          handle(reinterpret_cast<unsigned long>(this)),
          rt(0),
          userData(std::move(aUserData)) {}

    // The request number, 0 when the record carries none.
    unsigned int UserNumber() const { return userData ? *userData : 0; }

    int action;
    CRtString object;  // as sent: prefix, request text and call identifier
    unsigned long handle;
    int rt;
    std::unique_ptr<unsigned int> userData;
};

struct IsTheRequest {
    explicit IsTheRequest(unsigned long aHandle) : handle(aHandle) {}
    bool operator()(const std::unique_ptr<tagHttpRequest>& aRequest) const {
        return aRequest && aRequest->handle == handle;
    }
    unsigned long handle;
};

#endif
