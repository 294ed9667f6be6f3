/*
 * Stacks numbered rows in ascending order of their numbers, giving each a share of the height and
 * leaving the placing of tiles to the row itself. Stretch factors live in a map of their own, so
 * they outlast the rows and apply again to a later row of the same number.
 */
#include "client/video/VideoRowLayout.h"

#include <algorithm>

#include "client/video/VideoHBoxLayout.h"

void VideoRowLayout::removeItem(VideoHBoxLayout* rowLayout) {
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it->second == rowLayout) {
            // Erasing invalidates the iterator, so the loop must end here.
            m_rows.erase(it);
            return;
        }
    }
}

void VideoRowLayout::removeItem(int row) {
    auto found = m_rows.find(row);
    if (found == m_rows.end()) return;
    delete found->second;
    m_rows.erase(found);
}

bool VideoRowLayout::contains(const VideoHBoxLayout* rowLayout) const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [rowLayout](const auto& entry) { return entry.second == rowLayout; });
}

void VideoRowLayout::clear() {
    for (auto& entry : m_rows) delete entry.second;
    m_rows.clear();
}

void VideoRowLayout::resizeVideo(const QSize& size) {
    for (auto& entry : m_rows)
        if (entry.second) entry.second->resizeVideo(size);
}

// A row never gets less than its video height minus the spacing, so rows may run past the
// rectangle; with every stretch 0 that minimum is all a row gets.
void VideoRowLayout::setGeometry(int x, int y, int w, int h) {
    // QRect's corners are inclusive, hence the - 1: x 0 and w 100 give a right edge of 99.
    m_geometry = QRect(QPoint(x + m_margin, y + m_margin),
                       QPoint(x + w - m_margin - 1, y + h - m_margin - 1));
    float total = 0;
    // A row without a stretch gets an entry of 0 here.
    for (auto& entry : m_rows) total += static_cast<float>(m_stretch[entry.first]);
    const int rows = static_cast<int>(m_rows.size());
    const float available = static_cast<float>(m_geometry.height() - m_spacing * (rows - 1));
    int offset = 0;
    for (auto& entry : m_rows) {
        VideoHBoxLayout* row = entry.second;
        if (!row) continue;
        const int share =
            total > 0
                ? static_cast<int>(available * static_cast<float>(m_stretch[entry.first]) / total)
                : 0;
        // With height 400, spacing 10 and stretches 1 and 3, 390 is shared as 97 and 292; a video
        // height of 179 then lifts the first to 169.
        const int height = std::max(share, row->videoSize().height() - m_spacing);
        row->setGeometry(m_geometry.left(), m_geometry.top() + offset, w, height);
        offset += height + m_spacing;
    }
}
