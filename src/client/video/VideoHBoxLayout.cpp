/*
 * Keeps a row of borrowed tiles in order and places them side by side whenever a tile or the
 * rectangle changes. A new spacing or video size shows only at the next adjustVideo(). Tiles must
 * outlive their entry here, since clear() and the destructor still hide them.
 */
#include "client/video/VideoHBoxLayout.h"

#include <algorithm>

#include "client/video/VideoPanel.h"

VideoHBoxLayout::~VideoHBoxLayout() { clear(); }

void VideoHBoxLayout::addVideo(VideoPanel* tile) {
    m_tiles.push_back(tile);
    adjustVideo();
}

void VideoHBoxLayout::removeVideo(VideoPanel* tile) {
    m_tiles.remove(tile);
    adjustVideo();
}

void VideoHBoxLayout::replaceVideo(VideoPanel* old, VideoPanel* replacement) {
    auto found = std::find(m_tiles.begin(), m_tiles.end(), old);
    if (found != m_tiles.end()) *found = replacement;
}

void VideoHBoxLayout::clear() {
    for (VideoPanel* tile : m_tiles) tile->hide();
    m_tiles.clear();
}

void VideoHBoxLayout::setGeometry(int x, int y, int w, int h) {
    m_geometry = QRect(x, y, w, h);
    adjustVideo();
}

// The tiles share out the gaps so that n tiles and their gaps take about n video widths.
void VideoHBoxLayout::adjustVideo() {
    const int count = static_cast<int>(m_tiles.size());
    if (count == 0) return;
    const int gaps = m_spacing * (count - 1);
    // Three tiles of video width 316 with spacing 6 have gaps of 12, so each is 312 wide and the
    // row takes 3 * 312 + 12 = 948.
    const int tileWidth = m_videoSize.width() - gaps / count;
    const int margin = std::max(0, (m_geometry.width() - (count * tileWidth + gaps)) / 2);
    int left = m_geometry.left() + margin;
    for (VideoPanel* tile : m_tiles) {
        tile->setGeometry(left, m_geometry.top(), tileWidth, m_geometry.height());
        tile->show();
        left += tileWidth + m_spacing;
    }
}
