#include "conference/WebAccess/ConferenceListHandle.h"

#include <new>

#include "conference/WebAccess/WAConfStatus.h"
#include "conference/WebAccess/WebCharset.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"
#include "util/h/RtDebug.h"

ConferenceListHandle::ConferenceListHandle(const CRtString& aSiteRoot) : m_siteRoot(aSiteRoot) {}

int ConferenceListHandle::Parse(const CRtString& aReply, std::vector<WAConfInfo*>& aOwn,
                                std::vector<WAConfInfo*>& aPublic) {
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
    ParseConferenceList(root->FirstChildElement("myConfs"), aOwn);
    ParseConferenceList(root->FirstChildElement("publicConfs"), aPublic);
    NoError();
    return 0;
}

int ConferenceListHandle::ParseConferenceList(const TiXmlElement* aList,
                                              std::vector<WAConfInfo*>& aConfs) {
    const TiXmlElement* first = aList ? aList->FirstChildElement("conference") : nullptr;
    for (const TiXmlElement* conf = first; conf; conf = conf->NextSiblingElement()) {
        WAConfInfo* info = new (std::nothrow) WAConfInfo();
        if (!info) {
            RT_WARNING_TRACE_THIS("CWebCKImp::ParseOneConferenceList, confinfo is null.");
            break;
        }
        info->confId = GetText(conf, "id");
        info->name = GetText(conf, "name");
        info->password = GetText(conf, "confPassword");
        info->hostName = GetText(conf, "hostName");
        info->creatorName = GetText(conf, "creatorName");
        CRtString root = m_siteRoot;
        if (!root.empty() && root.back() == '/') root.pop_back();
        info->attendeeJoinUrl = Ascii2Unicode(root + GetText(conf, "attendeeJoinUrl"));
        ParseTime(GetText(conf, "startTime"), info->startTime);
        ParseTime(GetText(conf, "realityStartTime"), info->realityStartTime);
        info->status = MapConferenceStatus(GetDWORD(conf, "status"));
        info->serviceType = GetDWORD(conf, "serviceType");
        info->confType = GetDWORD(conf, "confType");
        info->duration = GetDWORD(conf, "duration");
        aConfs.push_back(info);
    }
    NoError();
    return 0;
}
