#include "conference/Ds/Component/CDSDocManager.h"

#include "Common/apppdu/CDsPduPDDocumentV25.h"
#include "Common/apppdu/CDsPduPDPageV25.h"
#include "Common/apppdu/tagCmdPageChange.h"
#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSCmdRotatePage.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPage.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSCmdZoomPage.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "h/SDKInterfaces/IConfData.h"
#include "util/h/RtDebug.h"
#include "util/h/RtString.h"

namespace {
const int kGrowBy = 4096;
const unsigned char kDocNew = 1;
const unsigned char kDocClose = 3;
const unsigned char kDocSwitchTo = 4;
const unsigned char kPageAppend = 1;
const unsigned char kPageSwitchTo = 4;
}  // namespace

CDSDocManager::CDSDocManager(CDSUpHandler* upper)
    : CDSUpHandler(upper),
      m_pCurrentDoc(nullptr),
      m_pConfData(nullptr),
      m_dwUserID(0),
      m_dwNodeID(0),
      m_bShareSync(0),
      m_CryptBuf(kCryptBufSize, 0),
      m_pVirtualDoc(nullptr) {}

CDSDocManager::~CDSDocManager() { delete m_pVirtualDoc; }

unsigned CDSDocManager::LocalNodeID() {
    CBrenRosterInfo* roster = GetDsRosterInfo();
    return roster ? static_cast<unsigned>(roster->GetNodeId()) : 0;
}

bool CDSDocManager::IsLocalPresenter() {
    CBrenRosterInfo* roster = GetDsRosterInfo();
    return roster && roster->IsPresentor();
}

bool CDSDocManager::IsLocalHost() {
    CBrenRosterInfo* roster = GetDsRosterInfo();
    return roster && roster->IsHost();
}

void CDSDocManager::SendPdu(CEMMemArchive& archive) {
    SendData(archive.GetArchiveSize(), archive.GetBuffer());
}

CDSDocment* CDSDocManager::FindDoc(unsigned docId) const {
    return dynamic_cast<CDSDocment*>(FindByID(docId));
}

CDSPage* CDSDocManager::FindPage(unsigned docId, unsigned pageId) const {
    CDSDocment* doc = FindDoc(docId);
    return doc ? dynamic_cast<CDSPage*>(doc->FindByID(pageId)) : nullptr;
}

int CDSDocManager::SendCommand(CDSCmdBase* cmd) {
    if (!cmd) {
        RT_ERROR_TRACE("CDSDocManager::SendCommand the cmd object is NULL!!");
        return 10001;
    }
    switch (static_cast<unsigned>(cmd->GetCmdType())) {
        case DSCMD_BASE:
            return 0;
        case DSCMD_NEWDOC: {
            auto* newDoc = static_cast<CDSCmdNewDoc*>(cmd);
            int id = NewDoc(newDoc);
            newDoc->m_dwDocID = static_cast<unsigned>(id);
            return id;
        }
        case DSCMD_NEWPAGE:
            NewPage(static_cast<CDSCmdNewPage*>(cmd));
            return 0;
        case DSCMD_SWITCHDOC:
            SwitchDoc(static_cast<CDSCmdSwitchDoc*>(cmd));
            return 0;
        case DSCMD_SWITCHPAGE:
            SwitchPage(static_cast<CDSCmdSwitchPage*>(cmd));
            return 0;
        case DSCMD_CLOSEPAGE:
            RT_WARNING_TRACE(
                "CDSDocManager::SendCommand receive a DSCMD_CLOSEPAGE commend is crazy!!");
            return 0;
        case DSCMD_CLOSEDOC:
            CloseDoc(static_cast<CDSCmdCloseDoc*>(cmd));
            return 0;
        case DSCMD_NEWANT:
            NewAnnotation(static_cast<CDSCmdNewAnt*>(cmd));
            return 0;
        case DSCMD_REMOVEANT:
            RemoveAnt(static_cast<CDSCmdRemoveAnt*>(cmd));
            return 0;
        case DSCMD_REMOVEMYANT:
            RemoveMyAnt(static_cast<CDSCmdRemoveMyAnt*>(cmd));
            return 0;
        case DSCMD_PAGEDATA:
            PageData(static_cast<CDSCmdPageData*>(cmd));
            return 0;
        case DSCMD_REMOVEALLANT:
            RemoveAllAnt(static_cast<CDSCmdRemoveAllAnt*>(cmd));
            return 0;
        case DSCMD_ROTATEPAGE:
            RotatePage(static_cast<CDSCmdRotatePage*>(cmd));
            return 0;
        case DSCMD_ZOOMPAGE:
            ZoomPage(static_cast<CDSCmdZoomPage*>(cmd));
            return 0;
        case DSCMD_SYNC:
            SetShareSync(static_cast<CDSCmdSync*>(cmd));
            return 0;
        case DSCMD_SWITCHPAGESTEP:
            SwitchPageStep(static_cast<CDSCmdSwitchPageStep*>(cmd));
            return 0;
        default:
            RT_ERROR_TRACE("CDSDocManager::SendCommend the cmd type is not find.!!");
            return 0;
    }
}

