#ifndef VIDEOVIEWMODEL_H
#define VIDEOVIEWMODEL_H

#include <QObject>
#include <QSize>

class VideoDisplayWidget;
class VideoPanel;

// Where the tiles of a video area go: the speaker layout or the grid. Every tile keeps the tile
// shape (16:9 or 4:3), which is one setting for the whole program, so both video areas follow a
// change at their next layout. A model borrows its display widget and the tiles. GUI thread only.
class VideoViewModel : public QObject {
    Q_OBJECT

public:
    enum VideoFraction { Fraction16x9 = 0, Fraction4x3 = 1 };
    enum ViewModelType { ViewModelMaster = 0, ViewModelPlane = 1 };

    static float s_width_fract;
    static float s_height_fract;

    explicit VideoViewModel(VideoDisplayWidget* widget) : m_widget(widget) {}

    virtual void addVideo(VideoPanel* tile) = 0;
    // True: the display widget closes the tile now; false: the model keeps it and closes it later.
    virtual bool deleteVideo(VideoPanel* tile) = 0;
    virtual void setMinVideoSize(const QSize& size) { m_baseSize = size; }
    virtual void resize(const QSize& size) = 0;
    virtual QSize minumSize() = 0;
    virtual void changeFraction(VideoFraction fraction, const QSize& size);
    virtual void panelMouseDClick(VideoPanel* tile) = 0;

public slots:
    // Scrolls the speaker layout's strip; nothing sends it yet.
    virtual void onMoveCursor(bool forward) { Q_UNUSED(forward) }

protected:
    int widgetWidth() const;
    int widgetHeight() const;
    QSize widgetSize() const { return {widgetWidth(), widgetHeight()}; }
    // The height and width that keep the tile shape, truncated as the layouts expect.
    static int heightForWidth(int width);
    static int widthForHeight(int height);

    VideoDisplayWidget* m_widget;
    QSize m_baseSize{316, 179};
};

#endif  // VIDEOVIEWMODEL_H
