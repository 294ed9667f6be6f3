#include "conference/WebAccess/WACKUpdateInfoHandle.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

int WACKUpdateInfoHandle::Parse(const CRtString& aReply, WACKUpdateInfo& aInfo) {
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) return WA_ERROR_BAD_REPLY;
    int code = ParseReturn(root);
    if (code) {
        ParseErrorMessage(root);
        return code;
    }
    aInfo.updatable = GetText(root, "Updatable");
    aInfo.latestVersion = GetText(root, "LatestVersion");
    aInfo.updateUrl = GetText(root, "updateUrl");
    NoError();
    return 0;
}
