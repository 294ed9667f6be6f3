#ifndef I_CHAT_H
#define I_CHAT_H

// The chat as the client program drives it. Texts are UTF-16 bytes with their lengths in
// bytes. The client program calls through the table, so the order of the operations is part
// of the contract.
class IChat {
public:
    virtual int SendData(unsigned int aUserId, const char* aSender, int aSenderLength,
                         const char* aMessage, int aMessageLength, bool aToAll) = 0;
    virtual void SendChatPermission(int aPermission) = 0;
    virtual ~IChat() {}
};

#endif
