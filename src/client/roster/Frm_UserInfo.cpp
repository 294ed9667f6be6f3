#include "client/roster/Frm_UserInfo.h"

#include <QDebug>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollArea>
#include <algorithm>
#include <utility>
#include <vector>

#include "client/dialogs/DialogLook.h"
#include "client/login/CUtil.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "h/SDKInterfaces/interfaces.h"

namespace {

constexpr int kRowHeight = 42;
}  // namespace

Frm_UserInfo::Frm_UserInfo(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::WindowMaximizeButtonHint);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(530, 398);

    m_listWidget = new QListWidget();
    m_listWidget->setStyleSheet(
        "QListWidget{background-color:#f6f6f6;border-radius:0px;border:0px groove gray;}");
    connect(m_listWidget, &QListWidget::itemDoubleClicked, this, &Frm_UserInfo::itemDoubleClicked);
    // Every row has the panel's width and the same height, so the view may lay out the rows
    // without asking each one: otherwise every row added would cost a pass over them all.
    m_listWidget->setUniformItemSizes(true);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setMinimumSize(524, 336);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollArea->setWidgetResizable(true);
    // No frame: its two pixels would leave the list narrower than its rows, which then scroll.
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    // Shown once it has its place in the scroll area, so that it never flashes up as a window.
    m_scrollArea->setWidget(m_listWidget);
    m_listWidget->show();
    m_scrollArea->show();

    m_countLabel = new QLabel(this);
    OnSetMaxConferenceUserNum(m_maxUserNum);
    m_countLabel->move(20, height() - 30);
    m_countLabel->show();

    ui.btnVideo->setStyleSheet(DialogLook::BlueButtonStyle());
    ui.btnAudio->setStyleSheet(DialogLook::BlueButtonStyle());
    ui.btnAudio->hide();
}

Frm_UserInfo::~Frm_UserInfo() { ReleaseList(); }

unsigned long Frm_UserInfo::GetRoleType(unsigned long role) { return role & 0xF; }
bool Frm_UserInfo::IsHost(unsigned char roleClass) { return roleClass == 1; }
bool Frm_UserInfo::IsSpeaker(unsigned char roleClass) { return roleClass == 2; }
bool Frm_UserInfo::IsAssistent(unsigned char roleClass) { return roleClass == 4; }
bool Frm_UserInfo::IsAttendee(unsigned char roleClass) { return roleClass == 0 || roleClass == 8; }

int Frm_UserInfo::GroupOf(unsigned long role) {
    const auto roleClass = static_cast<unsigned char>(GetRoleType(role));
    if (IsHost(roleClass)) return 0;
    if (IsSpeaker(roleClass)) return 1;
    if (IsAssistent(roleClass)) return 2;
    if (IsAttendee(roleClass)) return 3;
    return kNoGroup;
}

unsigned int Frm_UserInfo::FetchSelfId() const {
    unsigned int selfId = 0;
    if (IConfClient* client = ConfComponents().getConfClient()) client->GetSelfID(&selfId);
    return selfId;
}

void Frm_UserInfo::SetMaxConferenceUserNum(int maxUserNum) {
    OnSetMaxConferenceUserNum(maxUserNum);
}

void Frm_UserInfo::OnSetMaxConferenceUserNum(int maxUserNum) {
    m_maxUserNum = maxUserNum;
    if (!m_countLabel || !m_listWidget) return;
    const int rows = m_listWidget->count();
    emit sgl_OnSendUserNum(static_cast<unsigned int>(rows));
    QFont font = m_countLabel->font();
    font.setPointSize(14);
    font.setStyle(QFont::StyleNormal);
    m_countLabel->setFont(font);
    m_countLabel->setText(QString("<font color=#50a1ff>%1</font>/%2").arg(rows).arg(m_maxUserNum));
    m_countLabel->adjustSize();
}

void Frm_UserInfo::Cleanup() {
    ReleaseList();
    OnSetMaxConferenceUserNum(0);
}

