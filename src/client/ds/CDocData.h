#ifndef CLIENT_DS_CDOCDATA_H
#define CLIENT_DS_CDOCDATA_H

#include <QList>
#include <QString>

#include "client/ds/BrenDsRecords.h"

namespace bvkconf {
class CBrenAntBase;
}
class CPageData;

// One open document or whiteboard as the view knows it: its pages and steps in creation
// order, the current page and step, and how its pages are shown. GUI thread only.
class CDocData {
public:
    CDocData(int nDocType, int nDocID, const char* name, int nPageCount, int nCurrentPageID);
    ~CDocData();
    CDocData(const CDocData&) = delete;
    CDocData& operator=(const CDocData&) = delete;

    void DeletePageAll();
    bool IsMe(int nDocID) const { return m_nDocID == nDocID; }
    int GetDocType() const { return m_nDocType; }
    int GetDocID() const { return m_nDocID; }
    int GetInitialPageID() const { return m_nInitialPageID; }
    const QString& GetName() const { return m_name; }
    void SetDocSize(int width, int height);
    void SetDocZoom(int zoom) { m_nZoom = zoom; }
    int GetDocZoom() const { return m_nZoom; }
    void SetKeepScale(bool keep) { m_bKeepScale = keep; }
    bool IsNeedKeepScale() const { return m_bKeepScale; }
    // Each also sets the value of every page.
    void SetDisplayMode(int mode);
    int GetDisplayMode() const { return m_nDisplayMode; }
    void SetLocalScale(float scale);
    float GetLocalScale() const { return m_fLocalScale; }

    // The page with these ids when there is one (unchanged), else a new one appended.
    CPageData* AddPage(int nFileType, int nPageID, int nStepID, int nWidth, int nHeight,
                       int nDisplayMode, float fScale);
    CPageData* FindPage(int nPageID, int nStepID) const;
    void SetCurrentPageID(int id) { m_nCurrentPageID = id; }
    void SetCurrentPageStepID(int id) { m_nCurrentStepID = id; }
    int GetCurrentPageID() const { return m_nCurrentPageID; }
    int GetCurrentPageStepID() const { return m_nCurrentStepID; }
    // A current page id of 0 becomes 1; a step of 0 means the current step, a page id of 0 or
    // less the current page.
    CPageData* GetCurrentPage(int nPageID, int nStepID);
    bool IsPageDataValid(int nPageID, int nStepID) const;
    void SetPageImage(int nPageID, int nStepID, int nFormat, const bvkconf::BrenBuffer* buffer);

    // On the page itself (step 0); nothing for a missing page or a null object.
    void AddAtn(int nPageID, bvkconf::CBrenAntBase* annotation);
    void EraseSingleAtn(int nPageID, unsigned id);
    void EraseUserAtn(int nPageID, unsigned userId);
    void EraseAllAtn(int nPageID);
    void DeletePage(int nPageID, int nStepID);
    const QList<CPageData*>& GetPages() const { return m_pages; }

private:
    int m_nDocType;
    int m_nDocID;
    int m_nInitialPageID;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nZoom = 0;
    int m_nCurrentPageID = 0;
    int m_nCurrentStepID = 0;
    int m_nDisplayMode = 0;
    float m_fLocalScale = 1.0f;
    bool m_bKeepScale = false;
    QString m_name;
    QList<CPageData*> m_pages;
};

#endif
