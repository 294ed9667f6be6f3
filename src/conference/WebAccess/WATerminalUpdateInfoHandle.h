#ifndef WA_TERMINAL_UPDATE_INFO_HANDLE_H
#define WA_TERMINAL_UPDATE_INFO_HANDLE_H

#include <tinyxml.h>

#include "conference/WebAccess/WARecords.h"

// Reads the terminal-update reply. A reply that is not XML leaves the last error as it was.
class WATerminalUpdateInfoHandle {
public:
    // 0, 4001 or the ParseReturn code.
    int Parse(const CRtString& aReply, WATerminalUpdateInfo& aInfo);

private:
    TiXmlDocument m_doc;
};

#endif
