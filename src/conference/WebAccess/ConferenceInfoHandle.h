#ifndef CONFERENCE_INFO_HANDLE_H
#define CONFERENCE_INFO_HANDLE_H

#include <tinyxml.h>

#include "conference/WebAccess/WARecords.h"

// Reads one conference's information from the "message" element of the reply.
class ConferenceInfoHandle {
public:
    // 0; 4001 not XML or without "message" (then the record is untouched); the ParseReturn
    // code. A null record only gets a warning.
    int Parse(const CRtString& aReply, WAConfInfo* aInfo);

private:
    TiXmlDocument m_doc;
};

#endif