void CDSDocManager::ClearDocuments() {
    m_pCurrentDoc = nullptr;
    Clear();
}

CDSDocment* CDSDocManager::GetNewDoc() {
    auto* doc = new CDSDocment(this);
    Insert(doc);
    return doc;
}

unsigned CDSDocManager::ObtainNewDocID() {
    unsigned id = 0;
    int result = AllocFileHandle(id, CRtString(), 1, 0);
    RT_INFO_TRACE("DWORD CDSDocManager::ObtainNewDocID() dwNewDocID:"
                  << id << ",AllocFileHadle result:" << result);
    return id;
}

unsigned CDSDocManager::GetWBNameIndex() {
    unsigned largest = 0;
    for (CDSObjBase* child : Children()) {
        auto* doc = dynamic_cast<CDSDocment*>(child);
        if (doc && doc->GetDocType() == CDSDocment::DOC_TYPE_WHITEBOARD &&
            doc->GetDocParam() > largest)
            largest = doc->GetDocParam();
    }
    return largest + 1;
}

int CDSDocManager::NewDoc(CDSCmdNewDoc* cmd) {
    CDSDocment* previous = m_pCurrentDoc;
    CDSDocment* doc = GetNewDoc();
    m_pCurrentDoc = doc;
    unsigned id = ObtainNewDocID();
    if (id == 0) {
        // Without an id nobody can reach the document: take it out again rather than leave
        // an unnumbered current document behind.
        Remove(doc);  // deletes it
        m_pCurrentDoc = previous;
        return -1;
    }
    doc->SetID(id);
    doc->SetDocTitle(CRtString(cmd->m_pszTitle ? cmd->m_pszTitle : ""));
    doc->SetPageCount(static_cast<unsigned>(cmd->m_nPageCount));
    if (cmd->GetDocType() == CDSDocment::DOC_TYPE_WHITEBOARD) {
        unsigned index = GetWBNameIndex();
        doc->SetDocType(CDSDocment::DOC_TYPE_WHITEBOARD);
        doc->SetDocParam(index);
    } else {
        doc->SetDocType(CDSDocment::DOC_TYPE_DOCUMENT);
    }
    doc->SetFitMode(2);
    doc->ICreated(1);
    doc->SetOwerUserNodeID(LocalNodeID());
    SendNewDoc(id);
    return static_cast<int>(id);
}

unsigned CDSDocManager::SendNewDoc(unsigned docId) {
    CDSDocment* doc = FindDoc(docId);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::SendNewDoc Not find doc DocId:" << docId);
        return 0;
    }
    CDsPduPDDocumentV25 pdu(kDocNew, LocalNodeID(), docId, doc->GetDocParam(),
                            static_cast<int>(doc->GetDocType()), doc->GetDocTitle());
    pdu.SetPageTotalCount(doc->GetCompostorCount());
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    RT_INFO_TRACE("CDSDocManager::SendNewDoc() DocM_New send pdu!");
    SendPdu(archive);
    return 1;
}

unsigned CDSDocManager::NewPage(CDSCmdNewPage* cmd) {
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::NewPage doc is not exist docid" << cmd->m_dwDocID);
        return 0;
    }
    auto* page = new CDSPage(doc);
    doc->Insert(page);
    doc->SetCurrentPageNo(static_cast<int>(cmd->m_dwPageID));
    page->SetID(cmd->m_dwPageID);
    page->SetWidth(cmd->m_dwWidth);
    page->SetHeight(cmd->m_dwHeight);
    page->SetBlockID(0);
    bool whiteboard = cmd->GetDocType() == CDSDocment::DOC_TYPE_WHITEBOARD;
    if (!whiteboard) page->SetBlockID(static_cast<unsigned>(doc->GetNewDataBlockID()));
    if (cmd->m_bIsSecondData)
        page->SetPptDataBlockID(static_cast<unsigned>(doc->GetNewDataBlockID()));
    page->SetUserData(LocalNodeID());
    if (whiteboard) {
        // A whiteboard page has no picture to upload, so it is announced now.
        page->SetPageDeviceSupport(7);
        CEMMemArchive info(kGrowBy);
        page->SerializeInfoToArchive(info);
        CDsPduPDPageV25 pdu(kPageAppend, page->GetID(), page->GetImgBlockID(), doc->GetID(),
                            cmd->m_dwWidth, cmd->m_dwHeight, 0);
        pdu.SetUserNodeID(LocalNodeID());
        pdu.SetDependsDataInfo(info.GetBuffer(), info.GetArchiveSize(), 0);
        CEMMemArchive archive(kGrowBy);
        pdu.SerializeToArchive(archive);
        SendPdu(archive);
    }
    return cmd->m_dwPageID;
}

