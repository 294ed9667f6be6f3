#include "conference/WebAccess/WATerminalUpdateInfoHandle.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

int WATerminalUpdateInfoHandle::Parse(const CRtString& aReply, WATerminalUpdateInfo& aInfo) {
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) return WA_ERROR_BAD_REPLY;
    int code = ParseReturn(root);
    if (code) {
        ParseErrorMessage(root);
        return code;
    }
    aInfo.latestVersion = GetText(root, "LatestVersion");
    aInfo.updateUrl = GetText(root, "updateUrl");
    NoError();
    return 0;
}
