/*
 * Builds one row of a user list: the name with a coloured role on the left, camera and speaker
 * buttons at the right end. The setters store a state first and then derive the button picture
 * from the stored fields, so a row can be redrawn from what it already holds. A camera click runs
 * the other way: it picks the next picture, updates the matching flag and emits
 * sgl_VideoStateChange. ShowStateOf copies another row's state and touches the widgets only where
 * something differs.
 */
#include "client/roster/CMyUserInfoListItem.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextDocument>
#include <algorithm>

#include "client/toolbar/CMyButton.h"

namespace {

constexpr int kBandHeight = 42;
constexpr int kNameWidth = 345;
const char kSkin[] = ":/src/skin/userinfo/";
// Translucent bands: Qt takes an alpha only in rgba().
const char kBandStyle[] = "background-color: rgba(246, 246, 246, 200);";
const char kBandHoverStyle[] = "background-color: rgba(255, 255, 255, 200);";

QString Skin(const char* file) { return QString(kSkin) + file; }

// Camera pictures per state: normal and hover, then pressed (the state it would go to).
const char* const kCameraIcons[4][2] = {
    {"btn_userinfo_camera_notreceive_notopen_normal.png",
     "btn_userinfo_camera_receive_notopen_normal.png"},
    {"btn_userinfo_camera_receive_notopen_normal.png",
     "btn_userinfo_camera_notreceive_notopen_normal.png"},
    {"btn_userinfo_camera_notreceive_open_normal.png",
     "btn_userinfo_camera_receive_open_normal.png"},
    {"btn_userinfo_camera_receive_open_normal.png",
     "btn_userinfo_camera_notreceive_open_normal.png"},
};

// Indexed like the camera pictures: 2 for an open device plus 1 when it is received.
const char* const kSpeakerIcons[4] = {
    "btn_userinfo_speaker_notreceive_notopen_normal.png",
    "btn_userinfo_speaker_receive_notopen_normal.png",
    "btn_userinfo_speaker_notreceive_open_normal.png",
    "btn_userinfo_speaker_receive_open_normal.png",
};

}  // namespace

CMyUserInfoListItem::CMyUserInfoListItem(QWidget* parent, QListWidgetItem* item,
                                         const unsigned long& userId, const QString& name,
                                         const int& role, unsigned long channel, bool videoOpen,
                                         const int& audioState, bool ownRow)
    : QWidget(parent),
      m_role(role),
      m_audioState(audioState),
      m_channel(channel),
      m_videoOpen(videoOpen),
      m_userId(userId),
      m_name(name),
      m_ownRow(ownRow),
      m_item(item) {
    setAutoFillBackground(true);
    setMouseTracking(true);
    setMinimumWidth(524);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_background = new QWidget(this);
    m_background->setMouseTracking(true);
    // The constructor's order matters from here on: the holder must exist before the buttons are
    // made in it, and the label must have its width before SetUserName measures against it.
    m_background->resize(width(), kBandHeight);
    m_background->setStyleSheet(kBandStyle);

    m_editIcon = new QLabel(m_background);
    m_editIcon->setPixmap(QPixmap(Skin("btn_userinfo_modify_normal.png")));
    m_editIcon->move(12, 13);
    m_editIcon->hide();

    m_buttonHolder = new QWidget(m_background);
    m_buttonHolder->setStyleSheet("background-color: rgba(0, 0, 0, 0);");
    m_buttonHolder->setAutoFillBackground(true);
    m_buttonHolder->resize(88, kBandHeight);
    m_buttonHolder->move(m_background->width() - m_buttonHolder->width(), 0);

    m_nameLabel = new QLabel(m_background);
    m_nameLabel->setTextFormat(Qt::RichText);
    m_nameLabel->resize(380, height());
    SetUserName(name);
    m_nameLabel->move(20, 13);
    // Lets eventFilter see the mouse entering and leaving the label.
    m_nameLabel->installEventFilter(this);

    SetVideoState(channel, videoOpen);
    SetAudioState(audioState);
}

CMyUserInfoListItem::~CMyUserInfoListItem() = default;

