/*
 * Sorts arriving tiles into the master or m_others, after which adjustVideo works out the sizes
 * and refills the two rows. The half-open range from m_begin to m_end picks which of m_others the
 * strip holds, so code that changes m_others has to keep that range in step. While the master is
 * shown alone, arrivals and removals of other tiles wait in two queues until cancelShowOnlyMaster
 * replays them.
 */
#include "client/video/MasterVideoViewModel.h"

#include <algorithm>

#include "client/mainwindow/VideoDisplayWidget.h"
#include "client/roster/CUserInfo.h"
#include "client/video/LocalUser.h"
#include "client/video/VideoPanel.h"

namespace {
constexpr int kStripRow = 0;
constexpr int kMasterRow = 1;
}  // namespace

MasterVideoViewModel::MasterVideoViewModel(VideoDisplayWidget* widget) : VideoViewModel(widget) {
    m_rows.setSpacing(6);
    // The 1 to 3 stretch matches calcVideoSize, where the strip is a third of the master's height.
    // The strip joins m_rows only once there are two tiles.
    m_rows.setRowStretch(kStripRow, 1);
    m_rows.setRowStretch(kMasterRow, 3);
    m_strip.setSpacing(6);
    m_masterRow.setSpacing(0);
    m_rows.addItem(&m_masterRow, kMasterRow);
}

// The rows are members; the row layout only borrows them here, so it must not destroy them.
MasterVideoViewModel::~MasterVideoViewModel() {
    if (m_showOnlyMaster) {
        cancelShowOnlyMaster();
        m_showOnlyMaster = false;
    }
}

bool MasterVideoViewModel::isMaster(ulong user) const {
    if (CUserInfo* roster = m_widget->m_pUserInfo) return roster->IsHost(user);
    return user == LocalUserId();
}

// The first tile becomes master whoever it belongs to. A later tile that isMaster accepts takes
// over, and the one it displaces goes to the end of m_others.
void MasterVideoViewModel::displayVideo(VideoPanel* tile) {
    ++m_count;
    if (m_count > 1 && !isMaster(tile->userId())) {
        m_others.push_back(tile);
        return;
    }
    if (tile == m_master) return;
    if (m_count > 1 && m_master) m_others.push_back(m_master);
    m_master = tile;
}

void MasterVideoViewModel::addVideo(VideoPanel* tile) {
    if (m_showOnlyMaster) {
        m_pendingAdditions.push_back(tile);
        return;
    }
    displayVideo(tile);
    adjustVideo(widgetSize());
}

// Gives false when the removal is only queued: cancelShowOnlyMaster still uses the pointer, so the
// tile has to live until then. Removing the master ends the single view first.
bool MasterVideoViewModel::deleteVideo(VideoPanel* tile) {
    if (m_showOnlyMaster) {
        if (tile != m_master) {
            m_pendingRemovals.push_back(tile);
            return false;
        }
        cancelShowOnlyMaster();
        m_showOnlyMaster = false;
    }
    undisplayVideo(tile);
    adjustVideo(widgetSize());
    return true;
}

// A removed master is replaced by the last of the others, taken out of the strip like any other
// tile that leaves it, so the strip row goes when it empties.
void MasterVideoViewModel::undisplayVideo(VideoPanel* tile) {
    --m_count;
    if (tile != m_master) {
        deleteOtherVideo(tile);
        return;
    }
    if (m_others.empty()) {
        m_masterRow.removeVideo(tile);
        m_master = nullptr;
        return;
    }
    VideoPanel* successor = m_others.back();
    deleteOtherVideo(successor);
    m_masterRow.replaceVideo(m_master, successor);
    m_master = successor;
}

void MasterVideoViewModel::deleteOtherVideo(VideoPanel* tile) {
    auto found = std::find(m_others.begin(), m_others.end(), tile);
    if (found == m_others.end()) return;
    // A tile removed before the window shifts both ends down, so the same tiles stay in view: with
    // five others and the window 2 to 4, removing index 0 gives 1 to 3.
    if (found - m_others.begin() < m_begin) {
        m_end = std::min(m_end - 1, m_othersTotal);
        m_begin = std::max(m_floor, m_begin - 1);
    }
    m_others.erase(found);
    m_strip.removeVideo(tile);
    if (m_strip.getVps().empty()) m_rows.removeItem(&m_strip);
    const int others = static_cast<int>(m_others.size());
    // A window that now reaches past the list loses its last place: 3 to 5 of five becomes 3 to 4
    // once four are left.
    if (m_end - m_begin > others || m_end > others) m_end = std::min(m_end - 1, m_othersTotal);
    clampWindow();
}

