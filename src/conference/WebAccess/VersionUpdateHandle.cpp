#include "conference/WebAccess/VersionUpdateHandle.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

int VersionUpdateHandle::Parse(const CRtString& aReply, CRtString& aUpdateUrl) {
    aUpdateUrl.clear();
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) return WA_ERROR_BAD_REPLY;
    int code = ParseReturn(root);
    if (code) {
        ParseErrorMessage(root);
        return code;
    }
    aUpdateUrl = GetText(root, "updateUrl");
    NoError();
    return 0;
}
