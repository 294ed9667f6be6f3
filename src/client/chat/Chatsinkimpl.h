#ifndef CLIENT_CHAT_CHATSINKIMPL_H
#define CLIENT_CHAT_CHATSINKIMPL_H

#include "h/SDKInterfaces/interfaces.h"

class ChatDlg;

// The client's chat sink: hands every received message to the chat window, which converts
// it and queues it to the GUI thread. Called on the library's main thread; the window is set
// once, before the sink is registered, and outlives the registration.
class Chatsinkimpl : public IChatSink {
public:
    Chatsinkimpl() = default;

    int OnReceiveData(unsigned int personId, const char* name, int nameLen, const char* msg,
                      int msgLen, bool isPub) override;
    void OnReceivePermission(int permission) override;
    void setChatDlg(ChatDlg* dlg);

private:
    ChatDlg* m_chatDlg = nullptr;  // not owned
};

#endif
