#include "conference/WebAccess/ConferenceInfoHandle.h"

#include "conference/WebAccess/WAConfStatus.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"
#include "util/h/RtDebug.h"

int ConferenceInfoHandle::Parse(const CRtString& aReply, WAConfInfo* aInfo) {
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) {
        Error(kInvalidReplyText);
        return WA_ERROR_BAD_REPLY;
    }
    int code = ParseReturn(root);
    if (code) {
        ParseErrorMessage(root);
        return code;
    }
    const TiXmlElement* message = root->FirstChildElement("message");
    if (!message) return WA_ERROR_BAD_REPLY;
    if (!aInfo) {
        RT_WARNING_TRACE_THIS("CWebCKImp::ParseOneConferenceList, confinfo is null.");
        return 0;
    }
    aInfo->confId = GetText(message, "confId");
    aInfo->name = GetText(message, "subject");
    aInfo->password = GetText(message, "password");
    aInfo->hostName = GetText(message, "hostName");
    ParseTime(GetText(message, "startTime"), aInfo->startTime);
    ParseTime(GetText(message, "endTime"), aInfo->endTime);
    aInfo->status = MapConferenceStatus(GetDWORD(message, "status"));
    aInfo->attendeeAmount = GetDWORD(message, "attendeeAmount");
    aInfo->confType = GetDWORD(message, "confType");
    aInfo->needLogin = GetBOOL(message, "needLogin");
    NoError();
    return 0;
}
