#include "conference/WebAccess/ChangePasswordHandle.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

int ChangePasswordHandle::Parse(const CRtString& aReply) {
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) {
        Error(kInvalidReplyText);
        return WA_ERROR_BAD_REPLY;
    }
    if (GetDWORD(root, "err") != 0) {
        Error("Authentication failure");
        return WA_ERROR_AUTH;
    }
    NoError();
    return 0;
}
