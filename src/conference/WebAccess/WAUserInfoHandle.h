#ifndef WA_USER_INFO_HANDLE_H
#define WA_USER_INFO_HANDLE_H

#include <tinyxml.h>

#include "conference/WebAccess/WARecords.h"

// Reads the CAS login reply. One reply per handler, on the reply's thread.
class WAUserInfoHandle {
public:
    // 0; 4001 not XML; 4002 refused or without site id or user id. aCode003 becomes 1 when the
    // success element's "code" attribute is "003".
    int Parse(const CRtString& aReply, WAUserInfo& aInfo, int& aCode003);

private:
    TiXmlDocument m_doc;
};

#endif
