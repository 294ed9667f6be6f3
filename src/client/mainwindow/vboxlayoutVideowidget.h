#ifndef VBOXLAYOUTVIDEOWIDGET_H
#define VBOXLAYOUTVIDEOWIDGET_H

#include "client/mainwindow/VideoDisplayWidget.h"

// The little-video window's video area: small tiles without channel names in a grey frame.
// GUI thread only.
class vboxlayoutVideowidget : public VideoDisplayWidget {
    Q_OBJECT

public:
    explicit vboxlayoutVideowidget(QWidget* parent);

public slots:
    // Names stay off here whatever the setting says.
    void onDisplayChannelName(int display) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif  // VBOXLAYOUTVIDEOWIDGET_H