int CDSDocManager::SwitchDoc(CDSCmdSwitchDoc* cmd) {
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::SwitchDoc not find Doc:" << cmd->m_dwDocID);
        return 0;
    }
    if (m_pCurrentDoc && m_pCurrentDoc->GetID() == cmd->m_dwDocID) return 0;
    m_pCurrentDoc = doc;
    SwitchDocument(doc);
    return 1;
}

void CDSDocManager::SwitchDocument(CDSDocment* doc) {
    RT_INFO_TRACE("CDSDocManager::SwitchDocument() " << doc->GetID());
    CDSPage* page = doc->GetCurrentPage();
    if (doc->GetOwerUserNodeID() == LocalNodeID() && doc == m_pCurrentDoc && page)
        SetFirstShareData(doc->GetID(), page->GetImgBlockID());
    if (page) HandleRequstBlockData(page);
    if (!IsLocalPresenter()) return;
    RT_INFO_TRACE("CDSDocManager::SwitchDocument() presenter");
    CDsPduPDDocumentV25 pdu(kDocSwitchTo, LocalNodeID(), doc->GetID(), page ? page->GetID() : 0);
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    RT_INFO_TRACE("CDSDocManager::SwitchDocument() DocM_SwitchTo send pdu");
    SendPdu(archive);
}

int CDSDocManager::SwitchPage(CDSCmdSwitchPage* cmd) {
    RT_INFO_TRACE("CDSDocManager::SwitchPage docid:" << cmd->m_dwDocID
                                                     << ",pageid:" << cmd->m_dwPageID);
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::SwitchPage can't find doc:" << cmd->m_dwDocID);
        return 0;
    }
    auto* page = dynamic_cast<CDSPage*>(doc->FindByID(cmd->m_dwPageID));
    if (!page) {
        RT_ERROR_TRACE("CDSDocManager::SwitchPage can't find page:" << cmd->m_dwPageID);
        return 0;
    }
    if (m_pCurrentDoc && static_cast<int>(cmd->m_dwPageID) == m_pCurrentDoc->GetCurrentPageNo() &&
        cmd->m_dwDocID == m_pCurrentDoc->GetID() &&
        (!page->GetPptFrame() || page->GetCurrentStepID() == 0))
        return 0;
    doc->SetCurrentPage(page);
    if (page->GetPptFrame()) page->SetCurrentStepID(0);
    HandleDocPageChange(page);
    return 1;
}

int CDSDocManager::SwitchPageStep(CDSCmdSwitchPageStep* cmd) {
    RT_INFO_TRACE("CDSDocManager::SwitchPageStep docid:" << cmd->m_dwDocID
                                                         << ",pageid:" << cmd->m_dwPageID);
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::SwitchPageStep can't find doc:" << cmd->m_dwDocID);
        return 0;
    }
    auto* page = dynamic_cast<CDSPage*>(doc->FindByID(cmd->m_dwPageID));
    if (!page) {
        RT_ERROR_TRACE("CDSDocManager::SwitchPageStep can't find page:" << cmd->m_dwPageID);
        return 0;
    }
    if (m_pCurrentDoc && static_cast<int>(cmd->m_dwPageID) == m_pCurrentDoc->GetCurrentPageNo() &&
        cmd->m_dwDocID == m_pCurrentDoc->GetID() && cmd->m_lStepID == page->GetCurrentStepID())
        return 0;
    doc->SetCurrentPage(page);
    page->SetCurrentStepID(cmd->m_lStepID);
    HandleDocPageChange(page);
    return 1;
}

void CDSDocManager::HandleDocPageChange(CDSPage* page) {
    RT_INFO_TRACE("CDSDocManager::HandleDocPageChange()");
    CDSDocment* doc = page->GetOwnerDoc();
    if (!doc) return;
    CDSPage* shown = doc->GetCurrentPage();
    if (doc->GetOwerUserNodeID() == LocalNodeID() && shown)
        SetFirstShareData(doc->GetID(), shown->GetImgBlockID());
    HandleRequstBlockData(page);
    if (!IsLocalPresenter()) return;
    CDsPduPDPageV25 pdu(kPageSwitchTo, page->GetID(), 0, doc->GetID(), 0, 0, 0);
    if (tagCmdPageChange* frame = page->GetPptFrame())
        pdu.SetDependsDataInfo(reinterpret_cast<unsigned char*>(frame), sizeof(*frame), 0);
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    RT_INFO_TRACE("CDSDocManager::HandleDocPageChange() PAGE_ACT_SWITCHTO send pdu");
    SendPdu(archive);
}

