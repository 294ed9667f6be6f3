#include "client/chat/ChatDlg.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTextStream>
#include <QVBoxLayout>

#include "client/chat/CChatData.h"
#include "client/chat/CChatView.h"
#include "client/chat/CTextEdit.h"
#include "client/login/CAppConfig.h"
#include "client/login/CUtil.h"
#include "h/SDKInterfaces/interfaces.h"

const char ChatDlg::kEveryone[] = "所有人";

namespace {

const char kSendButtonStyle[] =
    "QPushButton{background-color:#50a1ff;color:white;border-radius:5px;border:0px;}"
    "QPushButton:hover{background-color:#4490f7;}"
    "QPushButton:pressed{background-color:#50a1ff;border-style:inset;}";

const char kInputStyle[] =
    "QTextEdit{border:none;font-size:14pt;color:rgb(43,43,43);background-color:#f6f6f6;}"
    "QScrollBar:vertical{width:8px;background:rgba(0,0,0,10%);margin:0px;border:none;}"
    "QScrollBar::handle:vertical{width:8px;border-radius:4px;min-height:20px;"
    "background:rgba(0,0,0,25%);}"
    "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,50%);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}";

// The recipient is written dark, as the messages are, also in the open list over the client's
// light blue that marks the entry under the pointer.
const char kComboStyle[] =
    "QComboBox{border:1px solid #cdd7e2;border-radius:3px;width:100px;height:25px;"
    "font-size:14pt;color:#2b2b2b;min-width:60px;min-height:25px;}"
    "QComboBox QAbstractItemView{color:#2b2b2b;selection-background-color:#50a1ff;}"
    "QComboBox::drop-down{background-color:#f6f6f6;subcontrol-origin:padding;"
    "subcontrol-position:bottom right;min-width:30px;border:none;}"
    "QComboBox::down-arrow{image:url(:/src/skin/chat/drop-down.png);}"
    "QComboBox QAbstractItemView::item{min-width:100px;min-height:20px;}";

// A message's text goes out as one string of the chat PDU, whose length field takes at most
// 0x7FFE bytes: 16,383 UTF-16 units.
const int kMaxMessageUnits = 0x7FFE / 2;
// What a send without the chat component counts as.
const int kNoChat = -1;

// UTF-16 little endian and two zero bytes, which the library expects after each buffer and
// does not count.
QByteArray ToLibraryText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    bytes.append('\0');
    bytes.append('\0');
    return bytes;
}

QString FromLibraryText(const char* bytes, int length) {
    if (!bytes) return QString();
    return CUtil::UnicodeToString(reinterpret_cast<const unsigned char*>(bytes), length);
}

unsigned int SelfId() {
    unsigned int selfId = 0;
    if (IConfClient* client = ConfComponents().getConfClient()) client->GetSelfID(&selfId);
    return selfId;
}

}  // namespace

