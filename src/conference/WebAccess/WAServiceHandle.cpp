#include "conference/WebAccess/WAServiceHandle.h"

#include <cstdio>

#include "conference/WebAccess/WebCharset.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"
#include "h/httpcli/IHttpClient.h"

WAServiceHandle::WAServiceHandle(const CRtString& aPassword, const WAUserInfo& aUser)
    : m_password(aPassword), m_user(aUser) {}

int WAServiceHandle::Parse(const CRtString& aReply, unsigned char*& aBuffer,
                           unsigned int& aLength, const CRtString& aKey,
                           std::vector<WAService>& aServices) {
    CRtString password = IHttpClient::Instance()->URLEncode(
        AES256Field(m_password, aBuffer, aLength, aKey, true));
    aServices.clear();
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) {
        Error(kInvalidReplyText);
        return WA_ERROR_BAD_REPLY;
    }
    if (const TiXmlElement* services = root->FirstChildElement("services")) {
        for (const TiXmlElement* service = services->FirstChildElement("service"); service;
             service = service->NextSiblingElement("service")) {
            WAService record;
            int clientAp = GetBOOL(service, "isClientAp");
            record.kind = clientAp == 1 ? 2 : 1;
            record.serviceId = GetText(service, "serviceId");
            record.serviceName = GetText(service, "serviceName");
            record.displayName = GetText(service, "displayName");
            record.description = GetText(service, "description");
            if (record.displayName.empty()) record.displayName = record.serviceName;
            record.logo = GetText(service, "serviceLogo");
            CRtString url = GetText(service, "serviceURL");
            if (clientAp == 1 || GetBOOL(service, "defaultService") == 1) {
                record.address = url;
            } else {
                char text[2048];
                snprintf(text, sizeof(text),
                         "%scas/login?site=%s&proxyUserName=%s&proxyPassword=%s&service=%s?site=%s"
                         "&client=ck",
                         m_loginBase.address.c_str(), m_user.name.siteName.c_str(),
                         m_user.name.userName.c_str(), password.c_str(), url.c_str(),
                         m_user.name.siteName.c_str());
                record.address = UTF82Ascii(CRtString(text));
            }
            aServices.push_back(record);
        }
    }
    NoError();
    return 0;
}
