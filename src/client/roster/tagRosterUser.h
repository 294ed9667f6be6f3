#ifndef CLIENT_ROSTER_TAGROSTERUSER_H
#define CLIENT_ROSTER_TAGROSTERUSER_H

#include <QByteArray>
#include <memory>
#include <vector>

#include "client/roster/tagRosterVideo.h"

// One participant as the roster model keeps it; owns its video channels.
struct tagRosterUser {
    QByteArray strUserName;  // UTF-8
    unsigned long dwUserID = 0;
    unsigned long dwUserRole = 0;
    int nAudioState = 0;  // 0 no device, 1 device present and not open, 2 device open
    std::vector<std::unique_ptr<tagRosterVideo>> videos;
};

#endif
