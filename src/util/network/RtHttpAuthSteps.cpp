#include "util/network/RtHttpAuthSteps.h"

#include "util/h/RtDebug.h"

CRtString CRtHttpAuthSteps::GenerateCredentials(const CRtHttpRequestHead& aRequest,
                                                const char* aChallenge, const char* aUserName,
                                                const char* aPassword) {
    RT_ASSERTE_RETURN(!HaveAuthenticateComplete(), CRtString());
    CRtString credentials = do_GenerateCredentials(aRequest, aChallenge, aUserName, aPassword);
    --m_dwStepsLeft;
    return credentials;
}
