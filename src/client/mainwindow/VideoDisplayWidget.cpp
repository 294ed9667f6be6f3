/*
 * Turns conference events into video tiles: it creates, names, feeds and removes one tile per
 * shown channel and lets the current view model place them. An opened channel passes through
 * onNewVideo, which decides whether it is wanted, to displayVideo, which builds the tile and hands
 * it to the model; closing runs through onCloseVideo to undisplayVideo. Pictures, sizes and pauses
 * find their tile by channel number in m_tiles. Changing the layout replaces the model but keeps
 * the tiles. Subclasses step in through the virtual hooks around the local user's own video.
 */
#include "client/mainwindow/VideoDisplayWidget.h"

#include <QDebug>
#include <QPainter>
#include <QResizeEvent>

#include "client/mainwindow/ConfigLoader.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/roster/CUserInfo.h"
#include "client/video/LocalUser.h"
#include "client/video/MasterVideoViewModel.h"
#include "client/video/PlaneVideoViewModel.h"
#include "client/video/VideoPanel.h"
#include "client/video/VideoPanelFactory.h"
#include "h/SDKInterfaces/interfaces.h"

namespace {
// The holder is shared through a static pointer and made on first use, by whichever caller comes
// first. The check takes no lock, so it relies on all callers being on the GUI thread.
MyselfVideoHolder* Holder() {
    if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
    return MyselfVideoHolder::_self;
}
}  // namespace

// The base size must be stored before reset(), which passes it to the new model. A virtual call
// from a constructor runs this class's reset(), not a subclass's, so subclasses must build their
// own parts themselves. Mouse tracking delivers move events even when no button is pressed.
VideoDisplayWidget::VideoDisplayWidget(QSize baseSize, QWidget* parent)
    : QWidget(parent), m_baseSize(baseSize) {
    reset();
    setMouseTracking(true);
}

// The model goes first: it still lays out and hides tiles that are children of this widget.
VideoDisplayWidget::~VideoDisplayWidget() {
    delete m_viewModel;
    m_viewModel = nullptr;
}

// The previous model is not deleted here, so callers must do that first. The cursor connection
// needs no undoing, because Qt drops it when the model is destroyed.
void VideoDisplayWidget::installModel(VideoViewModel* model) {
    m_viewModel = model;
    m_viewModel->setMinVideoSize(m_baseSize);
    connect(this, &VideoDisplayWidget::moveCursor, m_viewModel, &VideoViewModel::onMoveCursor);
}

// Wanted channels and known sizes outlive a reset: they belong to the conference, not the view.
// Closed cameras do not: the next conference tells its own.
void VideoDisplayWidget::reset() {
    m_paused.clear();
    // The model has to go before the tiles it lays out, or it would be left with pointers to
    // deleted widgets.
    delete m_viewModel;
    m_viewModel = nullptr;
    for (auto& entry : m_tiles) delete entry.second;
    m_tiles.clear();
    installModel(new PlaneVideoViewModel(this));
    m_viewModel->changeFraction(VideoViewModel::Fraction16x9, size());
}

// The stored video settings take effect at every join, before the settings dialog exists.
void VideoDisplayWidget::onJoinOK() {
    qDebug() << "VideoDisplayWidget::onJoinOK()";
    m_bJoined = true;
    MyselfVideoHolder* holder = Holder();
    // The loader lives only for this call, and its connections end with it, so joining again does
    // not stack up duplicate ones. They must be made before load() for its signals to be received.
    ConfigLoader loader;
    connect(&loader, &ConfigLoader::disableDevice, holder, &MyselfVideoHolder::onDisableDevice);
    connect(&loader, &ConfigLoader::mirrorMyvideo, holder, &MyselfVideoHolder::onMirrorMyvideo);
    connect(&loader, &ConfigLoader::autosetMyvideo, holder, &MyselfVideoHolder::onAutosetMyvideo);
    connect(&loader, &ConfigLoader::alwaysShowName, this,
            &VideoDisplayWidget::onDisplayChannelName);
    loader.load();
}

// Looks the channel up with find, because operator[] would add an entry for a channel that was
// only asked about. An unknown channel counts as not wanted.
bool VideoDisplayWidget::isWanted(quint64 channel) const {
    auto found = m_wanted.find(channel);
    return found != m_wanted.end() && found->second;
}

QString VideoDisplayWidget::tileName(ulong user) const {
    if (!m_showNames || !m_pUserInfo) return QString();
    return QString::fromUtf8(m_pUserInfo->GetUserName(user));
}

