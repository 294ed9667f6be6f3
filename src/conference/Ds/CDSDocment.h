#ifndef CDS_DOCMENT_H
#define CDS_DOCMENT_H

#include "conference/Ds/CDSCompostion.h"
#include "conference/Ds/CDSUpHandler.h"
#include "util/h/RtString.h"

class CDSPage;

// One shared document: its pages (the children, found by page id) and what the conference
// knows of it. Its up-handler is the document manager. Used on the library's main thread.
class CDSDocment : public CDSCompostion, public CDSUpHandler {
public:
    enum {
        DOC_TYPE_DOCUMENT = 3,
        DOC_TYPE_WHITEBOARD = 5,
        DOC_TYPE_PPT = 6,
        DOC_TYPE_VIRTUAL = 10
    };

    explicit CDSDocment(CDSUpHandler* up = nullptr);
    ~CDSDocment() override;

    virtual void SetDocTitle(const CRtString& title) { m_strTitle = title; }
    virtual CRtString GetDocTitle() { return m_strTitle; }
    virtual void SetFitMode(unsigned mode) { m_dwFitMode = mode; }
    virtual unsigned GetFitMode() { return m_dwFitMode; }
    virtual void SetDocParam(unsigned param) { m_dwDocParam = param; }
    virtual unsigned GetDocParam() { return m_dwDocParam; }
    virtual void SetPageCount(unsigned) {}
    virtual void SetOwerUserNodeID(unsigned nodeId) { m_dwOwerUserNodeID = nodeId; }
    virtual unsigned GetOwerUserNodeID() { return m_dwOwerUserNodeID; }
    virtual int IsICreated() { return m_bICreated; }
    virtual void ICreated(int created) { m_bICreated = created; }
    virtual int SyncServerFlag() { return 0; }
    virtual void SetDocType(unsigned type) { m_dwDocType = type; }
    virtual unsigned GetDocType() { return m_dwDocType; }
    virtual void SetCurrentPageNo(int pageId) { m_nCurrentPageNo = pageId; }
    virtual int GetCurrentPageNo() { return m_nCurrentPageNo; }
    virtual bool IsPPT() { return m_dwDocType == DOC_TYPE_PPT; }
    virtual CDSPage* GetCurrentPage();
    // Makes `page` current when a child has its id.
    virtual void SetCurrentPage(CDSPage* page);
    virtual CDSPage* GetPageByImgBlockID(unsigned block);
    // 1, 2, 3, ... on each call.
    virtual int GetNewDataBlockID() { return ++m_nDataBlockCount; }

    // The first page holding `block` as its image or a step's image; null for 0xFFFFFFFF.
    CDSPage* GetPageByBlockID(unsigned block);
    CDSPage* GetPageByPptBlockID(unsigned block);
    void ClearDocInServerStatus() { m_dwDocInServerStatus = 0; }
    void ModifyDocInServerStatus(unsigned bits, unsigned) { m_dwDocInServerStatus |= bits; }
    unsigned GetDocInServerStatus() const { return m_dwDocInServerStatus; }
    int CloseStatus() const { return m_nCloseStatus; }
    void CloseStatus(int status) { m_nCloseStatus = status; }

private:
    CRtString m_strTitle;
    unsigned m_dwFitMode;         // the manager sets 1 for NDF documents, 2 for the others
    unsigned m_dwOwerUserNodeID;  // who opened it
    unsigned m_dwDocParam;        // the whiteboard number of a whiteboard
    int m_bICreated;
    unsigned m_dwDocType;
    int m_nCurrentPageNo;  // the current page's id
    int m_nDataBlockCount;
    unsigned m_dwDocInServerStatus;
    int m_nCloseStatus;
};

#endif
