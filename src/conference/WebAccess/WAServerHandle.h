#ifndef WA_SERVER_HANDLE_H
#define WA_SERVER_HANDLE_H

#include <tinyxml.h>

#include <vector>

#include "conference/WebAccess/WARecords.h"

// Reads the server-list reply: service/servers/server elements, in document order.
class WAServerHandle {
public:
    // aServers is emptied first. 0, or 4001 for a reply that is not XML.
    int Parse(const CRtString& aReply, std::vector<WAServer>& aServers);
    static int ParseServerType(const CRtString& aText);

private:
    TiXmlDocument m_doc;
};

#endif
