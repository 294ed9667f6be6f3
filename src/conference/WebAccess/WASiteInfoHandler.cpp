#include "conference/WebAccess/WASiteInfoHandler.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

WASiteInfoHandler::WASiteInfoHandler(CRtString& aSmsUrl, CRtString& aFixMeetingCreateUrl,
                                     CRtString& aRepeatMeetingCreateUrl, int& aCanJoinBefore)
    : m_smsUrl(aSmsUrl),
      m_fixMeetingCreateUrl(aFixMeetingCreateUrl),
      m_repeatMeetingCreateUrl(aRepeatMeetingCreateUrl),
      m_canJoinBefore(aCanJoinBefore) {}

int WASiteInfoHandler::Parse(const CRtString& aReply, WASiteInfo& aInfo, WAServer& aLoginServer,
                             WAServer& aEntryServer) {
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
    aInfo.siteName = GetText(root, "siteName");
    if (aInfo.siteName.empty()) aInfo.siteName = "box";
    aInfo.siteLogo = GetText(root, "siteLogo");
    aInfo.CKName = GetText(root, "CKName");
    aInfo.CKLogo = GetText(root, "CKLogo");
    if (const TiXmlElement* urls = root->FirstChildElement("URLList")) {
        aLoginServer.type = WA_SERVER_TYPE_LOGIN;
        aLoginServer.address = GetText(urls, "CASURL");
        aEntryServer.type = WA_SERVER_TYPE_ENTRY;
        aEntryServer.address = GetText(urls, "entryURL");
        if (aLoginServer.address.empty()) aLoginServer.address = aEntryServer.address;
    }
    aInfo.singleServer = GetBOOL(root, "SingleServer");
    aInfo.extendData = GetText(root, "extendData");
    aInfo.topServerName = GetText(root, "TopServerName");
    if (const TiXmlElement* version = root->FirstChildElement("ClientVersion")) {
        aInfo.updatable = GetDWORD(version, "Updatable");
        aInfo.updateUrl = GetText(version, "updateUrl");
        aInfo.latestVersion = GetText(version, "LatestVersion");
    }
    m_smsUrl = GetText(root, "smsUrl");
    m_fixMeetingCreateUrl = GetText(root, "fixMeetingCreateUrl");
    m_repeatMeetingCreateUrl = GetText(root, "repeatMeetingCreateUrl");
    m_canJoinBefore = GetBOOL(root, "canJoinBefore");
    aInfo.fileTransportSizeLimit = GetDWORD(root, "fileTransportSizeLimit");
    aInfo.fileTransportRate = GetDWORD(root, "fileTransportRate");
    aInfo.siteId = GetDWORD(root, "siteId");
    NoError();
    return 0;
}
