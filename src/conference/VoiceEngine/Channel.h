#ifndef VOE_CHANNEL_H
#define VOE_CHANNEL_H

#include "conference/VoiceEngine/PlayChannel.h"
#include "conference/VoiceEngine/SendChannel.h"

namespace voe {

class EngineTrace;

// One engine channel: a send side, used while it is the sending channel, and a receive side,
// mixed into the playout while it plays. The flags belong to the engine's lock.
class Channel {
public:
    Channel(int id, EngineTrace& trace) : send(id), play(id, trace) {}

    SendChannel send;
    PlayChannel play;
    bool playing = false;
};

}  // namespace voe

#endif