void Frm_UserInfo::OnAddUser(unsigned long userId, QString name, unsigned long role) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnAddUser id=" << userId << " name=" << name << " role=" << role;
    }
    m_selfId = FetchSelfId();
    const int group = GroupOf(role);
    if (group != kNoGroup) {
        auto* row =
            new CMyUserInfoListItem(m_listWidget, nullptr, userId, name, static_cast<int>(role), 0,
                                    false, 0, userId == m_selfId);
        row->EnableModify(false);
        row->hide();
        row->resize(width(), kRowHeight);
        m_groups[group].append(row);
    }
    RefreshList();
    OnSetMaxConferenceUserNum(m_maxUserNum);
}

void Frm_UserInfo::OnRemoveUser(unsigned long userId, QString name, unsigned long role) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnRemoveUser id=" << userId << " name=" << name
                 << " role=" << role;
    }
    if (CMyUserInfoListItem* row = FindDataItem(userId)) DeleteDataItem(row);
    RefreshList();
    OnSetMaxConferenceUserNum(m_maxUserNum);
}

void Frm_UserInfo::OnModifyUser(unsigned long userId, QString name, unsigned long role) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnModifyUser id=" << userId << " name=" << name
                 << " role=" << role;
    }
    ChangeUser(userId, &name, role);
}

void Frm_UserInfo::OnUserRoleUpdate(unsigned long userId, unsigned long role) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnUserRoleUpdate id=" << userId << " newRole=" << role;
    }
    ChangeUser(userId, nullptr, role);
}

void Frm_UserInfo::ChangeUser(unsigned long userId, const QString* name, unsigned long role) {
    CMyUserInfoListItem* row = FindDataItem(userId);
    // The whole word counts: a host whose kind mark drops (0x101 to 1) changes too.
    if (row && row->UserRole() != static_cast<int>(role)) {
        TakeDataItem(row);
        const int group = GroupOf(role);
        if (group == kNoGroup) {
            // Out of every group the participant leaves the panel; nothing refers to the row.
            DeleteDataItem(row);
            row = nullptr;
        } else {
            m_groups[group].append(row);
            m_orderChanged = true;
        }
    }
    if (row) {
        if (name) row->SetUserName(*name);
        row->SetUserRole(static_cast<int>(role));
    }
    RefreshList();
}

void Frm_UserInfo::TakeDataItem(CMyUserInfoListItem* row) {
    for (auto& group : m_groups) {
        if (group.removeOne(row)) return;
    }
}

CMyUserInfoListItem* Frm_UserInfo::RowOf(QListWidgetItem* item) const {
    return item ? qobject_cast<CMyUserInfoListItem*>(m_listWidget->itemWidget(item)) : nullptr;
}

void Frm_UserInfo::DeleteDataItem(CMyUserInfoListItem* data) {
    TakeDataItem(data);
    if (CMyUserInfoListItem* row = m_visibleRowOf.take(data)) {
        QListWidgetItem* item = row->ListItem();
        DeleteVisibleRow(item, row);
        delete m_listWidget->takeItem(m_listWidget->row(item));
    }
    delete data;
}

void Frm_UserInfo::DeleteVisibleRow(QListWidgetItem* item, QWidget* row) {
    row->disconnect(this);
    // The view is told first: a row widget deleted behind its back stays in its list of row
    // widgets, and the next layout of the rows (a cleared selection starts one) touches it.
    m_listWidget->removeItemWidget(item);
    // Deleted at once, not left to the view's deferred deletion, whose queue grows with the list.
    delete row;
}

void Frm_UserInfo::ReleaseVisibleRows() {
    m_visibleRowOf.clear();
    m_orderChanged = false;
    m_rowHint = QSize();
    for (int i = 0; i < m_listWidget->count(); ++i) {
        QListWidgetItem* item = m_listWidget->item(i);
        if (QWidget* row = m_listWidget->itemWidget(item)) DeleteVisibleRow(item, row);
    }
    m_listWidget->clear();
}

QList<CMyUserInfoListItem*> Frm_UserInfo::ListedDataItems() const {
    QList<CMyUserInfoListItem*> listed;
    for (const auto& group : m_groups) listed += group;
    return listed;
}

QSize Frm_UserInfo::RowSize(const QWidget* row) const {
    return QSize(width(), kRowHeight).boundedTo(row->maximumSize()).expandedTo(row->minimumSize());
}

