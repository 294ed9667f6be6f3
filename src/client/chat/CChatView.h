#ifndef CLIENT_CHAT_CCHATVIEW_H
#define CLIENT_CHAT_CCHATVIEW_H

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextEdit>

#include "client/chat/CChatData.h"

// One conversation of the chat window: a read-only rich-text box that writes each message as
// a header and a body paragraph and paints a bubble behind every body, on the right for the
// local user's own messages. Each paragraph's user state tells the painting what it is: -1
// an own header, 0 another's header, 1 another's body, above 1 an own body whose value is the
// width reserved for its bubble.
// Lives on the GUI thread.
class CChatView : public QTextEdit {
    Q_OBJECT
public:
    explicit CChatView(QWidget* parent);
    ~CChatView() override;

    void setToChatName(QString name);
    const QString& toChatName() const { return m_toChatName; }
    void addMsg(CChatData* data);  // takes ownership
    // A line saying that the message just written could not be sent.
    void addSendFailure();
    QString toString() const;
    void moveCursorToEnd();
    void setLeftMargin(int margin);
    void setRightMargin(int margin);
    void insertImage(QString path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void writePersonInfo(const CChatData& data);
    void writeMsgInfo(const CChatData& data);
    // The width an own message's body paragraphs, from first up to end, reserve for the bubble.
    int ownReserve(QTextBlock first, QTextBlock end) const;
    bool isOwn(const CChatData& data) const { return data.personId == m_ownerId; }

    QList<CChatData*> m_messages;  // owned
    unsigned int m_ownerId = 0;
    QString m_toChatName;
};

#endif
