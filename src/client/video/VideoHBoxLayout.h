#ifndef VIDEOHBOXLAYOUT_H
#define VIDEOHBOXLAYOUT_H

#include <QRect>
#include <QSize>
#include <list>
#include <vector>

class VideoPanel;

// One row of equally wide video tiles, centred in the row's rectangle (left-aligned when the
// tiles are wider than it). Not a QLayout: the view models call it whenever something changes.
// It borrows the tiles; destroying the row hides them. GUI thread only.
class VideoHBoxLayout {
public:
    VideoHBoxLayout() = default;
    ~VideoHBoxLayout();
    VideoHBoxLayout(const VideoHBoxLayout&) = delete;
    VideoHBoxLayout& operator=(const VideoHBoxLayout&) = delete;

    void setSpacing(int spacing) { m_spacing = spacing; }
    void resizeVideo(const QSize& size) { m_videoSize = size; }
    QSize videoSize() const { return m_videoSize; }
    void addVideo(VideoPanel* tile);
    // Removes every entry of the tile.
    void removeVideo(VideoPanel* tile);
    // Puts replacement where the first entry of old is; does not lay the row out again.
    void replaceVideo(VideoPanel* old, VideoPanel* replacement);
    void clear();
    std::vector<VideoPanel*> getVps() const { return {m_tiles.begin(), m_tiles.end()}; }
    void setGeometry(int x, int y, int w, int h);
    QRect geometry() const { return m_geometry; }
    void adjustVideo();

private:
    QSize m_videoSize{0, 0};
    std::list<VideoPanel*> m_tiles;
    QRect m_geometry;
    int m_spacing = 0;
};

#endif  // VIDEOHBOXLAYOUT_H
