/*
 * Keeps the pages and steps of a document in one flat list and passes each call on to the entry
 * whose page id and step id both match. The list owns its CPageData objects: AddPage creates them,
 * and DeletePage, DeletePageAll or the destructor frees them, so a pointer handed out lasts no
 * longer than that. When no entry matches, the call does nothing or returns null or false.
 */
#include "client/ds/CDocData.h"

#include "client/ds/CPageData.h"

using bvkconf::BrenBuffer;
using bvkconf::CBrenAntBase;

// The unnamed page count is ignored. The page id given here is kept only as the initial one; the
// current page id stays 0 until SetCurrentPageID or GetCurrentPage changes it.
CDocData::CDocData(int nDocType, int nDocID, const char* name, int, int nCurrentPageID)
    : m_nDocType(nDocType),
      m_nDocID(nDocID),
      m_nInitialPageID(nCurrentPageID),
      m_name(QString::fromUtf8(name ? name : "")) {}

CDocData::~CDocData() { DeletePageAll(); }

void CDocData::DeletePageAll() {
    qDeleteAll(m_pages);
    // qDeleteAll frees the pages but leaves their pointers in the list, so without this a later
    // lookup would read freed memory.
    m_pages.clear();
}

void CDocData::SetDocSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
}

void CDocData::SetDisplayMode(int mode) {
    m_nDisplayMode = mode;
    for (CPageData* page : m_pages) page->SetDisplayMode(mode);
}

void CDocData::SetLocalScale(float scale) {
    m_fLocalScale = scale;
    for (CPageData* page : m_pages) page->SetScale(scale);
}

CPageData* CDocData::AddPage(int nFileType, int nPageID, int nStepID, int nWidth, int nHeight,
                             int nDisplayMode, float fScale) {
    if (CPageData* page = FindPage(nPageID, nStepID)) return page;
    auto* page = new CPageData(this, nFileType, m_nDocID, nPageID, nStepID, nWidth, nHeight,
                               nDisplayMode, fScale);
    m_pages.append(page);
    return page;
}

CPageData* CDocData::FindPage(int nPageID, int nStepID) const {
    for (CPageData* page : m_pages) {
        if (page->IsMe(nPageID, nStepID)) return page;
    }
    return nullptr;
}

CPageData* CDocData::GetCurrentPage(int nPageID, int nStepID) {
    if (m_nCurrentPageID == 0) m_nCurrentPageID = 1;
    // With current page 3 and current step 2, (0, 0) finds page 3 step 2, and (5, 0) looks for
    // page 5 step 2, giving null if that step was not added.
    const int step = nStepID == 0 ? m_nCurrentStepID : nStepID;
    return FindPage(nPageID <= 0 ? m_nCurrentPageID : nPageID, step);
}

bool CDocData::IsPageDataValid(int nPageID, int nStepID) const {
    CPageData* page = FindPage(nPageID, nStepID);
    return page && page->IsPageDataValid();
}

void CDocData::SetPageImage(int nPageID, int nStepID, int nFormat, const BrenBuffer* buffer) {
    CPageData* page = FindPage(nPageID, nStepID);
    if (buffer && page) page->SetImageData(nFormat, buffer);
}

void CDocData::AddAtn(int nPageID, CBrenAntBase* annotation) {
    CPageData* page = FindPage(nPageID, 0);
    if (annotation && page) page->AddAtn(annotation);
}

void CDocData::EraseSingleAtn(int nPageID, unsigned id) {
    if (CPageData* page = FindPage(nPageID, 0)) page->EraseSingleAtn(id);
}

void CDocData::EraseUserAtn(int nPageID, unsigned userId) {
    if (CPageData* page = FindPage(nPageID, 0)) page->EraseUserAtn(userId);
}

void CDocData::EraseAllAtn(int nPageID) {
    if (CPageData* page = FindPage(nPageID, 0)) page->EraseAllAtn();
}

void CDocData::DeletePage(int nPageID, int nStepID) {
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->IsMe(nPageID, nStepID)) {
            delete m_pages.takeAt(i);
            return;
        }
    }
}
