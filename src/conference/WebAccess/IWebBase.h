#ifndef IWEB_BASE_H
#define IWEB_BASE_H

#include "conference/WebAccess/IWebBaseSink.h"
#include "conference/WebAccess/WebAccessTypes.h"

// The site-level web-service client: site information, login, account and update requests.
class IWebBase {
public:
    // The process-wide client; it also brings up the HTTP client.
    static IWebBase* Instance();

    virtual void setURL(const CRtString& aUrl) = 0;
    virtual void setSite(const CRtString& aSite) = 0;
    virtual int Initialize(IWebBaseSink* aSink) = 0;
    virtual int GetSiteInfo(WASiteInfo& aInfo, const CRtString& aSiteUrl,
                            const CRtString& aClientVersion, RT_CK_LANGUAGE aLanguage, int aBox,
                            bool aAsync) = 0;
    virtual int Login(WAUserInfo& aInfo, const CRtString& aUserName,
                      const CRtString& aPassword) = 0;
    virtual int LoginEx(const CRtString& aUserName, const CRtString& aPassword,
                        LogInType aType) = 0;
    virtual int IsLogined() = 0;
    virtual int LogOff() = 0;
    virtual int ChangePassword(const CRtString& aOldPassword, const CRtString& aNewPassword) = 0;
    virtual int GetServiceList() = 0;
    virtual int GetServerList(unsigned int aType) = 0;
    virtual int GetVersionUpdate(const CRtString& aProduct, RT_CK_OS aOs,
                                 RT_CK_LANGUAGE aLanguage) = 0;
    virtual int GetFileFromUrl(const CRtString& aUrl, const CRtString& aPath,
                               const CRtString& aName) = 0;
    virtual int GetCKUpdateInfo(const CRtString& aSiteUrl, const CRtString& aClientVersion) = 0;
    virtual int GetTerminalUpdateInfo() = 0;
    virtual int GetLoginUserRole() = 0;
    virtual int GetLoginUserMonitor() = 0;
    virtual ~IWebBase() {}
};

#endif
