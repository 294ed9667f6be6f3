#ifndef JOIN_CONFERENCE_INFO_HANDLE_H
#define JOIN_CONFERENCE_INFO_HANDLE_H

#include <tinyxml.h>

#include "util/h/RtString.h"

// Reads the join and the start reply into the download address, the "[bvkloader]" section,
// the "[Meeting]" section of join parameters and the raw "<ps>" block. One reply per handler.
class JoinConferenceInfoHandle {
public:
    // The name written as "UserInfoName=", whatever the reply says.
    explicit JoinConferenceInfoHandle(const CRtString& aDisplayName);

    // 0; 4001 not XML; 4017 for return -10, 4021 for -18, 4005 for any other non-zero or a
    // missing return. The ps block is cut from the raw text first, so it is there even then.
    int Parse(const CRtString& aReply, CRtString& aDownloadUrl, CRtString& aLoaderSection,
              CRtString& aMeetingSection, CRtString& aPsFragment);

private:
    CRtString ParameterLine(const CRtString& aName, const CRtString& aValue) const;

    CRtString m_displayName;
    TiXmlDocument m_doc;
};

#endif