void Frm_UserInfo::RefreshList() {
    const QList<CMyUserInfoListItem*> listed = ListedDataItems();
    // Arrivals and departures keep the order of the others.
    if (m_orderChanged) OrderVisibleRows(listed);
    m_orderChanged = false;
    // The visible rows now stand in the listed order with gaps where a data row has none yet;
    // filling the gaps top down puts each new row at its own index.
    for (int index = 0; index < listed.size(); ++index) {
        CMyUserInfoListItem* data = listed[index];
        CMyUserInfoListItem* row = m_visibleRowOf.value(data);
        if (!row) {
            AddVisibleRow(index, data);
            continue;
        }
        // What the user switched off stays off across rebuilds.
        row->ShowStateOf(*data);
        row->EnableModify(false);
    }
    // Every row is as wide as the panel: their sizes change together, when the panel's does.
    const QSize hint = listed.isEmpty() ? QSize() : RowSize(m_visibleRowOf.value(listed.first()));
    if (hint != m_rowHint) {
        for (int i = 0; i < m_listWidget->count(); ++i) {
            m_listWidget->item(i)->setData(Qt::SizeHintRole, hint);
        }
        m_rowHint = hint;
    }
}

// Moves as few rows as it can: those in the longest run already in the listed order stay,
// every other one goes right below the row listed before it. A role change so moves one row,
// an arrival or a departure none.
void Frm_UserInfo::OrderVisibleRows(const QList<CMyUserInfoListItem*>& listed) {
    QHash<const QWidget*, int> listedIndexOf;
    for (int index = 0; index < listed.size(); ++index) {
        if (CMyUserInfoListItem* row = m_visibleRowOf.value(listed[index])) {
            listedIndexOf.insert(row, index);
        }
    }
    const int count = m_listWidget->count();
    std::vector<int> shown(static_cast<size_t>(count));  // listed index of each visible row
    for (int i = 0; i < count; ++i) {
        shown[i] = listedIndexOf.value(m_listWidget->itemWidget(m_listWidget->item(i)), -1);
    }
    if (std::is_sorted(shown.begin(), shown.end())) return;

    // Longest increasing run by patience sorting: tails[k] is the visible index ending the
    // best run of length k+1, before[i] the index preceding i in its run.
    std::vector<int> tails;
    std::vector<int> before(static_cast<size_t>(count), -1);
    for (int i = 0; i < count; ++i) {
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), shown[i],
                             [&shown](int tail, int value) { return shown[tail] < value; });
        if (at != tails.begin()) before[i] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> stays(static_cast<size_t>(listed.size()), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[i]) stays[shown[i]] = true;

    QListWidgetItem* above = nullptr;  // the last visible row handled, listed above the next
    for (int index = 0; index < listed.size(); ++index) {
        CMyUserInfoListItem* row = m_visibleRowOf.value(listed[index]);
        if (!row) continue;
        if (!stays[index]) {
            const int from = m_listWidget->row(row->ListItem());
            const int to = above ? m_listWidget->row(above) + 1 : 0;
            m_listWidget->model()->moveRow(QModelIndex(), from, QModelIndex(), to);
        }
        above = row->ListItem();
    }
}

void Frm_UserInfo::AddVisibleRow(int index, CMyUserInfoListItem* data) {
    auto* item = new QListWidgetItem();
    item->setData(Qt::WhatsThisRole, QString("%1").arg(data->UserId()));
    m_listWidget->insertItem(index, item);
    auto* row = new CMyUserInfoListItem(m_listWidget, item, data->UserId(), data->UserName(),
                                        data->UserRole(), data->VideoChannel(), data->VideoOpen(),
                                        data->AudioState(), data->IsOwnRow());
    row->SetReceiveMarks(data->VideoReceived(), data->AudioReceived());
    connect(row, &CMyUserInfoListItem::sgl_VideoStateChange, this,
            &Frm_UserInfo::OnVideoStateChange);
    connect(row, &CMyUserInfoListItem::sgl_AudioStateChange, this,
            &Frm_UserInfo::OnAudioStateChange);
    row->EnableModify(false);
    row->resize(width(), kRowHeight);
    row->show();
    m_listWidget->setItemWidget(item, row);
    item->setData(Qt::SizeHintRole, row->size());
    m_visibleRowOf.insert(data, row);
}

