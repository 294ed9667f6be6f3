#ifndef TAG_AS_USER_INFO_H
#define TAG_AS_USER_INFO_H

#include "Common/BrenSessionCommon/CBrenSID.h"

// One participant of the sharing session: its node key (the identifier with the index byte
// cleared) and its full session identifier.
struct tagAsUserInfo {
    unsigned int m_nodeKey = 0;
    CBrenSID m_userId;
};

#endif
