#ifndef CLIENT_CHAT_CCHATDATA_H
#define CLIENT_CHAT_CCHATDATA_H

#include <QDateTime>
#include <QString>

// One chat message as a conversation view keeps it. Ids are the library's unsigned 32-bit
// participant ids, carried unchanged so that ids of 2^31 and above compare equal.
struct CChatData {
    unsigned int personId = 0;
    QString name;
    QString msg;
    int isPub = 0;  // 1 to the whole conference, 0 private
    QDateTime time;
};

#endif