void Frm_UserInfo::ReleaseList() {
    ReleaseVisibleRows();
    for (auto& group : m_groups) {
        qDeleteAll(group);
        group.clear();
    }
}

QListWidgetItem* Frm_UserInfo::FindItem(unsigned long userId) {
    for (int i = 0; i < m_listWidget->count(); ++i) {
        QListWidgetItem* item = m_listWidget->item(i);
        if (item->data(Qt::WhatsThisRole).toString().toULong() == userId) return item;
    }
    return nullptr;
}

QListWidgetItem* Frm_UserInfo::FindItemByChannelID(unsigned long channel) {
    for (int i = 0; i < m_listWidget->count(); ++i) {
        QListWidgetItem* item = m_listWidget->item(i);
        CMyUserInfoListItem* row = RowOf(item);
        if (row && row->VideoChannel() == channel) return item;
    }
    return nullptr;
}

CMyUserInfoListItem* Frm_UserInfo::FindDataItem(unsigned long userId) {
    for (const auto& group : m_groups) {
        for (CMyUserInfoListItem* row : group) {
            if (row->UserId() == userId) return row;
        }
    }
    return nullptr;
}

CMyUserInfoListItem* Frm_UserInfo::FindDataItemByChannelID(unsigned long channel) {
    for (const auto& group : m_groups) {
        for (CMyUserInfoListItem* row : group) {
            if (row->VideoChannel() == channel) return row;
        }
    }
    return nullptr;
}

template <typename Apply>
void Frm_UserInfo::ForUserRows(unsigned long userId, Apply apply) {
    if (CMyUserInfoListItem* row = RowOf(FindItem(userId))) apply(row);
    if (CMyUserInfoListItem* data = FindDataItem(userId)) apply(data);
}

void Frm_UserInfo::OnSetAudioState(unsigned long userId, bool bHaveDev, bool bOpenDev) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnSetAudioState id=" << userId << " bHaveDev=" << bHaveDev
                 << " bOpenDev=" << bOpenDev;
    }
    const int state = bHaveDev ? 1 + (bOpenDev ? 1 : 0) : 0;
    ForUserRows(userId, [userId, state](CMyUserInfoListItem* row) {
        if (row->UserId() == userId) row->SetAudioState(state);
    });
}

void Frm_UserInfo::OnSetVideoState(unsigned long channel, bool bOpenDev) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnSetVideoState ChannelID=" << channel
                 << " bOpenDev=" << bOpenDev;
    }
    if (CMyUserInfoListItem* row = RowOf(FindItemByChannelID(channel))) {
        row->SetVideoState(channel, bOpenDev);
    }
    if (CMyUserInfoListItem* data = FindDataItemByChannelID(channel)) {
        data->SetVideoState(channel, bOpenDev);
    }
}

void Frm_UserInfo::OnAddNewVideo(unsigned long userId, unsigned long channel) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnAddNewVideo id=" << userId << " ChannelID=" << channel;
    }
    // Nobody watches a channel that has just come.
    ForUserRows(userId, [channel](CMyUserInfoListItem* row) {
        row->SetVideoState(channel, false);
        if (!row->IsOwnRow()) row->EnableVideoReceive(channel, false);
    });
}

void Frm_UserInfo::OnSetVideoWatched(unsigned long channel, bool watched) {
    if (CMyUserInfoListItem* row = RowOf(FindItemByChannelID(channel))) {
        row->EnableVideoReceive(channel, watched);
    }
    if (CMyUserInfoListItem* data = FindDataItemByChannelID(channel)) {
        data->EnableVideoReceive(channel, watched);
    }
}

void Frm_UserInfo::OnDeleteVideo(unsigned long userId, unsigned long channel) {
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_UserInfo::OnDeleteVideo id=" << userId << " ChannelID=" << channel;
    }
    // Whichever channel went, the row no longer stands for one.
    ForUserRows(userId, [](CMyUserInfoListItem* row) { row->SetVideoState(0, false); });
}

