#include "conference/WebAccess/JoinConferenceInfoHandle.h"

#include <cstdio>
#include <cstdlib>

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"
#include "util/h/RtDebug.h"

namespace {

CRtString CutPsBlock(const CRtString& aReply) {
    size_t open = aReply.find("<ps>");
    size_t close = aReply.rfind("</ps>");
    if (open == CRtString::npos || close == CRtString::npos) return CRtString();
    if (close > open) return aReply.substr(open, close + 5 - open);
    if (close + 5 == open) return CRtString();
    return aReply.substr(open);
}

const char* const kLoaderKeys[] = {"DownFileVersion", "RootURL",  "ApFileListURL",
                                   "DownFileURL",     "LocalPath", "ContentLanguage"};

}  // namespace

JoinConferenceInfoHandle::JoinConferenceInfoHandle(const CRtString& aDisplayName)
    : m_displayName(aDisplayName) {}

CRtString JoinConferenceInfoHandle::ParameterLine(const CRtString& aName,
                                                  const CRtString& aValue) const {
    if (aName == "$ServiceType") return "$ServiceType=" + aValue;
    if (aName == "Role") return "UserRole=" + aValue;
    if (aName == "ConfId") return "MeetingNo=" + aValue;
    if (aName == "$SessionLoad") {
        if (aValue.find('E') == CRtString::npos) return "$SessionLoad=" + aValue;
        char line[256];
        snprintf(line, sizeof(line), "%s%f", "$SessionLoad=", atof(aValue.c_str()));
        return CRtString(line);
    }
    if (aName == "UserInfoName") return "UserInfoName=" + m_displayName;
    return aName + "=" + aValue;
}

int JoinConferenceInfoHandle::Parse(const CRtString& aReply, CRtString& aDownloadUrl,
                                    CRtString& aLoaderSection, CRtString& aMeetingSection,
                                    CRtString& aPsFragment) {
    aDownloadUrl.clear();
    aLoaderSection.clear();
    aMeetingSection.clear();
    aPsFragment = CutPsBlock(aReply);
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) {
        Error(kInvalidReplyText);
        return WA_ERROR_BAD_REPLY;
    }
    int code = GetDWORD(root, "return");
    if (code) {
        ParseErrorMessage(root);
        if (code == -10) return WA_ERROR_JOIN_REFUSED_10;
        if (code == -18) return WA_ERROR_JOIN_REFUSED_18;
        return WA_ERROR_RETURN;
    }
    aDownloadUrl = GetText(root, "confDownloadUrl");
    aLoaderSection = "[bvkloader]";
    if (const TiXmlElement* loader = root->FirstChildElement("bvkloader")) {
        for (const char* key : kLoaderKeys) {
            CRtString value = GetText(loader, key);
            if (!value.empty()) aLoaderSection += "\n" + CRtString(key) + "=" + value;
        }
    }
    aMeetingSection = "\n\n[Meeting]\n";
    if (const TiXmlElement* message = root->FirstChildElement("message")) {
        const TiXmlElement* ps = message->FirstChildElement("ps");
        const TiXmlElement* first = ps ? ps->FirstChildElement("p") : nullptr;
        for (const TiXmlElement* p = first; p; p = p->NextSiblingElement()) {
            CRtString name = GetText(p, "n");
            if (name.empty()) continue;
            aMeetingSection += ParameterLine(name, GetText(p, "v")) + "\n";
        }
        aMeetingSection += "WebServiceIP=" + GetText(message, "WebServiceIP") + "\n";
    }
    StrReplace(aMeetingSection, "$", "");
    if (aDownloadUrl.empty())
        RT_ERROR_TRACE("CWebCKImp::ParseJoinConference, confDownloadUrl is null. ");
    NoError();
    return 0;
}
