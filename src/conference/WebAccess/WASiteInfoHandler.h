#ifndef WA_SITE_INFO_HANDLER_H
#define WA_SITE_INFO_HANDLER_H

#include <tinyxml.h>

#include "conference/WebAccess/WARecords.h"

// Reads the site-information reply. The four references are fields of the web-service client
// that the site record has no place for. One reply per handler, on the reply's thread.
class WASiteInfoHandler {
public:
    WASiteInfoHandler(CRtString& aSmsUrl, CRtString& aFixMeetingCreateUrl,
                      CRtString& aRepeatMeetingCreateUrl, int& aCanJoinBefore);

    // 0, 4001 (not XML, last error "Invaild Response XML") or the ParseReturn code.
    int Parse(const CRtString& aReply, WASiteInfo& aInfo, WAServer& aLoginServer,
              WAServer& aEntryServer);

private:
    CRtString& m_smsUrl;
    CRtString& m_fixMeetingCreateUrl;
    CRtString& m_repeatMeetingCreateUrl;
    int& m_canJoinBefore;
    TiXmlDocument m_doc;
};

#endif