// For the local user the hook may refuse, and then nothing is recorded or shown. Otherwise the own
// channel takes the same path as one picked by hand: it becomes wanted and gets its tile at once.
// For other users is_subcribe = true opens the channel in the library, but a tile appears only if
// the channel was already wanted.
void VideoDisplayWidget::onNewVideo(ulong userid, ulong channelid, bool is_subcribe) {
    const ulong self = LocalUserId();
    if (userid == self) {
        if (!onOpenMyselfVideo()) return;
        is_subcribe = false;
    }
    qDebug("VideoDisplayWidget::onNewVideo:userid=%lu,chnid=%lu", userid, channelid);
    // Whether another participant's camera is open is the channel's to tell, not an opening's.
    if (is_subcribe) {
        if (IVideo* video = ConfComponents().getVideo()) {
            video->SetHardDecoder(channelid, false);
            video->OpenVideo(channelid);
        }
    } else {
        if (userid == self && m_pUserInfo) m_pUserInfo->SetVideoState(channelid, true);
        m_wanted[channelid] = true;
    }
    if (m_wanted[channelid]) displayVideo(userid, channelid);
    onNewVideoNotify();
}

// A second call for a shown channel does nothing, so a channel cannot get two tiles. When the own
// camera's real channel arrives, the placeholder under kNoCameraChannel is removed first, which
// leaves one own tile.
void VideoDisplayWidget::displayVideo(ulong userid, ulong channel) {
    if (m_tiles.count(channel)) return;
    if (channel != kNoCameraChannel && userid == LocalUserId()) undisplayVideo(kNoCameraChannel);
    VideoPanel* tile = VideoPanelFactory::create(channel, userid, this);
    tile->show();
    // A size reported before the tile existed reached no tile, so the remembered one is applied
    // now, before the model places the tile.
    auto known = m_knownSizes.find(channel);
    if (known != m_knownSizes.end())
        tile->resolutionChanged(known->second.first, known->second.second);
    connect(tile, &VideoPanel::mouseDoubleClick, this, &VideoDisplayWidget::onPanelMouseDClick);
    tile->setName(tileName(userid));
    m_tiles[channel] = tile;
    m_viewModel->addVideo(tile);
    if (userid != LocalUserId()) emit watchChanged(channel, true);
    onNewVideoNotify();
}

// By default the wanted mark stays, so the tile returns when the library opens the channel again.
// For example, after onCloseVideo(7) a later onNewVideo(user, 7) shows channel 7 if it was wanted,
// but after onCloseVideo(7, false) it opens the channel without a tile.
void VideoDisplayWidget::onCloseVideo(ulong ChannelID, bool is_unsubcribe) {
    qDebug() << "VideoDisplayWidget::onCloseVideo:" << ChannelID;
    auto tile = m_tiles.find(ChannelID);
    if (tile != m_tiles.end() && tile->second->userId() == LocalUserId()) onCloseMyselftVideo();
    if (!is_unsubcribe) m_wanted[ChannelID] = false;
    undisplayVideo(ChannelID);
}

// A tile the model keeps for now it closes itself later; closed tiles stay hidden children.
void VideoDisplayWidget::undisplayVideo(ulong channel) {
    auto found = m_tiles.find(channel);
    if (found == m_tiles.end()) return;
    // The pointer is copied out first because erase invalidates the iterator. With the entry gone,
    // later pictures for the channel find no tile and are dropped.
    VideoPanel* tile = found->second;
    m_tiles.erase(found);
    if (m_viewModel->deleteVideo(tile)) tile->close();
    if (tile->userId() != LocalUserId()) emit watchChanged(channel, false);
}

void VideoDisplayWidget::onVideoData(const uchar* data, int length, int ChannelID) {
    const quint64 channel = ChannelFromInt(ChannelID);
    // Pictures still on their way when the camera closed would stay on the screen.
    auto found = m_tiles.find(channel);
    // A negative length must stop here: the cast below would turn -1 into 4294967295.
    if (found == m_tiles.end() || length < 0 || m_paused.count(channel)) return;
    found->second->setVideoData(data, static_cast<uint>(length));
}

void VideoDisplayWidget::onResolutionChanged(ulong channelid, int width, int height) {
    qDebug() << "VideoDisplayWidget::onResolutionChanged(channelid, width, heigth)" << channelid
             << "," << width << "," << height;
    auto found = m_tiles.find(channelid);
    if (found != m_tiles.end()) found->second->resolutionChanged(width, height);
    // Stored even without a tile, so that displayVideo can apply it later.
    m_knownSizes[channelid] = {width, height};
}

// The local picture is encoded and sent only while somebody watches it.
void VideoDisplayWidget::onOpenVideo(int isOpen) {
    qDebug() << "VideoDisplayWidget::onOpenVideo:" << isOpen;
    IVideo* video = ConfComponents().getVideo();
    if (!video) return;
    // Only the value 1 opens the camera; every other value closes it.
    if (isOpen == 1) {
        video->InitializeMyVideo(640, 480, 30);
        video->OpenMyVideo();
    } else {
        video->CloseMyVideo();
    }
}