ChatDlg::ChatDlg(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui_ChatDlg>()) {
    ui->setupUi(this);
    // The form's slots by their object names, made here so that the window's other slots
    // whose names begin alike are not looked up as form slots.
    connect(ui->sendMsgBtn, &QPushButton::clicked, this, &ChatDlg::on_sendMsgBtn_clicked);
    connect(ui->saveAsBtn, &QPushButton::clicked, this, &ChatDlg::on_saveAsBtn_clicked);
    connect(ui->userComList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChatDlg::on_userComList_currentIndexChanged);
    ui->saveAsBtn->setToolTip(QString::fromUtf8("聊天另存为.."));

    m_textEdit = new CTextEdit(this);
    m_textEdit->setMaxLength(kMaxMessageUnits);
    connect(m_textEdit, &CTextEdit::sgl_sendMsg, this, &ChatDlg::on_sendMsgBtn_clicked);
    m_textEdit->setFocus();
    m_textEdit->setFrameShape(QFrame::NoFrame);
    QFont inputFont = m_textEdit->font();
    inputFont.setPointSize(14);
    m_textEdit->setFont(inputFont);
    m_textEdit->setStyleSheet(kInputStyle);
    ui->sendMsgBtn->setStyleSheet(kSendButtonStyle);

    auto* everyone = new CChatView(this);
    everyone->setToChatName(QString::fromUtf8(kEveryone));
    m_chatViews.insert(0, everyone);
    setComboStyle();
    m_users.insert(0, ChatUserItem{0, QString::fromUtf8(kEveryone), 0});
    ui->userComList->insertItem(0, QString::fromUtf8(kEveryone));
    ui->userComList->setCurrentIndex(0);

    m_viewLayout = new QVBoxLayout();
    m_viewLayout->addWidget(everyone);
    m_toolLayout = new QHBoxLayout();
    m_toolLayout->setContentsMargins(20, 6, 0, 10);
    m_toolLayout->setSpacing(16);
    m_toolLayout->addWidget(ui->userComList);
    m_toolLayout->addWidget(ui->saveAsBtn);
    m_toolLayout->addStretch(1);
    auto* sendLayout = new QHBoxLayout();
    sendLayout->setContentsMargins(0, 4, 20, 0);
    sendLayout->addStretch(1);
    sendLayout->addWidget(ui->sendMsgBtn);
    m_mainLayout = new QVBoxLayout();
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 8);
    m_mainLayout->addLayout(m_viewLayout);
    m_mainLayout->addWidget(ui->line);
    m_mainLayout->addLayout(m_toolLayout);
    m_mainLayout->addWidget(m_textEdit);
    m_mainLayout->addLayout(sendLayout);
    setLayout(m_mainLayout);

    connect(this, &ChatDlg::sigAddChatMsg, this, &ChatDlg::sltOnAddChatMsg, Qt::QueuedConnection);
}

ChatDlg::~ChatDlg() = default;

void ChatDlg::setComboStyle() {
    QComboBox* combo = ui->userComList;
    combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = combo->font();
    font.setPointSize(14);
    combo->setFont(font);
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setAcceptDrops(false);
    combo->setEditable(false);
    combo->setCurrentText(QString());
    combo->setIconSize(QSize(16, 16));
    combo->setDuplicatesEnabled(false);
    combo->setFrame(false);
    combo->setStyleSheet(kComboStyle);
}

unsigned int ChatDlg::getOwnerId() {
    if (m_ownerId == 0) m_ownerId = SelfId();
    return m_ownerId;
}

QString ChatDlg::elidedName(const QString& name) const {
    QComboBox* combo = ui->userComList;
    return QFontMetrics(combo->font()).elidedText(name, Qt::ElideMiddle, combo->width() - 16);
}

int ChatDlg::indexOfUser(unsigned long userId) const {
    for (int i = 1; i < m_users.size(); ++i) {
        if (m_users[i].userId == userId) return i;
    }
    return -1;
}

void ChatDlg::OnAddUser(unsigned long userId, QString username, unsigned long role) {
    if (userId == SelfId()) return;
    const int index = m_users.size();
    m_users.append(ChatUserItem{userId, username, role});
    auto* view = new CChatView(this);
    view->setToChatName(username);
    view->hide();
    m_chatViews.insert(index, view);
    m_viewLayout->addWidget(view);
    ui->userComList->insertItem(index, elidedName(username));
}

void ChatDlg::OnModifyUser(unsigned long userId, QString username, unsigned long role) {
    for (int i = 1; i < m_users.size(); ++i) {
        if (m_users[i].userId != userId) continue;
        m_users[i].username = username;
        m_users[i].role = role;
        // The conversation keeps the name it was made with; only the choice shows the new one.
        ui->userComList->setItemText(i, elidedName(username));
    }
}

void ChatDlg::OnRemoveUser(unsigned long userId, QString, unsigned long) {
    const int index = indexOfUser(userId);
    if (index < 0) return;
    delete m_chatViews[index];
    m_users.removeAt(index);
    m_chatViews.removeAt(index);
    // Last, so that the new current item finds the lists already in step.
    ui->userComList->removeItem(index);
}

