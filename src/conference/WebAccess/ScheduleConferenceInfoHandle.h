#ifndef SCHEDULE_CONFERENCE_INFO_HANDLE_H
#define SCHEDULE_CONFERENCE_INFO_HANDLE_H

#include <tinyxml.h>

#include "util/h/RtString.h"

// Reads the scheduling reply. A reply that is not XML leaves the last error as it was.
class ScheduleConferenceInfoHandle {
public:
    // 0; 4001 not XML; the site's refusals -3 to -17 mapped, any other value 4005. On 0 the
    // texts come from "message" (left as they were without it).
    int Parse(const CRtString& aReply, CRtString& aConfId, CRtString& aJoinUrl);
    static int MapScheduleReturn(int aReturn);

private:
    TiXmlDocument m_doc;
};

#endif
