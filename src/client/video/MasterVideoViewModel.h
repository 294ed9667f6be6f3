#ifndef MASTERVIDEOVIEWMODEL_H
#define MASTERVIDEOVIEWMODEL_H

#include <vector>

#include "client/video/VideoHBoxLayout.h"
#include "client/video/VideoRowLayout.h"
#include "client/video/VideoViewModel.h"

// The speaker layout: one large master tile (the host's, or the local user's without a roster)
// under a strip of small tiles that shows a window of the others. A double click on a strip tile
// makes it master; on the master it toggles showing the master alone. GUI thread only.
class MasterVideoViewModel : public VideoViewModel {
    Q_OBJECT

public:
    explicit MasterVideoViewModel(VideoDisplayWidget* widget);
    ~MasterVideoViewModel() override;

    void addVideo(VideoPanel* tile) override;
    bool deleteVideo(VideoPanel* tile) override;
    void resize(const QSize& size) override;
    QSize minumSize() override;
    void panelMouseDClick(VideoPanel* tile) override;

    VideoPanel* master() const { return m_master; }
    const std::vector<VideoPanel*>& others() const { return m_others; }
    bool showingOnlyMaster() const { return m_showOnlyMaster; }

public slots:
    void onMoveCursor(bool forward) override;

private:
    struct Sizes {
        QSize master;
        QSize strip;
        QSize total;
    };

    void displayVideo(VideoPanel* tile);
    void undisplayVideo(VideoPanel* tile);
    void deleteOtherVideo(VideoPanel* tile);
    Sizes calcVideoSize(const QSize& area);
    void adjustVideo(const QSize& size);
    void adjustOtherVideos(int stripWidth);
    void resetOtherVideos();
    void changeToMaster(VideoPanel* tile);
    void showOnlyMaster();
    void cancelShowOnlyMaster();
    bool isMaster(ulong user) const;
    void clampWindow();

    bool m_showOnlyMaster = false;
    int m_count = 0;
    VideoRowLayout m_rows;
    VideoHBoxLayout m_strip;
    VideoHBoxLayout m_masterRow;
    VideoPanel* m_master = nullptr;
    std::vector<VideoPanel*> m_others;
    std::vector<VideoPanel*> m_pendingAdditions;
    std::vector<VideoPanel*> m_pendingRemovals;
    int m_end = 0;
    int m_begin = 0;
    int m_othersTotal = 0;
    int m_floor = 0;
};

#endif  // MASTERVIDEOVIEWMODEL_H
