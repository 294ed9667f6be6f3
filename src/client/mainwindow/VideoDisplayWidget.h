#ifndef VIDEODISPLAYWIDGET_H
#define VIDEODISPLAYWIDGET_H

#include <QWidget>
#include <map>
#include <set>
#include <utility>

#include "client/video/VideoViewModel.h"

class CUserInfo;
class VideoPanel;

// The base of both video areas: it owns one tile per shown channel and the view model that
// places them, and remembers which channels the user wants shown, the last size reported for
// each and which cameras their owners closed. A channel the library opens gets a tile only if it
// was wanted before; one opened from the participant list is wanted and shown at once. A closed
// camera's tile stays, without a picture, until the camera opens again. GUI thread only;
// pictures arrive while their decoder thread waits, so taking one only copies it.
class VideoDisplayWidget : public QWidget {
    Q_OBJECT

public:
    // The own tile's key while there is no camera, and so no own channel: no channel has it.
    static constexpr ulong kNoCameraChannel = 0;

    VideoDisplayWidget(QSize baseSize, QWidget* parent);
    ~VideoDisplayWidget() override;

    virtual void reset();
    virtual void onNewVideoNotify() {}
    // Asked before the local user's own tile is shown; false keeps it hidden.
    virtual bool onOpenMyselfVideo() { return true; }
    virtual void onCloseMyselftVideo() {}

    void onJoinOK();
    void displayVideo(ulong userid, ulong channel);
    void undisplayVideo(ulong channel);
    void openMyVideo();
    void closeMyVideo();
    void changeViewModel(VideoViewModel::ViewModelType type);
    void switchToMasterModel();
    void switchToPlaneModel();
    bool isMyselfVideo(ulong channel) const;

    VideoViewModel* viewModel() const { return m_viewModel; }
    const std::map<quint64, VideoPanel*>& tiles() const { return m_tiles; }
    bool isWanted(quint64 channel) const;
    bool showsNames() const { return m_showNames; }

    bool m_bJoined = false;
    CUserInfo* m_pUserInfo = nullptr;  // not owned; may be null

signals:
    void moveCursor(bool forward);
    void videoPanelMouseDClick(int channelid);
    // Another participant's channel got a tile (true) or lost it (false).
    void watchChanged(ulong channel, bool watched);

public slots:
    virtual void onDisplayChannelName(int display);
    void onCloseVideo(ulong ChannelID, bool is_unsubcribe = true);
    void onNewVideo(ulong userid, ulong channelid, bool is_subcribe = true);
    void onVideoData(const uchar* data, int length, int ChannelID);
    void onResolutionChanged(ulong channelid, int width, int height);
    void onOpenVideo(int isOpen);
    void onDeviceUpdate(ulong userID, ulong ChannelID, int isRemove);
    void onChannelLiveUpdate(ulong ChannelID, bool isLive);
    void onChannelPaused(ulong channel, bool paused);
    void onPanelMouseDClick(VideoPanel* vp);
    void onVideoPanelMouseDClick(int channelid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool m_showNames = true;

private:
    template <typename Model>
    void switchModel();
    void installModel(VideoViewModel* model);
    QString tileName(ulong user) const;

    std::map<quint64, std::pair<int, int>> m_knownSizes;
    std::map<quint64, VideoPanel*> m_tiles;
    std::map<quint64, bool> m_wanted;
    std::set<quint64> m_paused;             // remote cameras closed by their owners
    VideoViewModel* m_viewModel = nullptr;  // owned
    QSize m_baseSize;
};

#endif  // VIDEODISPLAYWIDGET_H
