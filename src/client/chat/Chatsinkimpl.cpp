/*
 * Forwards a received chat message to the chat window and returns 0 either way; while no window is
 * set the message is dropped.
 */
#include "client/chat/Chatsinkimpl.h"

#include "client/chat/ChatDlg.h"

int Chatsinkimpl::OnReceiveData(unsigned int personId, const char* name, int nameLen,
                                const char* msg, int msgLen, bool isPub) {
    if (m_chatDlg) m_chatDlg->OnReceiveData(personId, name, nameLen, msg, msgLen, isPub);
    return 0;
}

void Chatsinkimpl::OnReceivePermission(int) {}

void Chatsinkimpl::setChatDlg(ChatDlg* dlg) { m_chatDlg = dlg; }
