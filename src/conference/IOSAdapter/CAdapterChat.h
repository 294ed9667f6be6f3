#ifndef CADAPTER_CHAT_H
#define CADAPTER_CHAT_H

#include "conference/IOSAdapter/CAdapterBase.h"
#include "h/SDKInterfaces/interfaces.h"

class CRtMessageBlock;
class CRtThread;

// The chat as the client program reaches it. Any thread may call; sending and the permission
// run on the library's main thread, posted from elsewhere with copies of the caller's bytes.
class CAdapterChat final : public IChat {
public:
    // Both borrowed; aChat may be null (a missing component).
    CAdapterChat(CRtThread* aMainThread, IChat* aChat);
    ~CAdapterChat() override;

    // A null buffer with a non-zero length, or a negative length, is refused with
    // RT_ERROR_INVALID_ARG and nothing is posted; a zero length passes as zero.
    int SendData(unsigned int aUserId, const char* aName, int aNameLength, const char* aText,
                 int aTextLength, bool aToAll) override;
    void SendChatPermission(int aPermission) override;

    // The posted message, on the main thread.
    int SendData_Sync(unsigned int aUserId, CRtMessageBlock* aName, CRtMessageBlock* aText,
                      bool aToAll);

private:
    CAdapterBase m_switch;
    IChat* m_pChat;

    CAdapterChat(const CAdapterChat&) = delete;
    CAdapterChat& operator=(const CAdapterChat&) = delete;
};

#endif
