#ifndef CLIENT_CHAT_CHATUSERITEM_H
#define CLIENT_CHAT_CHATUSERITEM_H

#include <QString>

// One recipient of the chat window: the whole conference (id 0) or one participant.
struct ChatUserItem {
    unsigned long userId = 0;
    QString username;
    unsigned long role = 0;
};

#endif
