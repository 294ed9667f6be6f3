#ifndef CLIENT_CHAT_CHATDLG_H
#define CLIENT_CHAT_CHATDLG_H

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "client/chat/ChatUserItem.h"
#include "client/chat/Ui_ChatDlg.h"

class CChatView;
class CTextEdit;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

// The chat window: one conversation per recipient, the whole conference ("所有人") at index 0
// and then every other participant, chosen in the combo box; an input box that sends on
// Return; and a count of messages that arrived while it was not the active window.
// m_users, the combo box's items and m_chatViews always have the same length and order.
// Lives on the GUI thread, except OnReceiveData, which the chat sink calls on the library's
// main thread: it touches no widget and only queues the converted message to the GUI thread.
class ChatDlg : public QWidget {
    Q_OBJECT
public:
    explicit ChatDlg(QWidget* parent = nullptr);
    ~ChatDlg() override;

    // Library thread.
    void OnReceiveData(unsigned int personId, const char* name, int nameLen, const char* msg,
                       int msgLen, bool isPub);

    void cleanUp();
    unsigned int getOwnerId();
    void setComboStyle();
    // Writes the conversation shown to path, replacing the file; nothing when it cannot.
    void saveConversationTo(const QString& path);

    // For the panels' tests and screenshots.
    const QList<ChatUserItem>& users() const { return m_users; }
    const QList<CChatView*>& chatViews() const { return m_chatViews; }
    CTextEdit* textEdit() const { return m_textEdit; }
    const Ui_ChatDlg& form() const { return *ui; }
    int unreadCount() const { return m_unreadCount; }

signals:
    void sigAddChatMsg(unsigned int personId, QString name, QString msg, bool isPub);
    void sgl_showUnreadMsg(int count);

public slots:
    void OnAddUser(unsigned long userId, QString username, unsigned long role);
    void OnModifyUser(unsigned long userId, QString username, unsigned long role);
    void OnRemoveUser(unsigned long userId, QString username, unsigned long role);
    void on_doubleClickShowDlg(unsigned long userId);
    void on_sendMsgBtn_clicked();
    void on_userComList_currentIndexChanged(int index);
    void on_saveAsBtn_clicked();
    void sltOnAddChatMsg(unsigned int personId, QString name, QString msg, bool isPub);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static const char kEveryone[];

    QString elidedName(const QString& name) const;
    int indexOfUser(unsigned long userId) const;
    void resetUnread();

    std::unique_ptr<Ui_ChatDlg> ui;
    QList<ChatUserItem> m_users;
    QList<CChatView*> m_chatViews;  // children of the window
    CTextEdit* m_textEdit = nullptr;
    QVBoxLayout* m_viewLayout = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_toolLayout = nullptr;
    int m_unreadCount = 0;
    unsigned int m_ownerId = 0;
};

#endif
