#ifndef MIX_SELECTED_CHANNEL_H
#define MIX_SELECTED_CHANNEL_H

#include "util/h/RtMessageBlock.h"

// A channel chosen by a server-side audio mixer; the mixed-audio PDU reads only the block that
// holds its encoded audio packet, which stays the channel owner's.
struct MIX_SELECTED_CHANNEL {
    MIX_SELECTED_CHANNEL() : m_pPacket(nullptr) {}

    CRtMessageBlock* m_pPacket;
};

#endif
