#include "conference/WebAccess/WAUserInfoHandle.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

int WAUserInfoHandle::Parse(const CRtString& aReply, WAUserInfo& aInfo, int& aCode003) {
    aCode003 = 0;
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) {
        Error(kInvalidReplyText);
        return WA_ERROR_BAD_REPLY;
    }
    const TiXmlElement* response =
        CRtString(root->Value()) == "cas:serviceResponse" ? root : nullptr;
    const TiXmlElement* success =
        response ? response->FirstChildElement("cas:authenticationSuccess") : nullptr;
    if (!success) {
        Error("Authentication failure");
        return WA_ERROR_AUTH;
    }
    const char* code = success->Attribute("code");
    if (code && CRtString(code) == "003") aCode003 = 1;
    aInfo.token = GetText(success, "cas:ticket");
    aInfo.id.siteId = GetDWORD(success, "cas:siteId");
    aInfo.id.userId = GetDWORD(success, "cas:userid");
    aInfo.name.siteName = GetText(success, "cas:siteName");
    aInfo.name.userName = GetText(success, "cas:userName");
    CRtString roles = GetText(success, "cas:roles");
    aInfo.host = roles.find("meeting.role.init.host;") != CRtString::npos ? 1 : 0;
    aInfo.monitor = roles.find("meeting.role.init.monitor;") != CRtString::npos ? 1 : 0;
    if (aInfo.id.siteId == 0 || aInfo.id.userId == 0) return WA_ERROR_AUTH;
    NoError();
    return 0;
}
