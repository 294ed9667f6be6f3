#ifndef TAG_CHAT_USER_INFO_H
#define TAG_CHAT_USER_INFO_H

#include "Common/BrenSessionCommon/CBrenSID.h"

// One participant of the chat session.
struct tagChatUserInfo {
    tagChatUserInfo() : m_nodeId(0) {}

    unsigned int m_nodeId;  // the packed identifier with its index byte cleared
    CBrenSID m_userId;      // the participant's identifier in the session
};

#endif
