#ifndef CSESS_ROSTER_INFO_H
#define CSESS_ROSTER_INFO_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// One participant of a session: its node id, its conference status and a text that every
// entry the system builds leaves empty.
class CSessRosterInfo {
public:
    CSessRosterInfo() : m_status(0) {}
    CSessRosterInfo(const CBrenSID& aUserId, unsigned int aStatus, const CRtString& aText)
        : m_userId(aUserId), m_status(aStatus), m_text(aText) {}

    const CBrenSID& GetUserId() const { return m_userId; }
    unsigned int GetStatus() const { return m_status; }
    const CRtString& GetText() const { return m_text; }

    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    // Counts the identifier as 16 bytes.
    unsigned int GetLength() const { return static_cast<unsigned int>(22 + m_text.length()); }

private:
    CBrenSID m_userId;
    unsigned int m_status;
    CRtString m_text;
};

#endif
