#ifndef VERSION_UPDATE_HANDLE_H
#define VERSION_UPDATE_HANDLE_H

#include <tinyxml.h>

#include "util/h/RtString.h"

// Reads the version-update reply. A reply that is not XML leaves the last error as it was.
class VersionUpdateHandle {
public:
    // aUpdateUrl is emptied first. 0, 4001 or the ParseReturn code.
    int Parse(const CRtString& aReply, CRtString& aUpdateUrl);

private:
    TiXmlDocument m_doc;
};

#endif
