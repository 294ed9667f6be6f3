#ifndef FRM_DS_H
#define FRM_DS_H

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "client/ds/BrenDsRecords.h"

namespace bvkconf {
class CBrenAntBase;
}
class CDocData;
class CMyDocViewLabel;
class CPageData;
class CToolbar_Ds;
class QScrollArea;
class QTimer;
class Ui_Frm_Ds;

// The panel that shows shared documents and whiteboards: it keeps its own model of them from
// the sink's notifications, shows the current page with its annotations in a scrolling page
// view at a scale it decides, and carries a toolbar with the document tabs that shows while
// the mouse is over it. It owns every record the sink hands it and frees each before its
// handler returns. GUI thread only.
class Frm_Ds : public QWidget {
    Q_OBJECT

public:
    explicit Frm_Ds(QWidget* parent);
    ~Frm_Ds() override;

    // Whether animation steps of presentations are shown.
    void EnablePptStepData(bool enable);
    // Forgets every document and tab and clears the page view; on leaving a conference.
    void Cleanup();
    void RemoveAllDoc();
    void RemoveAllAtn();
    void RemoveDoc(int nDocType, int nDocID);
    CDocData* FindDoc(int nDocID) const;
    CPageData* FindPage(int nDocID, int nPageID, int nStepID) const;
    CPageData* GetPageData(int nDocID, int nPageID, int nStepID) const;
    int GetDocCount() const { return m_docs.size(); }
    int GetCurrentDocID() const { return m_nCurrentDocID; }
    void SendNoDocToMainFormCheck();
    void AdjustToolBar(int width);
    // While cover, a sibling widget, is shown over the panel's left part, the page is fitted and
    // placed right of it; elsewhere or hidden it takes nothing from the page.
    void KeepClearOf(QWidget* cover);
    // Page units per displayed pixel for a page in a display mode.
    float CalcScale(int nDisplayMode, CPageData* page, float fScale) const;
    void PageDataDisplay(int nDocType, int nDocID, int nPageID, int nStepID, CPageData* page,
                         bool bNeedRequestData);
    void RefreshDisplay(CPageData* page, CPageData* basePage);

    CMyDocViewLabel* PageView() const { return m_view; }
    QScrollArea* ScrollArea() const { return m_scroll; }
    CToolbar_Ds* Toolbar() const { return m_toolbar; }
    QWidget* ToolbarHolder() const { return m_holder; }
    // The file the save dialog answers with; tests put their own in its place.
    std::function<QString()> m_askSaveFileName;

signals:
    void sgl_OnSwitchDoc(int nDocType, int nDocID);
    void sgl_OnSwitchPage(int nDocType, int nDocID, int nPageID);
    void sgl_OnSwitchPageStep(int nDocType, int nDocID, int nPageID, int nStepID);
    void sgl_OnCloseDoc(int nDocType, int nDocID, int nNextDocID);
    void sgl_OnScreenModeChange(int nScreenMode);
    void sgl_OnHaveNoDoc();

public slots:
    bool OnNewDoc(int nDocType, int nDocID, const unsigned char* docName, int nCurrentPageID,
                  int nPageCount);
    bool OnCloseDoc(int nDocType, int nDocID, int nNextDocID);
    bool OnDocNewPage(int nDocType, BrenPageInfo* pageInfo);
    bool OnSetCurrentPage(int nDocType, BrenPageInfo* pageInfo);
    bool OnRotatePage(int nDocType, BrenPageInfo* pageInfo, int nRotateValue);
    bool OnZoomPage(int nDocType, BrenPageInfo* pageInfo, int nRate);
    bool OnDocPageData(int nDocType, BrenPageInfo* pageInfo, BrenImageInfo* ImageInfo);
    bool OnDocPrintPageData(int nDocType, BrenPageInfo* pageInfo, BrenImageInfo* ImageInfo,
                            int jobid);
    bool OnCommendAnnotationAction(int nDocType, BrenPageInfo* pageInfo, CAnt_Action* action);
    bool OnNewPageStep(int nDocType, int nDocID, int nPageID, int nStepID, int nHeight, int nWidth);
    bool OnSwitchPageStep(int nDocType, int nDocID, int nPageID, int nStepID);
    bool OnDocPageStepData(int nDocType, int nDocID, int nPageID, int nStepID, int nHeight,
                           int nWidth, bool bNdf, BrenImageInfo* ImageInfo);
    bool OnDocSync(bool bSync);

    void OnButtonClose(int nDocType, int nDocID);
    void OnButtonClicked(int nDocType, int nDocID, bool bChecked);
    void slot_OnScreenModeChange(int nScreenMode);
    void slot_OnScaleChanged(float fScale);
    void slot_OnDocDisplayModeChange(int nDisplayMode);
    void slot_OnDocSave();

    void onMainToolbarEvent(bool bShow);
    void onMouseEnter();
    void onMouseLeave();
    void slot_WindwosStateChangeByMainForm(int state);
    void OnTimer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The new scale of a document's page, shown on the toolbar with the document's mode.
    void UpdateScale(CDocData* doc, CPageData* page);
    void ScaleCurrentPage(float fScale);
    // The page file the user names in a save dialog; empty when cancelled.
    QString AskSaveFileName(const QString& proposed);
    void ShowToolbar();
    void HideToolbar();
    // Takes the band the cover hides at the left from the scroll area; true when it changed.
    bool KeepClearOfCover();
    // The scroll area right of that band, height tall.
    void PlaceScrollArea(int height);
    void RefitCurrentPage();

    std::unique_ptr<Ui_Frm_Ds> m_ui;
    int m_nCurrentDocID = 0;
    int m_nLayoutThreshold = 0;
    bool m_bPptStepData = false;
    bool m_bSync = false;
    QPoint m_lastCursor;
    QTimer* m_toolbarTimer;
    QScrollArea* m_scroll;
    CMyDocViewLabel* m_view;
    CToolbar_Ds* m_toolbar;
    QWidget* m_holder;
    QWidget* m_background;
    QPointer<QWidget> m_cover;
    int m_coveredLeft = 0;                    // pixels at the left the cover hides
    QList<bvkconf::CBrenAntBase*> m_atnList;  // nothing fills it
    QList<CDocData*> m_docs;
};

#endif  // FRM_DS_H
