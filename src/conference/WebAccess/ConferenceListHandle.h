#ifndef CONFERENCE_LIST_HANDLE_H
#define CONFERENCE_LIST_HANDLE_H

#include <tinyxml.h>

#include <vector>

#include "conference/WebAccess/WARecords.h"

// Reads the conference-list reply into the user's own and the public conferences. Every
// record is made with new and belongs to the holder of the list from then on.
class ConferenceListHandle {
public:
    // The site's root address (scheme, host, "/"): it completes each attendee join address.
    explicit ConferenceListHandle(const CRtString& aSiteRoot);

    // 0, 4001 (not XML) or the ParseReturn code.
    int Parse(const CRtString& aReply, std::vector<WAConfInfo*>& aOwn,
              std::vector<WAConfInfo*>& aPublic);
    int ParseConferenceList(const TiXmlElement* aList, std::vector<WAConfInfo*>& aConfs);

private:
    CRtString m_siteRoot;
    TiXmlDocument m_doc;
};

#endif
