#ifndef CHANGE_PASSWORD_HANDLE_H
#define CHANGE_PASSWORD_HANDLE_H

#include <tinyxml.h>

#include "util/h/RtString.h"

// Reads the password-change reply: 0, 4001 not XML, 4002 a non-zero (or missing) "err".
class ChangePasswordHandle {
public:
    int Parse(const CRtString& aReply);

private:
    TiXmlDocument m_doc;
};

#endif
