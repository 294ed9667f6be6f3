#ifndef CLIENT_ROSTER_TAGROSTERVIDEO_H
#define CLIENT_ROSTER_TAGROSTERVIDEO_H

// One video channel of a participant, as the roster model keeps it.
struct tagRosterVideo {
    bool bOpen = false;
    unsigned long dwChannelID = 0;
};

#endif
