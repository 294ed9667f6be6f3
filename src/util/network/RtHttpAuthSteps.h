#ifndef RT_HTTP_AUTH_STEPS_H
#define RT_HTTP_AUTH_STEPS_H

#include "util/network/RtHttpAuthenticator.h"

// Counts the credential steps of a scheme: each GenerateCredentials takes one, whatever its
// result, and a call with none left is refused. A scheme that is challenged again is answered
// by a new object, which starts afresh.
class CRtHttpAuthSteps : public IRtHttpAuthenticator {
public:
    explicit CRtHttpAuthSteps(unsigned aSteps) : m_dwTotalSteps(aSteps), m_dwStepsLeft(aSteps) {}

    CRtString GenerateCredentials(const CRtHttpRequestHead& aRequest, const char* aChallenge,
                                  const char* aUserName, const char* aPassword) override;
    int HaveAuthenticateComplete() override { return m_dwStepsLeft == 0; }
    unsigned GetAuthStep() override { return m_dwTotalSteps - m_dwStepsLeft; }

protected:
    virtual CRtString do_GenerateCredentials(const CRtHttpRequestHead& aRequest,
                                             const char* aChallenge, const char* aUserName,
                                             const char* aPassword) = 0;

private:
    unsigned m_dwTotalSteps;
    unsigned m_dwStepsLeft;
};

#endif
