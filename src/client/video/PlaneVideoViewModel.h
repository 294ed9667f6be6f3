#ifndef PLANEVIDEOVIEWMODEL_H
#define PLANEVIDEOVIEWMODEL_H

#include <vector>

#include "client/video/VideoRowLayout.h"
#include "client/video/VideoViewModel.h"

class VideoHBoxLayout;

// The grid: tiles dealt in arrival order into rows of equal tiles, growing by a column or a row,
// whichever gives the larger tiles (a tie adds a column). A double click shows one tile alone
// until the next double click. GUI thread only.
class PlaneVideoViewModel : public VideoViewModel {
    Q_OBJECT

public:
    explicit PlaneVideoViewModel(VideoDisplayWidget* widget);
    ~PlaneVideoViewModel() override;

    void addVideo(VideoPanel* tile) override;
    bool deleteVideo(VideoPanel* tile) override;
    void resize(const QSize& size) override;
    QSize minumSize() override;
    void panelMouseDClick(VideoPanel* tile) override;

    int getRows() const { return m_rowCount; }
    int getColumns() const { return m_columns; }
    QSize tileSize() const { return {m_tileWidth, m_tileHeight}; }
    bool showingOneTile() const { return m_single; }

private:
    void displayVideo(VideoPanel* tile);
    void rebuild();
    void adjustVideo(int rows, int columns);
    void fit() { adjustVideo(m_rowCount, m_columns); }
    VideoHBoxLayout* newRow(int number);
    void removeAllVideo();
    void cancelDisplayOnlyOne();

    VideoRowLayout m_rows;
    bool m_single = false;
    int m_count = 0;
    int m_rowCount = 0;
    int m_columns = 0;
    int m_tileWidth = -1;
    int m_tileHeight = -1;
    std::vector<VideoPanel*> m_shown;
    std::vector<VideoPanel*> m_hidden;
    std::vector<VideoPanel*> m_pendingRemovals;
};

#endif  // PLANEVIDEOVIEWMODEL_H