void CMyUserInfoListItem::SetUserName(QString name) {
    m_name = name;
    // Names come from other participants: shown as typed, never as markup of their own.
    const QString whole = name.toHtmlEscaped();
    const char* tag = nullptr;
    const char* role = "";
    // The bits are tested in the order 1, 2, 4 and the first match wins, so a role of 5 shows only
    // the title for bit 1.
    if (m_role & 1) {
        tag = "%1<font color=#50a1ff>(主持人)</font>";
        role = "(主持人)";
    } else if (m_role & 2) {
        tag = "%1<font color=#50a1ff>(主讲人)</font>";
        role = "(主讲人)";
    } else if (m_role & 4) {
        tag = "%1<font color=#50a1ff>(助理)</font>";
        role = "(助理)";
    }
    // The role follows the name on the same line: the name gives up what the role takes.
    const QFontMetrics metrics = m_nameLabel->fontMetrics();
    // With the label 380 wide, a role text of 60 leaves min(345, 320) = 320 for the name; without
    // a role the limit is 345.
    const int room = std::min(
        kNameWidth, m_nameLabel->width() - metrics.horizontalAdvance(QString::fromUtf8(role)));
    // Shortened first and escaped afterwards: the other way round, the cut could split an entity
    // such as &lt; and the width would count characters nobody sees.
    const QString elided = metrics.elidedText(name, Qt::ElideMiddle, room).toHtmlEscaped();
    if (tag) {
        // The name goes in through a single arg(), so a %1 typed in a name is not replaced in
        // turn.
        m_nameLabel->setText(QString::fromUtf8(tag).arg(elided));
        m_nameLabel->setToolTip(QString::fromUtf8(tag).arg(whole));
    } else {
        // A tool tip is read as markup only when it looks like markup; then it gets the
        // escaped name in a paragraph of its own, so that it still shows as typed.
        m_nameLabel->setToolTip(Qt::mightBeRichText(name) ? "<p>" + whole + "</p>" : name);
        // The label is fixed to rich text, so a name without a role has to be escaped as well.
        m_nameLabel->setText(elided);
    }
}

void CMyUserInfoListItem::SetUserRole(int role) {
    m_role = role;
    // Starts again from the full stored name, since the room left for it depends on the role.
    SetUserName(m_name);
}

// Made once and then reused. State 0 comes with the constructor and states 1 to 3 are added in
// order, so a state's number is its index in kCameraIcons.
void CMyUserInfoListItem::MakeCameraButton() {
    if (m_cameraButton) return;
    m_cameraButton =
        new CMyButton(m_buttonHolder, QRect(QPoint(0, 9), QPoint(23, 31)), Skin(kCameraIcons[0][0]),
                      Skin(kCameraIcons[0][0]), Skin(kCameraIcons[0][1]), QString(), false);
    for (int state = 1; state < 4; ++state) {
        m_cameraButton->AddStateIcon(Skin(kCameraIcons[state][0]), Skin(kCameraIcons[state][0]),
                                     Skin(kCameraIcons[state][1]), QString(), false);
    }
    m_cameraButton->EnableStateSwitch(false);
    connect(m_cameraButton, &CMyButton::sgl_OnClicked, this, &CMyUserInfoListItem::OnButtonClicked);
}

// Built like the camera button, 44 pixels further right. It only displays a state, because
// OnButtonClicked returns at once for anything but the camera button.
void CMyUserInfoListItem::MakeSpeakerButton() {
    if (m_speakerButton) return;
    m_speakerButton =
        new CMyButton(m_buttonHolder, QRect(QPoint(44, 9), QPoint(67, 31)), Skin(kSpeakerIcons[0]),
                      Skin(kSpeakerIcons[0]), Skin(kSpeakerIcons[0]), QString(), false);
    for (int state = 1; state < 4; ++state) {
        m_speakerButton->AddStateIcon(Skin(kSpeakerIcons[state]), Skin(kSpeakerIcons[state]),
                                      Skin(kSpeakerIcons[state]), QString(), false);
    }
    m_speakerButton->EnableStateSwitch(false);
    connect(m_speakerButton, &CMyButton::sgl_OnClicked, this,
            &CMyUserInfoListItem::OnButtonClicked);
}

// An open camera that is not received gives 2 * 1 + 0 = 2. The button must already exist, which
// both callers make sure of.
void CMyUserInfoListItem::ApplyVideoButton() {
    m_cameraButton->SetState(2 * (m_videoOpen ? 1 : 0) + (m_videoReceive ? 1 : 0));
    m_cameraButton->show();
}

// Channel 0 means no camera: the button is hidden but kept, and the open flag is still stored. A
// later call with a real channel shows it again.
void CMyUserInfoListItem::SetVideoState(unsigned long channel, bool open) {
    m_videoOpen = open;
    m_channel = channel;
    MakeCameraButton();
    if (channel == 0) {
        m_cameraButton->hide();
    } else {
        ApplyVideoButton();
    }
}

// State 2 picks picture 2 or 3, state 1 picks 0 or 1, and 0 hides the button. Any other value is
// stored but leaves the button as it was.
void CMyUserInfoListItem::SetAudioState(int state) {
    m_audioState = state;
    MakeSpeakerButton();
    if (state == 2) {
        m_speakerButton->SetState(2 + (m_audioReceive ? 1 : 0));
        m_speakerButton->show();
    } else if (state == 1) {
        m_speakerButton->SetState(m_audioReceive ? 1 : 0);
        m_speakerButton->show();
    } else if (state == 0) {
        m_speakerButton->hide();
    }
}

