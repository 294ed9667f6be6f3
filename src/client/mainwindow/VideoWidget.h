#ifndef VIDEOWIDGET_H
#define VIDEOWIDGET_H

#include "client/mainwindow/VideoDisplayWidget.h"
#include "client/video/VideoViewModel.h"

class MutiFunctionButton;
class MyButton;
class ToolBarHolder;
class ToolBarWidget;

// The conference window's video area: the tiles under a toolbar that hides itself while the
// mouse rests. The toolbar switches the layout and the tile shape, floats the video into the
// little window and toggles full screen. It also decides what showing the own tile means (open
// the camera, or, once after joining with video closed, refuse) and reopens the camera at the
// size the conference asks for. GUI thread only.
class VideoWidget : public VideoDisplayWidget {
    Q_OBJECT

public:
    static constexpr int kToolbarHeight = 52;
    static constexpr int kButtonWidth = 80;
    // The largest local picture the camera is opened at: 640 x 480.
    static constexpr int kMaxLocalPixels = 307200;

    // parent: the conference window, whose whole client area the video area covers.
    explicit VideoWidget(QWidget* parent);
    ~VideoWidget() override;

    void reset() override;
    void onNewVideoNotify() override;
    bool onOpenMyselfVideo() override;
    void onCloseMyselftVideo() override;

    ToolBarWidget* toolbar() const { return m_toolbar; }
    ToolBarHolder* toolbarHolder() const { return m_holder; }
    MutiFunctionButton* viewModeButton() const { return m_viewModeButton; }
    MutiFunctionButton* aspectButton() const { return m_aspectButton; }
    MutiFunctionButton* screenButton() const { return m_screenButton; }
    MyButton* floatingButton() const { return m_floatingButton; }

    // Written by the conference window before it reports a change of its state.
    bool m_bMaximized = false;

signals:
    void sgl_OnScreenModeChange(int nScreenMode);
    void setChangeLittel();
    void openMyVideoSignal();
    void closeMyVideoSignal();
    void changeViewModelSignal(VideoViewModel::ViewModelType type);
    void changeFractionSignal(VideoViewModel::VideoFraction fract);

public slots:
    void onToorBarButtonClicked(QString name);
    void onToolBarActive();
    void onToolBarInactive();
    void onMouseLeave();
    void onMouseEnter();
    void slot_WindwosStateChangeByMainForm(int nScreenMode);
    void myResolutionChanged(ulong channelid, int width, int height);
    void onChangeViewModel(VideoViewModel::ViewModelType type);
    void onChangeFraction(VideoViewModel::VideoFraction fract);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolbar();
    void destroyToolbar();

    ToolBarWidget* m_toolbar = nullptr;  // a child
    ToolBarHolder* m_holder = nullptr;   // owned
    MutiFunctionButton* m_viewModeButton = nullptr;
    MutiFunctionButton* m_aspectButton = nullptr;
    MutiFunctionButton* m_screenButton = nullptr;
    MyButton* m_floatingButton = nullptr;
};

#endif  // VIDEOWIDGET_H
