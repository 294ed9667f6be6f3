#ifndef FRM_DS_H
#define FRM_DS_H

#include <QWidget>

class BrenImageInfo;
class BrenPageInfo;
class CAnt_Action;

// The document view. Documents are not shown yet: it takes the sink's signals, shows an empty
// dark page and never asks for anything. GUI thread only.
class Frm_Ds : public QWidget {
    Q_OBJECT

public:
    explicit Frm_Ds(QWidget* parent);

    // Allows or forbids showing the animation steps of presentations.
    void EnablePptStepData(bool enable);
    // Deletes all documents and annotations and redraws the empty view.
    void Cleanup();

signals:
    void sgl_OnSwitchDoc(int type, int docId);
    void sgl_OnSwitchPage(int type, int docId, int pageId);
    void sgl_OnSwitchPageStep(int type, int docId, int pageId, int step);
    void sgl_OnCloseDoc(int type, int docId, int reason);
    void sgl_OnScreenModeChange(int mode);
    void sgl_OnHaveNoDoc();

public slots:
    void OnNewDoc(int, int, const unsigned char*, int, int) {}
    void OnCloseDoc(int, int, int) {}
    void OnDocNewPage(int, BrenPageInfo*) {}
    void OnSetCurrentPage(int, BrenPageInfo*) {}
    void OnRotatePage(int, BrenPageInfo*, int) {}
    void OnZoomPage(int, BrenPageInfo*, int) {}
    void OnDocPageData(int, BrenPageInfo*, BrenImageInfo*) {}
    void OnDocPrintPageData(int, BrenPageInfo*, BrenImageInfo*, int) {}
    void OnCommendAnnotationAction(int, BrenPageInfo*, CAnt_Action*) {}
    void OnNewPageStep(int, int, int, int, int, int) {}
    void OnSwitchPageStep(int, int, int, int) {}
    void OnDocPageStepData(int, int, int, int, int, int, bool, BrenImageInfo*) {}
    void slot_WindwosStateChangeByMainForm(int) {}
    void onMainToolbarEvent(bool) {}
    void onMouseLeave() {}
    void onMouseEnter() {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pptStepData = false;
};

#endif  // FRM_DS_H
