#ifndef CUPDATE_PRIVILEDGE_H
#define CUPDATE_PRIVILEDGE_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtMessageBlock.h"

// A change of a user's privilege. Wire: the user's node id, the old and the new privilege.
class CUpdatePriviledge {
public:
    CUpdatePriviledge() : m_oldPriviledge(0), m_newPriviledge(0) {}

    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    // Counts the identifier as 16 bytes.
    unsigned int GetLength() const { return 24; }

    unsigned int m_oldPriviledge;
    unsigned int m_newPriviledge;
    CBrenSID m_userNodeId;
};

#endif
