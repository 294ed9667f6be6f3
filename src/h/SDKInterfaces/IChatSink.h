#ifndef I_CHAT_SINK_H
#define I_CHAT_SINK_H

// The client program's view of received chat, called on the library's main thread. Texts are
// UTF-16 bytes with their lengths in bytes, valid during the call only.
class IChatSink {
public:
    virtual void OnReceiveData(unsigned int aSenderNodeId, const char* aSender, int aSenderLength,
                               const char* aMessage, int aMessageLength, bool aToAll) = 0;
    virtual void OnReceivePermission(int aPermission) = 0;
    virtual ~IChatSink() {}
};

#endif
