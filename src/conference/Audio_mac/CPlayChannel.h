#ifndef CPLAY_CHANNEL_H
#define CPLAY_CHANNEL_H

#include "Common/BrenSessionCommon/CBrenSID.h"

// One of the three playout slots the server names in each packet it forwards: the engine's
// play channel (-1 until the first packet), the node that last played on it (0 once released)
// and whether its playout runs. Library's main thread.
struct CPlayChannel {
    int m_channelId = -1;
    CBrenSID m_user;
    bool m_playing = false;
};

#endif