// Keeps the strip's window inside the others whatever sequence of removals came before.
void MasterVideoViewModel::clampWindow() {
    const int others = static_cast<int>(m_others.size());
    // The end is clamped first because it is the upper bound for the beginning.
    m_end = std::clamp(m_end, 0, others);
    m_begin = std::clamp(m_begin, m_floor, m_end);
}

// Not a pure calculation: with two or more tiles it also puts the strip back into m_rows and
// resizes it. For an area 600 high, wide enough for the master, the master gets 450 and the strip
// 150, which fills the height. A narrower area reduces the master to its width, and the strip
// follows.
MasterVideoViewModel::Sizes MasterVideoViewModel::calcVideoSize(const QSize& area) {
    int h = m_count == 1 ? area.height() : static_cast<int>(area.height() * 0.75);
    int w = widthForHeight(h);
    if (w > area.width()) {
        h = heightForWidth(area.width());
        w = widthForHeight(h);
    }
    Sizes sizes;
    if (m_count >= 2) {
        if (!m_rows.contains(&m_strip)) m_rows.addItem(&m_strip, kStripRow);
        const int stripHeight = static_cast<int>(static_cast<float>(h) / 3);
        sizes.strip = QSize(widthForHeight(stripHeight), stripHeight);
        m_strip.resizeVideo(sizes.strip);
    } else {
        sizes.strip = QSize(0, 0);
    }
    sizes.master = QSize(w, h);
    sizes.total = QSize(w, h + sizes.strip.height());
    return sizes;
}

void MasterVideoViewModel::adjustVideo(const QSize& size) {
    if (m_count == 0) return;
    m_masterRow.clear();
    const QSize minimum = minumSize();
    Sizes sizes = calcVideoSize(size);
    // A layout below the minimum is worked out again with the minimum in the dimension that fell
    // short, so it can end up larger than the widget.
    if (sizes.total.width() < minimum.width()) {
        sizes = sizes.total.height() < minimum.height()
                    ? calcVideoSize(minimum)
                    : calcVideoSize(QSize(minimum.width(), size.height()));
    } else if (sizes.total.height() < minimum.height()) {
        sizes = calcVideoSize(QSize(size.width(), minimum.height()));
    }
    m_masterRow.resizeVideo(sizes.master);
    m_rows.setGeometry(0, (size.height() - sizes.total.height()) / 2, size.width(),
                       sizes.total.height());
    if (m_master) m_masterRow.addVideo(m_master);
    if (m_count >= 2) adjustOtherVideos(sizes.strip.width());
}

// Fits the window to the number of strip tiles the widget's width can hold. Growth goes to the
// right first and takes what is missing from the left: with five others, a window of 2 to 4 and
// room for five, the end moves to 5 and the beginning to 0.
void MasterVideoViewModel::adjustOtherVideos(int stripWidth) {
    m_othersTotal = static_cast<int>(m_others.size());
    const int fit = stripWidth > 0 ? widgetWidth() / stripWidth : 0;
    const int shown = m_end - m_begin;
    if (fit > shown) {
        const int wanted = fit - shown;
        const int end = std::min(m_end + wanted, m_othersTotal);
        const int shortfall = wanted - (end - m_end);
        m_end = end;
        if (shortfall > 0) m_begin = std::max(m_floor, m_begin - shortfall);
    } else if (fit < shown) {
        // Shrinking drops tiles from the right: 1 to 5 with room for two hides indexes 4 and 3 and
        // leaves 1 to 3.
        for (int i = 1; i <= shown - fit; ++i)
            if (m_end - i >= 0 && m_end - i < m_othersTotal) m_others[m_end - i]->hide();
        m_end = std::min(m_end - (shown - fit), m_othersTotal);
    }
    resetOtherVideos();
}