void Frm_UserInfo::SetLocalVideoState(bool open) {
    ForUserRows(m_selfId, [open](CMyUserInfoListItem* row) { row->SetLocalVideoState(open); });
}

void Frm_UserInfo::SetLocalAudioState(bool open) {
    ForUserRows(m_selfId, [open](CMyUserInfoListItem* row) { row->SetLocalAudioState(open); });
}

void Frm_UserInfo::OnVideoStateChange(unsigned long userId, unsigned long channel, bool open) {
    emit sgl_OnVideoStateChange(userId, channel, open);
}

void Frm_UserInfo::OnAudioStateChange(unsigned long userId, bool open) {
    emit sgl_OnAudioStateChange(userId, open);
}

// Another participant's row shows whom the local user watches as the video area reports it
// (OnSetVideoWatched): the button only asks, for every open camera not yet watched or every
// watched one, closed or not.
void Frm_UserInfo::on_btnVideo_clicked() {
    ui.btnVideo->setText(QString::fromUtf8(m_allVideo ? "打开所有视频" : "关闭所有视频"));
    m_allVideo = !m_allVideo;
    const bool flag = m_allVideo;
    std::vector<std::pair<unsigned long, unsigned long>> asked;  // user, channel
    for (int i = 0; i < m_listWidget->count(); ++i) {
        CMyUserInfoListItem* row = RowOf(m_listWidget->item(i));
        if (!row || row->VideoChannel() == 0) continue;
        if (row->IsOwnRow()) {
            row->SetVideoState(row->VideoChannel(), flag);
            asked.emplace_back(row->UserId(), row->VideoChannel());
        } else if (row->VideoReceived() != flag && (row->VideoOpen() || !flag)) {
            asked.emplace_back(row->UserId(), row->VideoChannel());
        }
    }
    for (const auto& group : m_groups) {
        for (CMyUserInfoListItem* data : group) {
            if (data->VideoChannel() != 0 && data->IsOwnRow())
                data->SetVideoState(data->VideoChannel(), flag);
        }
    }
    // Asked once the rows are read: each answer redraws rows of the list.
    for (const auto& entry : asked) emit sgl_OnVideoStateChange(entry.first, entry.second, flag);
}

void Frm_UserInfo::on_btnAudio_clicked() {
    ui.btnAudio->setText(QString::fromUtf8(m_allAudio ? "打开所有音频" : "关闭所有音频"));
    const int target = m_allAudio ? 1 : 2;
    m_allAudio = !m_allAudio;
    for (int i = 0; i < m_listWidget->count(); ++i) {
        CMyUserInfoListItem* row = RowOf(m_listWidget->item(i));
        if (!row || row->AudioState() == 0 || row->AudioState() == target) continue;
        row->SetAudioState(target);
        emit sgl_OnAudioStateChange(row->UserId(), target == 2);
    }
    for (const auto& group : m_groups) {
        for (CMyUserInfoListItem* data : group) {
            if (data->AudioState() != 0 && data->AudioState() != target) {
                data->SetAudioState(target);
            }
        }
    }
}

void Frm_UserInfo::itemDoubleClicked(QListWidgetItem* item) {
    const unsigned int selfId = FetchSelfId();
    CMyUserInfoListItem* row = RowOf(item);
    if (row && row->UserId() != selfId) emit sgl_OnDoubleClicked(row->UserId());
}

void Frm_UserInfo::resizeEvent(QResizeEvent* event) {
    m_scrollArea->resize(width(), height() - 62);
    for (int i = 0; i < m_listWidget->count(); ++i) {
        if (QWidget* row = m_listWidget->itemWidget(m_listWidget->item(i))) {
            row->resize(width(), kRowHeight);
        }
    }
    for (const auto& group : m_groups) {
        for (CMyUserInfoListItem* data : group) data->resize(width(), kRowHeight);
    }
    m_countLabel->move(20, height() - 30);
    ui.btnVideo->move(width() - ui.btnVideo->width() - 20, height() - ui.btnVideo->height() - 14);
    QWidget::resizeEvent(event);
}
