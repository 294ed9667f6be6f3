#ifndef TOOBBARANDLITTEVIDEOWIDGET_H
#define TOOBBARANDLITTEVIDEOWIDGET_H

#include <QWidget>

#include "client/mainwindow/VideoViewModel.h"

class QGridLayout;
class VBoxLayoutWidget;
class vboxlayoutVideowidget;

// The floating little-video window: a frameless window that stays on top, with a thin toolbar
// row captioned with the local user's name above a video area. GUI thread only.
class toobbarandlittevideowidget : public QWidget {
    Q_OBJECT

public:
    // Made without a parent, as a window of its own.
    explicit toobbarandlittevideowidget(QWidget* parent);

    int toolbarHeight = 26;
    vboxlayoutVideowidget* videoArea;  // a child
    VBoxLayoutWidget* toolbarRow;      // a child
    QGridLayout* gridLayout;
    bool pressed = false;  // a left-button drag is in progress

signals:
    void Signal();
    void buttonClicked(QString name);
    void setFormMin();
    void setNormalScreen();
    void scale16();
    void scale4();
    void changeLittleVideoTypeSignal(VideoViewModel::ViewModelType type);
    void changeLittleVideoFraceSignal(VideoViewModel::VideoFraction fraction);

public slots:
    void onChangeViewModelType(VideoViewModel::ViewModelType type) { Q_UNUSED(type) }
    void onChangeFractionFract(VideoViewModel::VideoFraction fraction) { Q_UNUSED(fraction) }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

#endif  // TOOBBARANDLITTEVIDEOWIDGET_H