// The channel only serves as a check here and is not stored; with 0 the receive flag stays
// unchanged too.
void CMyUserInfoListItem::EnableVideoReceive(unsigned long channel, bool receive) {
    if (channel == 0 || !m_cameraButton) return;
    m_videoReceive = receive;
    ApplyVideoButton();
}

void CMyUserInfoListItem::SetReceiveMarks(bool video, bool audio) {
    m_videoReceive = video;
    m_audioReceive = audio;
    // Feeding the setters their own stored values redraws both buttons with the new marks.
    SetVideoState(m_channel, m_videoOpen);
    SetAudioState(m_audioState);
}

void CMyUserInfoListItem::ShowStateOf(const CMyUserInfoListItem& data) {
    if (m_role != data.m_role || m_name != data.m_name) {
        // Set before SetUserName, which reads the role to build the text.
        m_role = data.m_role;
        SetUserName(data.m_name);
    }
    if (m_channel != data.m_channel || m_videoOpen != data.m_videoOpen ||
        m_audioState != data.m_audioState || m_videoReceive != data.m_videoReceive ||
        m_audioReceive != data.m_audioReceive) {
        // These must be in place before SetReceiveMarks, which draws from them. The user id and
        // the own-row flag are not copied.
        m_channel = data.m_channel;
        m_videoOpen = data.m_videoOpen;
        m_audioState = data.m_audioState;
        SetReceiveMarks(data.m_videoReceive, data.m_audioReceive);
    }
}

// Without an own channel there is no camera, and so no camera button.
void CMyUserInfoListItem::SetLocalVideoState(bool open) { SetVideoState(m_channel, open); }

// Gives 2 for open and 1 for closed, never 0, so the button stays visible.
void CMyUserInfoListItem::SetLocalAudioState(bool open) {
    MakeSpeakerButton();
    SetAudioState(1 + (open ? 1 : 0));
}

// Only sets the flag; eventFilter reads it to decide whether hovering shows the edit icon.
void CMyUserInfoListItem::EnableModify(bool enable) { m_nameEditing = enable; }

bool CMyUserInfoListItem::CanModifyByMe() { return m_nameEditing; }

void CMyUserInfoListItem::DrawLine() {
    QPainter painter(this);
    painter.setPen(QColor(225, 225, 225));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void CMyUserInfoListItem::OnButtonClicked(CMyButton* button, int index) {
    if (button != m_cameraButton) return;
    // On the own row a click opens or closes the camera: states 0 and 1 go to 3, states 2 and 3 go
    // to 1. The signal's last argument is then the open flag, whereas for other rows it is the
    // receive flag.
    if (m_ownRow) {
        if (index == 0 || index == 1) {
            button->SetState(3);
            m_videoOpen = true;
        } else if (index == 2 || index == 3) {
            button->SetState(1);
            m_videoOpen = false;
        }
        emit sgl_VideoStateChange(m_userId, m_channel, m_videoOpen);
        return;
    }
    // For other participants a click flips only the receive part: in state 2 it leads to 3 with
    // receive true, and the next click leads back to 2. Whether the camera is open is not changed
    // here.
    static const struct {
        int state;
        bool receive;
    } kRemoteClick[4] = {{1, true}, {0, false}, {3, true}, {2, false}};
    if (index >= 0 && index < 4) {
        button->SetState(kRemoteClick[index].state);
        m_videoReceive = kRemoteClick[index].receive;
    }
    emit sgl_VideoStateChange(m_userId, m_channel, m_videoReceive);
}

void CMyUserInfoListItem::enterEvent(QEvent* event) {
    m_background->setStyleSheet(kBandHoverStyle);
    QWidget::enterEvent(event);
}

void CMyUserInfoListItem::leaveEvent(QEvent* event) {
    m_background->setStyleSheet(kBandStyle);
    QWidget::leaveEvent(event);
}

void CMyUserInfoListItem::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    DrawLine();
}

void CMyUserInfoListItem::resizeEvent(QResizeEvent* event) {
    m_background->resize(event->size().width(), kBandHeight);
    // Keeps the buttons at the right edge: at the minimum width of 524 the holder starts at 524 -
    // 88 = 436.
    m_buttonHolder->move(event->size().width() - m_buttonHolder->width(), 0);
    QWidget::resizeEvent(event);
}

// Accepting the event keeps Qt from passing it on to the parent widget.
void CMyUserInfoListItem::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

// While name editing is enabled, hovering shows the edit icon at x = 12 and shifts the name from
// 20 to 28 to make room. Returning true keeps these events from the label itself; with editing off
// they take their normal course.
bool CMyUserInfoListItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_nameLabel || !m_nameEditing) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseMove:
            return true;
        case QEvent::Enter:
            m_editIcon->show();
            m_nameLabel->move(28, 13);
            return true;
        case QEvent::Leave:
            m_editIcon->hide();
            m_nameLabel->move(20, 13);
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}
