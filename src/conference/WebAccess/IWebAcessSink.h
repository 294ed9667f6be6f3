#ifndef IWEB_ACESS_SINK_H
#define IWEB_ACESS_SINK_H

#include <vector>

#include "conference/WebAccess/WARecords.h"

// The conference web-service client's results. Join and start come on the caller's thread
// before the request returns; the list and scheduling replies on the site client's worker.
class IWebAcessSink {
public:
    // The raw join or start reply, zero-terminated, before it is parsed.
    virtual void OnSetXMLString(char* aText, int aLength) = 0;
    virtual void OnRequest() = 0;
    virtual void OnWriteFile() = 0;
    virtual void OnConfState() = 0;
    virtual void OnJoinConference(int aResult, unsigned int aRequest, CRtString& aDownloadUrl,
                                  CRtString& aLoaderSection, CRtString& aIniText,
                                  CRtString& aPsFragment) = 0;
    // The sink takes the records of both lists over.
    virtual void OnGetConferenceList(int aResult, unsigned int aRequest,
                                     const std::vector<WAConfInfo*>& aOwn,
                                     const std::vector<WAConfInfo*>& aPublic,
                                     const CRtString& aSiteName) = 0;
    virtual void OnStartConference(int aResult, unsigned int aRequest, CRtString& aDownloadUrl,
                                   CRtString& aLoaderSection, CRtString& aIniText,
                                   CRtString& aPsFragment) = 0;
    virtual void OnScheduleConference(int aResult, unsigned int aRequest, const CRtString& aConfId,
                                      const CRtString& aJoinUrl) = 0;
    virtual int Web_GetLoginUserRole() = 0;
    virtual int Web_GetLoginUserMonitor() = 0;

    // Frees its own storage only, not the records it points to.
    std::vector<WAConfInfo*> m_confList;

protected:
    virtual ~IWebAcessSink() {}
};

#endif
