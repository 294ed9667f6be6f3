#ifndef VIDEOWIDGET_H
#define VIDEOWIDGET_H

#include "client/mainwindow/VideoDisplayWidget.h"
#include "client/mainwindow/VideoViewModel.h"

// The conference window's video area. It fills the window; video tiles and its toolbar are still
// to come, so it offers the window its connections and shows an empty area. GUI thread only.
class VideoWidget : public VideoDisplayWidget {
    Q_OBJECT

public:
    // parent: the conference window, whose whole client area the video area covers.
    explicit VideoWidget(QWidget* parent);

    void reset() override;

    // Written by the conference window before it reports a change of its state.
    bool m_bMaximized = false;

signals:
    void closeMyVideoSignal();
    void openMyVideoSignal();
    void sgl_OnScreenModeChange(int mode);
    void changeFractionSignal(VideoViewModel::VideoFraction fraction);
    void changeViewModelSignal(VideoViewModel::ViewModelType type);
    void setChangeLittel();

public slots:
    void onOpenVideo(int open) { Q_UNUSED(open) }
    void onDeviceUpdate(ulong user, ulong channel, int state) {
        Q_UNUSED(user)
        Q_UNUSED(channel)
        Q_UNUSED(state)
    }
    void myResolutionChanged(ulong channel, int width, int height) {
        Q_UNUSED(channel)
        Q_UNUSED(width)
        Q_UNUSED(height)
    }
    void onMouseLeave() {}
    void onMouseEnter() {}
    void slot_WindwosStateChangeByMainForm(int state) { Q_UNUSED(state) }
    void onChangeFraction(VideoViewModel::VideoFraction fraction) { Q_UNUSED(fraction) }
    void onChangeViewModel(VideoViewModel::ViewModelType type) { Q_UNUSED(type) }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif  // VIDEOWIDGET_H