// Another participant's channel comes with its camera open; a closed one says so right after.
void VideoDisplayWidget::onDeviceUpdate(ulong userID, ulong ChannelID, int isRemove) {
    m_wanted[ChannelID] = true;
    // A pause mark left behind would make onVideoData drop the pictures if the same channel number
    // came back.
    if (isRemove == 1) m_paused.erase(ChannelID);
    if (!m_pUserInfo) return;
    if (isRemove == 1) {
        m_pUserInfo->DeleteVideo(userID, ChannelID);
    } else {
        m_pUserInfo->AddNewVideo(userID, ChannelID);
        // The own channel is left out because onNewVideo marks it open, and only after the hook
        // has agreed.
        if (userID != LocalUserId()) m_pUserInfo->SetVideoState(ChannelID, true);
    }
}

void VideoDisplayWidget::onChannelPaused(ulong channel, bool paused) {
    qDebug() << "VideoDisplayWidget::onChannelPaused:" << channel << paused;
    if (!paused) {
        m_paused.erase(channel);
        return;
    }
    // The mark is kept even when the channel has no tile, so a tile created during the pause stays
    // without a picture. Resuming only lifts the mark, and the next picture fills the tile.
    m_paused.insert(channel);
    auto found = m_tiles.find(channel);
    if (found != m_tiles.end()) found->second->clearPicture();
}

void VideoDisplayWidget::onChannelLiveUpdate(ulong ChannelID, bool isLive) {
    qDebug() << "VideoDisplayWidget::onChannelLiveUpdate:" << ChannelID
             << "isLive:" << (isLive ? "true" : "false");
}

void VideoDisplayWidget::onDisplayChannelName(int display) {
    // Must be set before the loop, since tileName reads it and returns an empty name while names
    // are off.
    m_showNames = display != 0;
    for (auto& entry : m_tiles) entry.second->setName(tileName(entry.second->userId()));
}

// Without a camera there is no own channel; the own tile still comes up, on the channel no
// video has, to say that there is no camera.
void VideoDisplayWidget::openMyVideo() {
    Holder()->open(QString());
    if (!m_pUserInfo) return;
    const ulong self = LocalUserId();
    // Channel 0 means there is no own channel yet. If a camera is listed all the same, no tile is
    // made here.
    const ulong channel = m_pUserInfo->GetChannelId(self);
    qDebug() << "VideoDisplayWidget::openMyVideo()" << channel;
    if (channel != 0)
        onNewVideo(self, channel, false);
    else if (Holder()->cameras.isEmpty())
        displayVideo(self, kNoCameraChannel);
}

void VideoDisplayWidget::closeMyVideo() {
    undisplayVideo(kNoCameraChannel);
    if (!m_pUserInfo) return;
    const ulong channel = m_pUserInfo->GetChannelId(LocalUserId());
    // Passing false also clears the wanted mark, unlike a close reported with the default
    // argument.
    if (channel != 0) onCloseVideo(channel, false);
}

void VideoDisplayWidget::changeViewModel(VideoViewModel::ViewModelType type) {
    if (type == VideoViewModel::ViewModelPlane)
        switchToPlaneModel();
    else if (type == VideoViewModel::ViewModelMaster)
        switchToMasterModel();
}

// Asking for the layout already in use changes nothing. Otherwise the tiles outlive the old model:
// they are hidden, then given to the new one in ascending channel order, which is the map's order
// and not the order in which they were opened.
template <typename Model>
void VideoDisplayWidget::switchModel() {
    if (dynamic_cast<Model*>(m_viewModel)) return;
    delete m_viewModel;
    for (auto& entry : m_tiles) entry.second->hide();
    installModel(new Model(this));
    for (auto& entry : m_tiles) m_viewModel->addVideo(entry.second);
}

void VideoDisplayWidget::switchToMasterModel() { switchModel<MasterVideoViewModel>(); }

void VideoDisplayWidget::switchToPlaneModel() { switchModel<PlaneVideoViewModel>(); }

bool VideoDisplayWidget::isMyselfVideo(ulong channel) const {
    auto found = m_tiles.find(channel);
    return found != m_tiles.end() && found->second->userId() == LocalUserId();
}

void VideoDisplayWidget::onPanelMouseDClick(VideoPanel* vp) {
    m_viewModel->panelMouseDClick(vp);
    emit videoPanelMouseDClick(static_cast<int>(vp->channelId()));
}

// Applies a double click known only by its channel number. Unlike onPanelMouseDClick it emits no
// signal, so a click passed on from elsewhere is not echoed back.
void VideoDisplayWidget::onVideoPanelMouseDClick(int channelid) {
    auto found = m_tiles.find(ChannelFromInt(channelid));
    if (found != m_tiles.end()) m_viewModel->panelMouseDClick(found->second);
}

void VideoDisplayWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(33, 33, 33));
}

void VideoDisplayWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_viewModel->resize(event->size());
}
