#ifndef TOOBBARANDLITTEVIDEOWIDGET_H
#define TOOBBARANDLITTEVIDEOWIDGET_H

#include <QWidget>

#include "client/video/VideoViewModel.h"

class QGridLayout;
class VBoxLayoutWidget;
class vboxlayoutVideowidget;

// The floating little-video window: a frameless window that stays on top, with a thin toolbar
// row above a video area. It is dragged by its toolbar or its middle and resized by its corners;
// its toolbar minimises it, restores the full window, and switches the layout and tile shape in
// step with the main video area. GUI thread only.
class toobbarandlittevideowidget : public QWidget {
    Q_OBJECT

public:
    // Made without a parent, as a window of its own.
    explicit toobbarandlittevideowidget(QWidget* parent);

    // Frameless and on top of other windows; also what the window gets back after docking.
    static Qt::WindowFlags floatingFlags() {
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
               Qt::WindowStaysOnTopHint;
    }

    // The region of a position: column 1-3 (left band, middle, right band) plus 10, 20 or 30
    // for the row (toolbar, middle, bottom band).
    int countRow(QPoint position) const;
    int countFlag(QPoint position, int column) const;
    void setCursorType(int region);
    // Titles the toolbar row with the name and the participant count: the whole name when it
    // fits beside the buttons, else its first three characters and "...".
    void setCaption(const QString& name, int count);

    int toolbarHeight = 26;
    vboxlayoutVideowidget* videoArea;  // a child
    VBoxLayoutWidget* toolbarRow;      // a child
    int region = 0;
    QPoint lastGlobalPos;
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
    void onChangeViewModelType(VideoViewModel::ViewModelType type);
    void onChangeFractionFract(VideoViewModel::VideoFraction fract);

private slots:
    void onToorBarButtonClicked(QString name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kEdgeBand = 20;
    // The size the conference window gives it whenever it sets the caption, and its row's buttons.
    static constexpr int kLittleWidth = 180;
    static constexpr int kButtons = 4;
};

#endif  // TOOBBARANDLITTEVIDEOWIDGET_H
