#ifndef VIDEODISPLAYWIDGET_H
#define VIDEODISPLAYWIDGET_H

#include <QWidget>

class CUserInfo;

// The base of both video areas. Until video tiles exist it shows an empty dark area and keeps
// only what the conference window touches: the joined flag and the roster model. GUI thread only.
class VideoDisplayWidget : public QWidget {
    Q_OBJECT

public:
    VideoDisplayWidget(QSize baseSize, QWidget* parent);

    virtual void reset();
    void onJoinOK();
    void openMyVideo();
    void closeMyVideo();
    void onNewVideo(ulong user, ulong channel, bool byUser);
    void onCloseVideo(ulong channel, bool byUser);

    bool m_bJoined = false;
    CUserInfo* m_pUserInfo = nullptr;  // not owned; may be null

signals:
    void videoPanelMouseDClick(int channel);

public slots:
    virtual void onDisplayChannelName(int display);
    void onNewVideo(ulong user, ulong channel);
    void onVideoData(const uchar* frame, int length, int channel);
    void onCloseVideo(ulong channel);
    void onResolutionChanged(ulong channel, int width, int height);
    void onVideoPanelMouseDClick(int channel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_baseSize;
};

#endif  // VIDEODISPLAYWIDGET_H
