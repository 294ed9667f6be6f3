#ifndef VIDEOROWLAYOUT_H
#define VIDEOROWLAYOUT_H

#include <QRect>
#include <QSize>
#include <map>

class VideoHBoxLayout;

// Rows of tiles stacked top to bottom, sharing the height by stretch factors. Rows entered with
// addItem are destroyed by clear() and removeItem(int) only. GUI thread only.
class VideoRowLayout {
public:
    VideoRowLayout() = default;
    VideoRowLayout(const VideoRowLayout&) = delete;
    VideoRowLayout& operator=(const VideoRowLayout&) = delete;

    void setSpacing(int spacing) { m_spacing = spacing; }
    void setRowStretch(int row, int stretch) { m_stretch[row] = stretch; }
    // An existing row under the number is replaced, not destroyed.
    void addItem(VideoHBoxLayout* rowLayout, int row) { m_rows[row] = rowLayout; }
    // Forgets the first entry holding the row; the row and its stretch stay.
    void removeItem(VideoHBoxLayout* rowLayout);
    void removeItem(int row);
    VideoHBoxLayout*& operator[](int row) { return m_rows[row]; }
    bool contains(const VideoHBoxLayout* rowLayout) const;
    int count() const { return static_cast<int>(m_rows.size()); }
    void clear();
    void resizeVideo(const QSize& size);
    void setGeometry(int x, int y, int w, int h);
    QRect geometry() const { return m_geometry; }

private:
    std::map<int, VideoHBoxLayout*> m_rows;
    std::map<int, int> m_stretch;
    QRect m_geometry;
    int m_spacing = 0;
    int m_margin = 0;
};

#endif  // VIDEOROWLAYOUT_H
