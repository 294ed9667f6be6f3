#ifndef VIDEOPANEL_H
#define VIDEOPANEL_H

#include <QString>
#include <QWidget>
#include <memory>
#include <mutex>

// One video channel's tile: it keeps at most one unpainted picture (packed RGB, R G B, rows top
// to bottom without padding) and paints it cropped to its own aspect, cutting top and bottom
// evenly. Pictures of another length than the expected size are refused and the tile goes blank.
// GUI thread only; the mutex orders a picture against a size change.
class VideoPanel : public QWidget {
    Q_OBJECT

public:
    VideoPanel(ulong channel, ulong user, QWidget* parent);

    virtual void resolutionChanged(int width, int height);
    virtual void setVideoData(const uchar* data, uint len);
    // Drops a picture not painted yet and paints the tile without one.
    void clearPicture();

    ulong channelId() const { return m_channel; }
    ulong userId() const { return m_user; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // A line drawn in the middle of the tile while it shows no picture; empty draws none.
    QString notice() const { return m_notice; }
    void setNotice(const QString& notice);
    QSize pictureSize() const;
    bool hasFrame() const { return m_hasFrame; }

signals:
    void mouseDoubleClick(VideoPanel* tile);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPicture(QPainter& painter);
    void paintNotice(QPainter& painter);

    uint m_length = 0;
    std::unique_ptr<uchar[]> m_frame;
    bool m_hasFrame = false;
    bool m_ready = true;
    QString m_name;
    QString m_notice;
    qint64 m_width = 320;
    qint64 m_height = 240;
    ulong m_channel;
    ulong m_user;
    mutable std::mutex m_mutex;
};

#endif  // VIDEOPANEL_H
