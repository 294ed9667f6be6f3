#ifndef LOCALUSER_H
#define LOCALUSER_H

#include <QtGlobal>

#include "h/SDKInterfaces/interfaces.h"

// The local user's node id as the conference client reports it, asked afresh at every call and
// widened to compare with 64-bit user ids; 0 when there is no conference client.
inline ulong LocalUserId() {
    unsigned int self = 0;
    if (IConfClient* client = ConfComponents().getConfClient()) client->GetSelfID(&self);
    return static_cast<ulong>(self);
}

// A channel id that crossed as an int: widened without its sign, so packed ids with the top bit
// set still name their channel.
inline ulong ChannelFromInt(int channel) {
    return static_cast<ulong>(static_cast<quint32>(channel));
}

#endif  // LOCALUSER_H