void CDSDocManager::HandleRequstBlockData(CDSPage* page) {
    RT_INFO_TRACE("CDSDocManager::HandleRequstBlockData  start ");
    if (!page) return;
    CDSDocment* doc = page->GetOwnerDoc();
    if (!doc) {
        RT_ERROR_TRACE(
            "CDSDocManager::HandleRequstBlockData can't get owner doc pageID:" << page->GetID());
        return;
    }
    RetrieveShownBlock(doc, page, 0);
}

void CDSDocManager::RetrieveShownBlock(CDSDocment* doc, CDSPage* page, int privilege) {
    unsigned block = page->GetPptFrame() ? page->GetBlockIDbyStepID(page->GetCurrentStepID())
                                         : page->GetImgBlockID();
    RT_INFO_TRACE("CDSDocManager::RetrieveShareData docid:" << doc->GetID() << ",block:" << block);
    RetrieveShareData(doc->GetID(), block, 1, privilege, 0);
}

int CDSDocManager::CloseDoc(CDSCmdCloseDoc* cmd) {
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::CloseDoc can't find Doc:" << cmd->m_dwDocID);
        return 0;
    }
    CDSDocment* next = FindDoc(cmd->m_dwNextDocID);
    if (next && next != doc) {
        m_pCurrentDoc = next;
        SwitchDocument(next);
    } else {
        m_pCurrentDoc = nullptr;
    }
    if (CloseDocument(doc, next)) RemoveByID(doc->GetID());
    return 1;
}

int CDSDocManager::CloseDocument(CDSDocment* doc, CDSDocment* next) {
    if (!doc) return 0;
    unsigned nextId = next && next != doc ? next->GetID() : 0;
    CDsPduPDDocumentV25 pdu(kDocClose, LocalNodeID(), doc->GetID(), nextId);
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    RT_INFO_TRACE("CDSDocManager::CloseDocument() DocM_Close send pdu");
    SendPdu(archive);
    return 1;
}

void CDSDocManager::RotatePage(CDSCmdRotatePage* cmd) {
    CDSPage* page =
        FindPage(static_cast<unsigned>(cmd->m_nDocID), static_cast<unsigned>(cmd->m_nPageID));
    if (page) page->PageCircum(cmd->m_nAngle);
    HandleSyncAudience(static_cast<unsigned>(cmd->m_nDocID), static_cast<unsigned>(cmd->m_nPageID));
}

void CDSDocManager::ZoomPage(CDSCmdZoomPage* cmd) {
    CDSPage* page =
        FindPage(static_cast<unsigned>(cmd->m_nDocID), static_cast<unsigned>(cmd->m_nPageID));
    if (page) page->PageZoomFactor(cmd->m_nZoom);
    HandleSyncAudience(static_cast<unsigned>(cmd->m_nDocID), static_cast<unsigned>(cmd->m_nPageID));
}

void CDSDocManager::SetShareSync(CDSCmdSync* cmd) { m_bShareSync = cmd->m_bSync ? 1 : 0; }

CDSDocment* CDSDocManager::CreateVirtualDoc() {
    RT_INFO_TRACE("CDSDocManager::CreateVirtualDoc()");
    auto* doc = new CDSDocment(this);
    unsigned id = ObtainNewDocID();
    RT_INFO_TRACE("CDSDocManager::CreateVirtualDoc():" << id);
    if (id == 0) {
        // Keeping an unnumbered virtual document would drop every later custom annotation;
        // the next one tries again instead.
        delete doc;
        return nullptr;
    }
    m_pVirtualDoc = doc;
    doc->SetID(id);
    doc->SetDocTitle(CRtString("Virtual"));
    doc->SetPageCount(1);
    doc->SetDocType(CDSDocment::DOC_TYPE_VIRTUAL);
    doc->SetFitMode(2);
    doc->ICreated(1);
    doc->SetOwerUserNodeID(LocalNodeID());
    CDsPduPDDocumentV25 pdu(kDocNew, LocalNodeID(), id, doc->GetDocParam(),
                            CDSDocment::DOC_TYPE_VIRTUAL, CRtString("Virtual"));
    pdu.SetPageTotalCount(0);
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    RT_INFO_TRACE("CDSDocManager::CreateVirtualDoc send pdu!");
    SendPdu(archive);
    auto* page = new CDSPage(doc);
    doc->Insert(page);
    doc->SetCurrentPageNo(1);
    page->SetID(1);
    page->SetWidth(0);
    page->SetHeight(0);
    page->SetBlockID(static_cast<unsigned>(doc->GetNewDataBlockID()));
    page->SetUserData(0);
    return doc;
}
