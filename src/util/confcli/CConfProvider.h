#ifndef C_CONF_PROVIDER_H
#define C_CONF_PROVIDER_H

#include <list>

#include "Common/BrenSessionCommon/CCmUserID.h"
#include "util/h/Function.h"
#include "util/h/RtString.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CConference;
class CRtThread;
class IConference;
class IConferenceSink;

// The process's conferences, one per conference id and user, and the way onto the network
// thread. Creating, finding and destroying conferences happen on the library's main thread
// and take no lock; Switch2NetThread may be called from any thread.
class CConfProvider : public CRtTimerWrapperSink {
public:
    static CConfProvider* Instance();

    int CreateConference(const CRtString& aConfID, const CCmUserID& aUserID,
                         unsigned aSpeedThreshold, const IConferenceSink* aSink,
                         IConference*& aConference);
    void DestoryConference(IConference* aConference);
    // A plain pointer (the list keeps its reference); with aRemove the entry goes and null is
    // returned.
    CConference* GetConference(const CRtString& aConfID, const CCmUserID& aUserID, int aRemove);
    // Posts (aAsync non-zero) or sends the call to the network thread.
    int Switch2NetThread(Function::Functor* aFunctor, int aAsync);
    pthread_t GetNetThreadID() const;

    void OnTimer(CRtTimerWrapper*) override {}

protected:
    friend class CRtSingletonT<CConfProvider>;
    CConfProvider();
    ~CConfProvider() override;

private:
    std::list<CRtAutoPtr<CConference> > m_conferences;
    CRtTimerWrapper m_timer;
    CRtThread* m_pNetID;
};

#endif
