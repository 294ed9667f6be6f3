#ifndef VBOXLAYOUTVIDEOWIDGET_H
#define VBOXLAYOUTVIDEOWIDGET_H

#include "client/mainwindow/VideoDisplayWidget.h"

// The little-video window's video area: a display without channel names. GUI thread only.
class vboxlayoutVideowidget : public VideoDisplayWidget {
    Q_OBJECT

public:
    explicit vboxlayoutVideowidget(QWidget* parent);

public slots:
    void onDisplayChannelName(int display) override;
};

#endif  // VBOXLAYOUTVIDEOWIDGET_H
