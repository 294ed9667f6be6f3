#ifndef WA_CK_UPDATE_INFO_HANDLE_H
#define WA_CK_UPDATE_INFO_HANDLE_H

#include <tinyxml.h>

#include "conference/WebAccess/WARecords.h"

// Reads the client-update reply. A reply that is not XML leaves the last error as it was.
class WACKUpdateInfoHandle {
public:
    // 0, 4001 or the ParseReturn code.
    int Parse(const CRtString& aReply, WACKUpdateInfo& aInfo);

private:
    TiXmlDocument m_doc;
};

#endif