void MasterVideoViewModel::resetOtherVideos() {
    clampWindow();
    const std::vector<VideoPanel*> window(m_others.begin() + m_begin, m_others.begin() + m_end);
    // An unchanged window keeps its tiles in place instead of taking them out and adding them
    // again.
    if (m_strip.getVps() == window) return;
    m_strip.clear();
    for (VideoPanel* tile : window) m_strip.addVideo(tile);
}

// Slides the window by one tile without changing its width, and does nothing once it touches the
// end it is moving towards.
void MasterVideoViewModel::onMoveCursor(bool forward) {
    const int others = static_cast<int>(m_others.size());
    if (forward) {
        if (m_end == others) return;
        m_end = std::min(m_end + 1, m_othersTotal);
        m_begin = std::max(m_floor, m_begin + 1);
    } else {
        if (m_begin == 0) return;
        m_end = std::min(m_end - 1, m_othersTotal);
        m_begin = std::max(m_floor, m_begin - 1);
    }
    resetOtherVideos();
}

void MasterVideoViewModel::resize(const QSize& size) {
    if (m_showOnlyMaster)
        showOnlyMaster();
    else
        adjustVideo(size);
}

QSize MasterVideoViewModel::minumSize() {
    if (m_count == 0) return QSize(0, 0);
    if (m_count == 1) return QSize(2 * m_baseSize.width(), m_baseSize.height());
    return QSize(2 * m_baseSize.width(), 2 * m_baseSize.height());
}

void MasterVideoViewModel::panelMouseDClick(VideoPanel* tile) {
    if (tile != m_master) {
        changeToMaster(tile);
    } else if (!m_showOnlyMaster) {
        showOnlyMaster();
    } else {
        cancelShowOnlyMaster();
        m_showOnlyMaster = false;
    }
}

void MasterVideoViewModel::changeToMaster(VideoPanel* tile) {
    auto found = std::find(m_others.begin(), m_others.end(), tile);
    if (found == m_others.end() || !m_master) return;
    m_masterRow.replaceVideo(m_master, tile);
    m_strip.replaceVideo(tile, m_master);
    // The master's rectangle is saved before it is overwritten, so the two tiles trade places
    // without a new layout pass. The old master also takes the other's slot in m_others, which
    // leaves the window's indexes valid.
    const QRect masterPlace = m_master->geometry();
    m_master->setGeometry(tile->geometry());
    tile->setGeometry(masterPlace);
    *found = m_master;
    m_master = tile;
}

// Also called by resize while the single view is on, so it must bear repeating. The count cannot
// fall below two meanwhile, as changes are queued.
void MasterVideoViewModel::showOnlyMaster() {
    if (m_count < 2) return;
    m_showOnlyMaster = true;
    for (VideoPanel* tile : m_others) tile->hide();
    m_rows.removeItem(&m_strip);
    const int areaWidth = widgetWidth();
    const int areaHeight = widgetHeight();
    int h = areaHeight;
    int w = widthForHeight(h);
    if (w > areaWidth) {
        h = heightForWidth(areaWidth);
        w = widthForHeight(h);
    }
    m_masterRow.resizeVideo(QSize(w, h));
    m_rows.setGeometry(0, (areaHeight - h) / 2, areaWidth, h);
}

void MasterVideoViewModel::cancelShowOnlyMaster() {
    // Additions are replayed before removals, so a tile that both came and left during the single
    // view is in the lists when its removal runs.
    for (VideoPanel* tile : m_pendingAdditions) displayVideo(tile);
    for (VideoPanel* tile : m_pendingRemovals) undisplayVideo(tile);
    if (m_count > 1 && !m_rows.contains(&m_strip)) m_rows.addItem(&m_strip, kStripRow);
    m_showOnlyMaster = false;
    adjustVideo(widgetSize());
    m_pendingAdditions.clear();
    // Removed tiles are hidden after the layout pass, so nothing that pass does can leave them
    // visible.
    for (VideoPanel* tile : m_pendingRemovals) tile->hide();
    m_pendingRemovals.clear();
}
