/*
 * Deals the tiles of m_shown into rows through displayVideo, which picks the grid's shape, and
 * then fit trims the tile size to the widget and centres the grid. Removals and resizes start the
 * grid again from nothing. In the single view m_hidden holds the full list, including the tile on
 * show, and it becomes m_shown again when that view ends.
 */
#include "client/video/PlaneVideoViewModel.h"

#include <algorithm>

#include "client/mainwindow/VideoDisplayWidget.h"
#include "client/video/VideoHBoxLayout.h"
#include "client/video/VideoPanel.h"

namespace {
constexpr int kSpacing = 6;

void EraseFirst(std::vector<VideoPanel*>& tiles, VideoPanel* tile) {
    auto found = std::find(tiles.begin(), tiles.end(), tile);
    if (found != tiles.end()) tiles.erase(found);
}
}  // namespace

PlaneVideoViewModel::PlaneVideoViewModel(VideoDisplayWidget* widget) : VideoViewModel(widget) {
    Q_ASSERT_X(widget != nullptr, "PlaneVideoViewModel", "wdg!=NULL");
    m_rows.setSpacing(kSpacing);
}

PlaneVideoViewModel::~PlaneVideoViewModel() {
    for (VideoPanel* tile : m_shown) tile->hide();
    for (VideoPanel* tile : m_hidden) tile->hide();
    m_rows.clear();
}

VideoHBoxLayout* PlaneVideoViewModel::newRow(int number) {
    auto* row = new VideoHBoxLayout;
    row->setSpacing(kSpacing);
    m_rows.addItem(row, number);
    m_rows.setRowStretch(number, 1);
    return row;
}

void PlaneVideoViewModel::removeAllVideo() {
    m_rows.clear();
    m_columns = 0;
    m_count = 0;
    m_rowCount = 0;
}

// The tile must already be in m_shown, because adding a column deals the rows again from that
// list. A free place in the last row is used before the grid grows.
void PlaneVideoViewModel::displayVideo(VideoPanel* tile) {
    ++m_count;
    if (m_columns >= 1 && m_rowCount >= 1) {
        VideoHBoxLayout* last = m_rows[m_rowCount - 1];
        if (last && static_cast<int>(last->getVps().size()) < m_columns) {
            last->addVideo(tile);
            return;
        }
    }
    // Compares the tile area a further column would allow with that of a further row. If tiles are
    // 4 to 3 and the widget is 800 by 600, a third tile would be 266 wide in a third column but
    // 400 by 300 in a second row, so a row is added.
    const int columnWidth = widgetWidth() / (m_columns + 1);
    const int columnHeight = heightForWidth(columnWidth);
    const int rowHeight = widgetHeight() / (m_rowCount + 1);
    const int rowWidth = widthForHeight(rowHeight);
    if (qint64(columnWidth) * columnHeight < qint64(rowWidth) * rowHeight) {
        m_tileWidth = rowWidth;
        m_tileHeight = rowHeight;
        newRow(m_rowCount)->addVideo(tile);
        ++m_rowCount;
        if (m_columns == 0) m_columns = 1;
        return;
    }
    m_tileWidth = columnWidth;
    m_tileHeight = columnHeight;
    ++m_columns;
    m_rows.clear();
    m_rowCount = 0;
    VideoHBoxLayout* row = nullptr;
    // During a rebuild m_shown already holds tiles that have not had their turn, so only the first
    // m_count are dealt here; the others follow through their own displayVideo calls.
    for (int i = 0; i < m_count && i < static_cast<int>(m_shown.size()); ++i) {
        if (i % m_columns == 0) row = newRow(m_rowCount++);
        row->addVideo(m_shown[i]);
    }
}

void PlaneVideoViewModel::rebuild() {
    removeAllVideo();
    for (VideoPanel* tile : m_shown) displayVideo(tile);
}

// The tile only shrinks here, to fit the grid inside the widget; it grows again at a rebuild.
void PlaneVideoViewModel::adjustVideo(int rows, int columns) {
    // An empty grid has no tile size to work out, and the divisions below need both counts above
    // zero.
    if (rows == 0 || columns == 0) return;
    const int areaWidth = widgetWidth();
    const int areaHeight = widgetHeight();
    if (m_tileHeight * rows > areaHeight) {
        m_tileHeight = areaHeight / rows;
        m_tileWidth = widthForHeight(m_tileHeight);
    }
    if (m_tileWidth * columns > areaWidth) {
        m_tileWidth = areaWidth / columns;
        m_tileHeight = heightForWidth(m_tileWidth);
    }
    m_rows.resizeVideo(QSize(m_tileWidth, m_tileHeight));
    m_rows.setGeometry((areaWidth - columns * m_tileWidth) / 2,
                       (areaHeight - rows * m_tileHeight) / 2, columns * m_tileWidth,
                       rows * m_tileHeight);
}

void PlaneVideoViewModel::addVideo(VideoPanel* tile) {
    if (m_single) {
        m_hidden.push_back(tile);
        return;
    }
    m_shown.push_back(tile);
    displayVideo(tile);
    fit();
}

bool PlaneVideoViewModel::deleteVideo(VideoPanel* tile) {
    if (!m_single) {
        EraseFirst(m_shown, tile);
        rebuild();
        fit();
        return true;
    }
    // Taking the tile out of m_hidden keeps it from returning when the single view ends. It is
    // hidden only then, so it must live until that point, even though false is returned at once.
    EraseFirst(m_hidden, tile);
    m_pendingRemovals.push_back(tile);
    if (m_shown.size() == 1 && m_shown.front() == tile) cancelDisplayOnlyOne();
    return false;
}

void PlaneVideoViewModel::resize(const QSize&) {
    if (!m_shown.empty()) rebuild();
    fit();
}

QSize PlaneVideoViewModel::minumSize() {
    return QSize(m_columns * m_baseSize.width(), m_rowCount * m_baseSize.height());
}

// The clicked tile goes into m_hidden with the others, so arrival order survives the single view.
// With fewer than two tiles there is nothing to single out.
void PlaneVideoViewModel::panelMouseDClick(VideoPanel* tile) {
    if (m_single) {
        cancelDisplayOnlyOne();
        return;
    }
    if (m_shown.size() < 2) return;
    removeAllVideo();
    for (VideoPanel* shown : m_shown) {
        shown->hide();
        m_hidden.push_back(shown);
    }
    m_shown = {tile};
    tile->show();
    displayVideo(tile);
    fit();
    m_single = true;
}

void PlaneVideoViewModel::cancelDisplayOnlyOne() {
    for (VideoPanel* tile : m_pendingRemovals) tile->hide();
    m_pendingRemovals.clear();
    m_shown.clear();
    for (VideoPanel* tile : m_hidden) {
        tile->show();
        m_shown.push_back(tile);
    }
    m_hidden.clear();
    rebuild();
    fit();
    m_single = false;
}
