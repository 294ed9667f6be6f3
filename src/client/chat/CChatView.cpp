#include "client/chat/CChatView.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>

#include "h/SDKInterfaces/interfaces.h"

namespace {

constexpr int kOwnHeader = -1;
constexpr int kOtherHeader = 0;
constexpr int kOtherBody = 1;
const char kBubbleColour[] = "#cdd7e2";
const char kImagePart[] = "img";
const char kPartImage[] = ":/images/audio.png";
const char kSendFailed[] = "消息未能发出，请重新发送";
const char kFailureColour[] = "#e80000";

}  // namespace

CChatView::CChatView(QWidget* parent) : QTextEdit(parent) {
    setMinimumHeight(288);
    setReadOnly(true);
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setLeftMargin(12);
    format.setRightMargin(12);
    format.setLineHeight(25, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(format);
    setTextCursor(cursor);
}

CChatView::~CChatView() { qDeleteAll(m_messages); }

void CChatView::setToChatName(QString name) { m_toChatName = name; }

void CChatView::addMsg(CChatData* data) {
    if (m_ownerId == 0) {
        if (IConfClient* client = ConfComponents().getConfClient()) client->GetSelfID(&m_ownerId);
    }
    m_messages.append(data);
    writePersonInfo(*data);
    writeMsgInfo(*data);
}

void CChatView::addSendFailure() {
    append(QString());
    moveCursorToEnd();
    document()->lastBlock().setUserState(kOtherHeader);  // a line of its own, no bubble
    setLeftMargin(5);
    setTextColor(QColor(kFailureColour));
    insertPlainText(QString::fromUtf8(kSendFailed));
}

void CChatView::writePersonInfo(const CChatData& data) {
    append(QString());
    QTextBlock header = document()->lastBlock();
    moveCursorToEnd();
    const bool own = isOwn(data);
    if (own) {
        setRightMargin(5);
        header.setUserState(kOwnHeader);
    } else {
        header.setUserState(kOtherHeader);
        setLeftMargin(5);
    }
    setTextColor(QColor("#101010"));
    const QString time = data.time.toString("hh:mm:ss");
    QString text;
    if (data.isPub == 1) {
        text = QString("%1 %2").arg(data.name, time);
    } else if (own) {
        text = QString::fromUtf8("我(对 %1 说) %2").arg(m_toChatName, time);
    } else {
        text = QString::fromUtf8("(%1对我说) %2").arg(data.name, time);
    }
    insertPlainText(text);
}

void CChatView::writeMsgInfo(const CChatData& data) {
    const QStringList parts = data.msg.split("#$");
    append(QString());
    // The append carries the cursor into the new paragraph only while it stood at the end;
    // putting it there first keeps the margin on the body whatever the user clicked.
    moveCursorToEnd();
    setLeftMargin(20);
    const QTextBlock first = document()->lastBlock();
    moveCursorToEnd();
    setTextColor(QColor(20, 20, 20));
    for (const QString& part : parts) {
        if (part.left(3) == kImagePart) {
            insertImage(kPartImage);
        } else {
            insertPlainText(part);
        }
    }
    moveCursorToEnd();

    const int reserve = isOwn(data) ? ownReserve(first, QTextBlock()) : kOtherBody;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.setUserState(reserve);
    }
}

int CChatView::ownReserve(QTextBlock first, QTextBlock end) const {
    int reserve = kOtherBody;
    for (QTextBlock block = first; block.isValid() && block != end; block = block.next()) {
        // Asking for the block's rectangle lays it out, so that its width is known.
        document()->documentLayout()->blockBoundingRect(block);
        reserve = std::max(reserve, static_cast<int>(block.layout()->maximumWidth() + 5));
    }
    return reserve + 5;
}

void CChatView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // The text wraps anew at every width (a view hidden at first has none to wrap at): the
    // own bubbles reserve what their text now takes.
    for (QTextBlock header = document()->begin(); header.isValid();) {
        QTextBlock end = header.next();
        while (end.isValid() && end.userState() > kOtherHeader) end = end.next();
        if (header.userState() == kOwnHeader && header.next() != end) {
            const int reserve = ownReserve(header.next(), end);
            for (QTextBlock body = header.next(); body != end; body = body.next())
                body.setUserState(reserve);
        }
        header = end;
    }
}

QString CChatView::toString() const {
    QString text;
    for (const CChatData* data : m_messages) {
        text += QString("%1 %2").arg(data->name, data->time.toString("yyyy-MM-dd hh:mm:ss"));
        text += "\n";
        text += data->msg;
        text += "\n";
    }
    return text;
}

void CChatView::moveCursorToEnd() {
    QTextCursor cursor = textCursor();
    cursor.setPosition(document()->lastBlock().position());
    setTextCursor(cursor);
}

void CChatView::setLeftMargin(int margin) {
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(Qt::AlignLeft);
    format.setLeftMargin(margin);
    cursor.setBlockFormat(format);
}

void CChatView::setRightMargin(int margin) {
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(Qt::AlignRight);
    format.setRightMargin(margin);
    cursor.setBlockFormat(format);
}

void CChatView::insertImage(QString path) {
    const QImage image(path);
    document()->addResource(QTextDocument::ImageResource, QUrl(path), image);
    QTextImageFormat format;
    format.setName(path);
    format.setWidth(image.width());
    format.setHeight(image.height());
    QTextCursor cursor = textCursor();
    cursor.insertImage(format);
    setTextCursor(cursor);
}

void CChatView::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor bubble(kBubbleColour);
        const int scroll = verticalScrollBar()->value();
        const int scrollBarWidth = verticalScrollBar()->isVisible() ? 15 : 0;
        int lastHeader = kOtherHeader;
        QRegion region;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const int state = block.userState();
            if (state <= 0) {
                lastHeader = state;
                region = QRegion();
                continue;
            }
            QTextLayout* layout = block.layout();
            const bool own = lastHeader == kOwnHeader;
            if (own) {
                // Slid to the right by what the line leaves free; a wrapped body fills the line
                // and stays where the document put it, or its lines would start off the view.
                const qreal right = width() - 25 - state - scrollBarWidth;
                layout->setPosition(
                    QPointF(std::max(right, document()->documentMargin()), layout->position().y()));
            }
            const QTextBlockFormat format = block.blockFormat();
            const QRect rect(qRound(layout->position().x() + format.leftMargin() - 4),
                             qRound(layout->position().y() - scroll),
                             static_cast<int>(layout->maximumWidth() + 12),
                             static_cast<int>(layout->lineCount() * format.lineHeight()));
            region += rect;
            const QRect bounds = region.boundingRect();
            painter.setPen(Qt::NoPen);
            painter.setBrush(bubble);
            painter.drawRoundedRect(
                QRect(bounds.left() - 2, bounds.top(), bounds.width() + 1, bounds.height() + 1), 5,
                5);
            const int tailX = own ? bounds.right() - 15 : bounds.left() + 8;
            painter.setPen(bubble);
            painter.drawPolygon(
                QPolygon({QPoint(tailX + 3, bounds.top() - 4), QPoint(tailX, bounds.top()),
                          QPoint(tailX + 6, bounds.top())}));
        }
    }
    QTextEdit::paintEvent(event);
}
