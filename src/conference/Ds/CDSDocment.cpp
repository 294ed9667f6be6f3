/*
 * Finds a document's pages, either the current one or the one holding a data block. The current
 * page is kept as an id and looked up on each call, so a removed page leaves no dangling pointer.
 * Block searches walk the pages in insertion order.
 */
#include "conference/Ds/CDSDocment.h"

#include "conference/Ds/CDSPage.h"

namespace {
// A block id no page may be found by.
const unsigned kNoBlock = 0xFFFFFFFF;
}  // namespace

CDSDocment::CDSDocment(CDSUpHandler* up)
    : CDSUpHandler(up),
      m_dwFitMode(0),
      m_dwOwerUserNodeID(0),
      m_dwDocParam(0),
      m_bICreated(0),
      m_dwDocType(0),
      m_nCurrentPageNo(0),
      m_nDataBlockCount(0),
      m_dwDocInServerStatus(0),
      m_nCloseStatus(1) {}

CDSDocment::~CDSDocment() {}

CDSPage* CDSDocment::GetCurrentPage() {
    // Null when no child has the stored id.
    return dynamic_cast<CDSPage*>(FindByID(static_cast<unsigned>(m_nCurrentPageNo)));
}

void CDSDocment::SetCurrentPage(CDSPage* page) {
    if (page && FindByID(page->GetID())) m_nCurrentPageNo = static_cast<int>(page->GetID());
}

CDSPage* CDSDocment::GetPageByImgBlockID(unsigned block) { return GetPageByBlockID(block); }

CDSPage* CDSDocment::GetPageByBlockID(unsigned block) {
    if (block == kNoBlock) return nullptr;
    for (CDSObjBase* child : Children()) {
        auto* page = dynamic_cast<CDSPage*>(child);
        if (page && page->IsBlockIDExited(block)) return page;
    }
    return nullptr;
}

CDSPage* CDSDocment::GetPageByPptBlockID(unsigned block) {
    // Pages start with this value as their PPT block, so without the test the first such page
    // would match.
    if (block == kNoBlock) return nullptr;
    for (CDSObjBase* child : Children()) {
        auto* page = dynamic_cast<CDSPage*>(child);
        if (page && page->GetPptDataBlockID() == block) return page;
    }
    return nullptr;
}
