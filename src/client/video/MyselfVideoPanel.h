#ifndef MYSELFVIDEOPANEL_H
#define MYSELFVIDEOPANEL_H

#include <QByteArray>
#include <functional>

#include "client/video/VideoPanel.h"

// The local camera's preview tile. The local video holder calls its delegate on the camera's
// read thread; each picture crosses to the GUI thread as its own copy, so a picture being painted
// is never overwritten by the next one. While the holder lists no camera the tile says so.
// GUI thread, but for the delegate.
class MyselfVideoPanel : public VideoPanel {
    Q_OBJECT

public:
    // The largest local picture: 640 x 480 RGB, the most the video area ever asks the camera for.
    static constexpr uint kMaxPictureBytes = 640 * 480 * 3;
    static const char kNoCamera[];

    MyselfVideoPanel(ulong channel, ulong user, QWidget* parent);
    ~MyselfVideoPanel() override;

    // Any thread.
    void videoDataDelegate(const unsigned char* data, unsigned int len);

signals:
    void videoData(QByteArray picture);

public slots:
    void onResolutionChanged(int width, int height);
    void onVideoData(QByteArray picture);
    void onCameraUpdate();
};

#endif  // MYSELFVIDEOPANEL_H