void ChatDlg::on_doubleClickShowDlg(unsigned long userId) {
    const int index = indexOfUser(userId);
    if (index >= 0) ui->userComList->setCurrentIndex(index);
    show();
    raise();
}

void ChatDlg::on_sendMsgBtn_clicked() {
    const int index = ui->userComList->currentIndex();
    if (index < 0 || index >= m_users.size()) return;
    const QString sender = g_pAppConfig ? g_pAppConfig->configMap.value("username") : QString();
    const QString text = m_textEdit->toPlainText();
    if (text.isEmpty()) return;
    const unsigned long recipient = m_users[index].userId;
    const bool toAll = index == 0;

    const QByteArray nameBytes = ToLibraryText(sender);
    const QByteArray textBytes = ToLibraryText(text);
    int sent = kNoChat;
    if (IChat* chat = ConfComponents().getChat()) {
        sent = chat->SendData(static_cast<unsigned int>(recipient), nameBytes.constData(),
                              sender.size() * 2, textBytes.constData(), text.size() * 2, toAll);
    }
    if (sent != 0) {
        // Said where it was written; the text stays in the box to be sent again.
        qWarning() << "ChatDlg: the message was not sent:" << sent;
        m_chatViews[index]->addSendFailure();
        return;
    }
    auto* data = new CChatData;
    data->personId = getOwnerId();
    data->name = sender;
    data->msg = text;
    data->isPub = toAll ? 1 : 0;
    data->time = QDateTime::currentDateTime();
    m_chatViews[index]->addMsg(data);
    m_textEdit->clear();
}

void ChatDlg::on_userComList_currentIndexChanged(int index) {
    for (int i = 0; i < m_chatViews.size(); ++i) m_chatViews[i]->setVisible(i == index);
}

void ChatDlg::on_saveAsBtn_clicked() {
    const QString path = QFileDialog::getSaveFileName(this, tr("另存为"));
    if (!path.isEmpty()) saveConversationTo(path);
}

void ChatDlg::saveConversationTo(const QString& path) {
    const int index = ui->userComList->currentIndex();
    if (index < 0 || index >= m_chatViews.size()) return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) return;
    QTextStream stream(&file);
    stream << m_chatViews[index]->toString();
}

void ChatDlg::OnReceiveData(unsigned int personId, const char* name, int nameLen, const char* msg,
                            int msgLen, bool isPub) {
    // The buffers live for this call only; the strings made here are the window's own.
    emit sigAddChatMsg(personId, FromLibraryText(name, nameLen), FromLibraryText(msg, msgLen),
                       isPub);
}

void ChatDlg::sltOnAddChatMsg(unsigned int personId, QString name, QString msg, bool isPub) {
    m_unreadCount = isActiveWindow() ? 0 : m_unreadCount + 1;
    emit sgl_showUnreadMsg(m_unreadCount);

    auto* data = new CChatData;
    data->personId = personId;
    data->name = name;
    data->msg = msg;
    data->isPub = isPub ? 1 : 0;
    data->time = QDateTime::currentDateTime();
    if (isPub) {
        m_chatViews[0]->addMsg(data);
        return;
    }
    const int index = indexOfUser(personId);
    if (index < 0) {
        // A private message from someone without a conversation has nowhere to go.
        delete data;
        return;
    }
    m_chatViews[index]->addMsg(data);
}

void ChatDlg::resetUnread() {
    m_unreadCount = 0;
    emit sgl_showUnreadMsg(0);
}

void ChatDlg::showEvent(QShowEvent* event) {
    resetUnread();
    QWidget::showEvent(event);
}

void ChatDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) resetUnread();
}

void ChatDlg::cleanUp() {
    while (ui->userComList->count() > 1) ui->userComList->removeItem(1);
    while (m_users.size() > 1) {
        delete m_chatViews.takeLast();
        m_users.removeLast();
    }
}
