#include "client/mainwindow/InviteAsk.h"

#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "client/dialogs/TextRoom.h"
#include "client/login/CAppConfig.h"
#include "client/login/SiteAddress.h"
#include "client/mainwindow/Ui_InviteAsk.h"
#include "h/SDKInterfaces/interfaces.h"

namespace {

const int kSiteTextSize = 256;

QString setting(const char* key) {
    // value() never adds a missing key to the settings.
    return g_pAppConfig ? g_pAppConfig->configMap.value(key) : QString();
}

QString queryValue(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace

InviteAsk::InviteAsk(QWidget* parent) : QDialog(parent), ui(new Ui_InviteAsk) {
    ui->setupUi(this);
    setWindowTitle("邀请联系人");
    m_userName = setting("username");
    m_confName = setting("confName");
    m_startTime = setting("startTime");
    m_endTime = setting("endTime");
    m_site = SiteAddress::WithScheme(setting("site"));
    m_confId = setting("confId");
    m_confPwd = setting("confPwd");
    // Encoded, so that a number or site name holding "&" or "=" cannot add parameters to the link.
    m_joinLink = m_site + "/meeting/app/attendeeJoin/index.action?confKey=" + queryValue(m_confId) +
                 "&site=" + queryValue(siteName());
    writeInvitation();
    TextRoom::FitAll(this);
    // The copy button, grown to its text, ends where the invitation's box ends, and the cancel
    // keeps its gap before it.
    QPushButton* copy = ui->pushButton_2;
    QPushButton* cancel = ui->pushButton;
    const int gap = copy->x() - cancel->geometry().right() - 1;
    copy->move(std::min(copy->x(), ui->askInvi->geometry().right() + 1 - copy->width()), copy->y());
    cancel->move(std::min(cancel->x(), copy->x() - gap - cancel->width()), cancel->y());
}

InviteAsk::~InviteAsk() { delete ui; }

// The text box followed its cursor to the end of the invitation; it opens at the first line, the
// cursor staying after the prompt for the user's note.
void InviteAsk::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui->askInvi->verticalScrollBar()->setValue(0);
}

QString InviteAsk::siteName() {
    IConfManager* manager = getConfManager();
    if (!manager) return QString();
    char buffers[5][kSiteTextSize] = {};
    int lengths[5] = {kSiteTextSize, kSiteTextSize, kSiteTextSize, kSiteTextSize, kSiteTextSize};
    manager->GetSiteInfo(buffers[0], lengths[0], buffers[1], lengths[1], buffers[2], lengths[2],
                         buffers[3], lengths[3], buffers[4], lengths[4]);
    return QString::fromUtf8(buffers[0], int(strnlen(buffers[0], kSiteTextSize)));
}

void InviteAsk::writeInvitation() {
    QTextEdit* edit = ui->askInvi;
    edit->insertPlainText(m_userName + "邀请您参加\"" + m_confName + "\"\n");
    edit->insertPlainText("会议时间: " + m_startTime + "-" + m_endTime + "\n");
    edit->insertPlainText("会议链接: " + m_joinLink + "\n");
    edit->insertPlainText("站点名: " + m_site + "\n");
    edit->insertPlainText("会议号: " + m_confId + "\t" + "会议密码: " + m_confPwd + "\n");
    edit->insertPlainText("移动端请使用app加入\n");
    edit->setTextColor(QColor(80, 161, 255));
    edit->insertPlainText("添加附言:\n");
    // What the user types after the prompt comes in this colour.
    edit->setTextColor(QColor(43, 43, 43));
}

QString InviteAsk::text() const { return ui->askInvi->toPlainText(); }

void InviteAsk::on_pushButton_2_clicked() {
    ui->askInvi->selectAll();
    ui->askInvi->copy();
}

void InviteAsk::on_pushButton_clicked() { close(); }

void InviteAsk::on_send_btn_clicked() {}

void InviteAsk::on_askInvi_selectionChanged() {}
