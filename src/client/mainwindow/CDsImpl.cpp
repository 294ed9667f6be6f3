#include "client/mainwindow/CDsImpl.h"

#include <QDebug>
#include <QMutexLocker>
#include <cstring>

#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPageStep.h"
#include "conference/Ds/CDSCmdPageStepData.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSCmdRotatePage.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSCmdZoomPage.h"

using namespace bvkconf;

namespace {
BrenImageInfo* NewImageInfo(const unsigned char* data, unsigned length, int format) {
    auto* info = new BrenImageInfo;
    if (data && length > 0) {
        info->pData = new unsigned char[length];
        std::memcpy(info->pData, data, length);
        info->nLength = static_cast<int>(length);
    }
    info->nFormat = format;
    return info;
}

char* CopyName(const char* name, int length) {
    auto* copy = new char[length];
    std::memcpy(copy, name, static_cast<size_t>(length));
    return copy;
}

void FreeDoc(__tagBrenDocInfo* doc) {
    delete[] doc->pDocName;
    delete doc;
}

}  // namespace

CDsImpl::CDsImpl() {
    qRegisterMetaType<BrenPageInfo*>("BrenPageInfo*");
    qRegisterMetaType<BrenImageInfo*>("BrenImageInfo*");
    qRegisterMetaType<CAnt_Action*>("CAnt_Action*");
    qRegisterMetaType<const unsigned char*>("const unsigned char*");
    qDebug() << "CDsImpl::CDsImpl()";
}

CDsImpl::~CDsImpl() {
    Cleanup();
    QMutexLocker lock(&m_listMutex);
    qDeleteAll(m_printJobList);
    m_printJobList.clear();
}

int CDsImpl::DocTypeTrans(int nDocType) { return nDocType >= 1 && nDocType <= 10 ? nDocType : 0; }

CBrenAntBase* CDsImpl::CopyAtn(CBrenAntBase* source) {
    if (!source) return nullptr;
    CBrenAntBase* copy = nullptr;
    switch (source->GetAtnType()) {
        case ANT_TYPE_LINE:
            copy = new CBrenAntLine;
            break;
        case ANT_TYPE_RECT:
            copy = new CBrenAntRect;
            break;
        case ANT_TYPE_ELLIPSE:
            copy = new CBrenAntEllipse;
            break;
        case ANT_TYPE_CHECK:
            copy = new CBrenAntCheckObject;
            break;
        case ANT_TYPE_POLYLINE:
            copy = new CBrenAntPolyline;
            break;
        case ANT_TYPE_HILIGHT:
            copy = new CBrenAntHilight;
            break;
        case ANT_TYPE_POINTER:
            copy = new CBrenAntPointer;
            break;
        case ANT_TYPE_TEXT:
            copy = new CBrenAntText;
            break;
        case ANT_TYPE_POLYGON:
            copy = new CBrenAntPolygon;
            break;
        case ANT_TYPE_CUSTOM:
            copy = new CBrenAntCustom;
            break;
        default:
            return nullptr;
    }
    source->CloneObject(copy);
    return copy;
}

void CDsImpl::OnCommend(void* command) {
    if (!command) return;
    auto* base = static_cast<CDSCmdBase*>(command);
    const int kind = base->GetCmdType();
    if (kind > DSCMD_PAGESTEPDATA) {
        qDebug() << "int CConfDs::OnCommend unknow command type=" << kind;
        return;
    }
    if (kind == DSCMD_BASE || kind == DSCMD_CLOSEPAGE) return;
    OnCommandOfKind(kind, DocTypeTrans(base->GetDocType()), command);
}

void CDsImpl::OnCommandOfKind(int kind, int type, void* command) {
    switch (kind) {
        case DSCMD_NEWDOC: {
            auto* cmd = static_cast<CDSCmdNewDoc*>(command);
            const char* title = cmd->m_pszTitle ? cmd->m_pszTitle : "";
            __tagBrenDocInfo doc;
            doc.nDocID = static_cast<int>(cmd->m_dwDocID);
            doc.nPageCount = cmd->m_nPageCount;
            doc.nDocNameLen = static_cast<int>(std::strlen(title)) + 1;
            doc.pDocName = CopyName(title, doc.nDocNameLen);
            On_Doc_NewDoc(type, doc);
            delete[] doc.pDocName;
            break;
        }
        case DSCMD_NEWPAGE: {
            auto* cmd = static_cast<CDSCmdNewPage*>(command);
            BrenPageInfo page;
            page.nDocID = static_cast<int>(cmd->m_dwDocID);
            page.nPageID = static_cast<int>(cmd->m_dwPageID);
            page.nWidth = static_cast<int>(cmd->m_dwWidth);
            page.nHeight = static_cast<int>(cmd->m_dwHeight);
            On_Doc_NewPage(type, page);
            break;
        }
        case DSCMD_SWITCHDOC: {
            BrenPageInfo page;
            page.nDocID = static_cast<int>(static_cast<CDSCmdSwitchDoc*>(command)->m_dwDocID);
            On_Set_CurrentPage(type, page);
            break;
        }
        case DSCMD_SWITCHPAGE: {
            auto* cmd = static_cast<CDSCmdSwitchPage*>(command);
            BrenPageInfo page;
            page.nDocID = static_cast<int>(cmd->m_dwDocID);
            page.nPageID = static_cast<int>(cmd->m_dwPageID);
            On_Set_CurrentPage(type, page);
            break;
        }
        case DSCMD_CLOSEDOC: {
            auto* cmd = static_cast<CDSCmdCloseDoc*>(command);
            On_Close_Doc(type, static_cast<int>(cmd->m_dwDocID),
                         static_cast<int>(cmd->m_dwNextDocID));
            break;
        }
        case DSCMD_NEWANT:
        case DSCMD_REMOVEANT:
        case DSCMD_REMOVEMYANT:
        case DSCMD_REMOVEALLANT: {
            // The four share their first two fields, document and page id.
            BrenPageInfo page;
            CAnt_Action action;
            if (kind == DSCMD_NEWANT) {
                auto* cmd = static_cast<CDSCmdNewAnt*>(command);
                page.nDocID = static_cast<int>(cmd->m_dwDocID);
                page.nPageID = static_cast<int>(cmd->m_dwPageID);
                action.nActionType = ANT_ACTION_ADD;
                action.nValue = reinterpret_cast<uintptr_t>(
                    CopyAtn(static_cast<CBrenAntBase*>(cmd->m_pAnnotation)));
            } else if (kind == DSCMD_REMOVEANT) {
                auto* cmd = static_cast<CDSCmdRemoveAnt*>(command);
                page.nDocID = static_cast<int>(cmd->m_dwDocID);
                page.nPageID = static_cast<int>(cmd->m_dwPageID);
                action.nActionType = ANT_ACTION_REMOVE;
                action.nValue = cmd->m_dwAntID;
            } else if (kind == DSCMD_REMOVEMYANT) {
                auto* cmd = static_cast<CDSCmdRemoveMyAnt*>(command);
                page.nDocID = static_cast<int>(cmd->m_dwDocID);
                page.nPageID = static_cast<int>(cmd->m_dwPageID);
                action.nActionType = ANT_ACTION_REMOVE_USER;
                action.nValue = cmd->m_dwUserID;
            } else {
                auto* cmd = static_cast<CDSCmdRemoveAllAnt*>(command);
                page.nDocID = static_cast<int>(cmd->m_dwDocID);
                page.nPageID = static_cast<int>(cmd->m_dwPageID);
                action.nActionType = ANT_ACTION_REMOVE_ALL;
            }
            On_Commend_AnnotationAction(type, page, action);
            break;
        }
        case DSCMD_PAGEDATA: {
            auto* cmd = static_cast<CDSCmdPageData*>(command);
            BrenPageInfo page;
            page.nDocID = static_cast<int>(cmd->m_dwDocID);
            page.nPageID = static_cast<int>(cmd->m_dwPageID);
            page.nWidth = static_cast<int>(cmd->m_dwWidth);
            page.nHeight = static_cast<int>(cmd->m_dwHeight);
            BrenImageInfo image;
            image.pData = cmd->m_pData;  // borrowed for the call; the signal carries a copy
            image.nLength = cmd->m_pData ? static_cast<int>(cmd->m_dwDataLen) : 0;
            image.nFormat = cmd->m_nPictureType;
            On_Doc_PageData(type, page, image);
            break;
        }
        case DSCMD_ROTATEPAGE: {
            auto* cmd = static_cast<CDSCmdRotatePage*>(command);
            BrenPageInfo page{cmd->m_nDocID, cmd->m_nPageID, cmd->m_nWidth, cmd->m_nHeight};
            On_Rotate_Page(type, page, cmd->m_nAngle);
            break;
        }
        case DSCMD_ZOOMPAGE: {
            auto* cmd = static_cast<CDSCmdZoomPage*>(command);
            BrenPageInfo page{cmd->m_nDocID, cmd->m_nPageID, cmd->m_nWidth, cmd->m_nHeight};
            On_Zoom_Page(type, page, cmd->m_nZoom);
            break;
        }
        case DSCMD_SYNC:
            On_Doc_Sync(static_cast<CDSCmdSync*>(command)->m_bSync);
            break;
        case DSCMD_NEWPAGESTEP: {
            auto* cmd = static_cast<CDSCmdNewPageStep*>(command);
            On_Doc_NewPageStep(type, static_cast<int>(cmd->m_dwDocID),
                               static_cast<int>(cmd->m_dwPageID), static_cast<int>(cmd->m_lStepID),
                               static_cast<int>(cmd->m_dwHeight), static_cast<int>(cmd->m_dwWidth));
            break;
        }
        case DSCMD_SWITCHPAGESTEP: {
            auto* cmd = static_cast<CDSCmdSwitchPageStep*>(command);
            On_Set_SwitchPageStep(type, static_cast<int>(cmd->m_dwDocID),
                                  static_cast<int>(cmd->m_dwPageID),
                                  static_cast<int>(cmd->m_lStepID));
            break;
        }
        case DSCMD_PAGESTEPDATA: {
            auto* cmd = static_cast<CDSCmdPageStepData*>(command);
            On_Doc_PageStepData(type, static_cast<int>(cmd->m_dwDocID),
                                static_cast<int>(cmd->m_dwPageID), static_cast<int>(cmd->m_lStepID),
                                static_cast<int>(cmd->m_dwHeight), static_cast<int>(cmd->m_dwWidth),
                                cmd->m_bNdfMode, NewImageInfo(cmd->m_pData, cmd->m_dwDataLen, 0));
            break;
        }
        default:
            break;
    }
}

bool CDsImpl::On_Doc_NewDoc(int nDocType, __tagBrenDocInfo& docInfo) {
    {
        QMutexLocker lock(&m_listMutex);
        auto* kept = new __tagBrenDocInfo(docInfo);
        kept->pDocName = CopyName(docInfo.pDocName, docInfo.nDocNameLen);
        m_docList.append(kept);
    }
    const auto* name =
        reinterpret_cast<const unsigned char*>(CopyName(docInfo.pDocName, docInfo.nDocNameLen));
    const int docId = docInfo.nDocID, currentPage = docInfo.nCurrentPageID,
              pages = docInfo.nPageCount;
    m_toGui.send([=] { emit sgl_OnNewDoc(nDocType, docId, name, currentPage, pages); });
    return true;
}

bool CDsImpl::On_Close_Doc(int nDocType, int nDocID, int nNextDocID) {
    RemoveDocByDocId(nDocID);
    RemovePageById(nDocID);
    m_toGui.send([=] { emit sgl_OnCloseDoc(nDocType, nDocID, nNextDocID); });
    return true;
}

bool CDsImpl::On_Doc_NewPage(int nDocType, __tagBrenPageInfo& pageInfo) {
    {
        QMutexLocker lock(&m_listMutex);
        m_pageList.append(new BrenPageInfo(pageInfo));
    }
    BrenPageInfo* page = new BrenPageInfo(pageInfo);
    m_toGui.send([=] { emit sgl_OnDocNewPage(nDocType, page); });
    return true;
}

bool CDsImpl::On_Set_CurrentPage(int nDocType, __tagBrenPageInfo& pageInfo) {
    BrenPageInfo* page = new BrenPageInfo(pageInfo);
    m_toGui.send([=] { emit sgl_OnSetCurrentPage(nDocType, page); });
    return true;
}

bool CDsImpl::On_Rotate_Page(int nDocType, __tagBrenPageInfo& pageInfo, int nRotateValue) {
    BrenPageInfo* page = new BrenPageInfo(pageInfo);
    m_toGui.send([=] { emit sgl_OnRotatePage(nDocType, page, nRotateValue); });
    return true;
}

bool CDsImpl::On_Zoom_Page(int nDocType, __tagBrenPageInfo& pageInfo, int nRate) {
    BrenPageInfo* page = new BrenPageInfo(pageInfo);
    m_toGui.send([=] { emit sgl_OnZoomPage(nDocType, page, nRate); });
    return true;
}

bool CDsImpl::On_Doc_PageData(int nDocType, __tagBrenPageInfo& pageInfo,
                              __tagBrenImageInfo& imageInfo) {
    BrenPageInfo* page = new BrenPageInfo(pageInfo);
    BrenImageInfo* image =
        NewImageInfo(imageInfo.pData, static_cast<unsigned>(imageInfo.nLength), imageInfo.nFormat);
    m_toGui.send([=] { emit sgl_OnDocPageData(nDocType, page, image); });
    return true;
}

bool CDsImpl::On_Doc_PrintPageData(int nDocType, __tagBrenPageInfo& pageInfo,
                                   __tagBrenImageInfo& imageInfo, int jobid) {
    BrenPageInfo page = pageInfo;
    {
        QMutexLocker lock(&m_listMutex);
        for (QPair<int, int>* job : m_printJobList) {
            if (job->first == jobid) {
                page.nDocID = job->second;
                break;
            }
        }
        m_pageList.append(new BrenPageInfo(page));
    }
    BrenPageInfo* shown = new BrenPageInfo(page);
    BrenImageInfo* image =
        NewImageInfo(imageInfo.pData, static_cast<unsigned>(imageInfo.nLength), imageInfo.nFormat);
    m_toGui.send([=] { emit sgl_OnDocPrintPageData(nDocType, shown, image, jobid); });
    return true;
}

bool CDsImpl::On_Commend_AnnotationAction(int nDocType, __tagBrenPageInfo& pageInfo,
                                          CAnt_Action& action) {
    BrenPageInfo* page = new BrenPageInfo(pageInfo);
    CAnt_Action* copied = new CAnt_Action(action);
    m_toGui.send([=] { emit sgl_OnCommendAnnotationAction(nDocType, page, copied); });
    return true;
}

bool CDsImpl::On_Doc_NewPageStep(int nDocType, int nDocID, int nPageID, int dwStepID, int nHeight,
                                 int nWidth) {
    m_toGui.send(
        [=] { emit sgl_OnDocNewPageStep(nDocType, nDocID, nPageID, dwStepID, nHeight, nWidth); });
    return true;
}

bool CDsImpl::On_Set_SwitchPageStep(int nDocType, int nDocID, int nPageID, int nStepID) {
    m_toGui.send([=] { emit sgl_OnSetSwitchPageStep(nDocType, nDocID, nPageID, nStepID); });
    return true;
}

bool CDsImpl::On_Doc_PageStepData(int nDocType, int nDocID, int nPageID, int nStepID, int nHeight,
                                  int nWidth, bool bNdf, BrenImageInfo* imageInfo) {
    m_toGui.send([=] {
        emit sgl_OnDocPageStepData(nDocType, nDocID, nPageID, nStepID, nHeight, nWidth, bNdf,
                                   imageInfo);
    });
    return true;
}

bool CDsImpl::On_Doc_Sync(bool bSync) {
    m_toGui.send([=] { emit sgl_OnDocSync(bSync); });
    return true;
}

void CDsImpl::Cleanup() {
    RemoveAllPage();
    RemoveAllDoc();
}

void CDsImpl::RemoveAllPage() {
    QMutexLocker lock(&m_listMutex);
    qDeleteAll(m_pageList);
    m_pageList.clear();
}

void CDsImpl::RemoveAllDoc() {
    QMutexLocker lock(&m_listMutex);
    for (__tagBrenDocInfo* doc : m_docList) FreeDoc(doc);
    m_docList.clear();
}

bool CDsImpl::RemoveDocByDocId(int nDocID) {
    QMutexLocker lock(&m_listMutex);
    for (int i = 0; i < m_docList.size(); ++i) {
        if (m_docList[i]->nDocID == nDocID) {
            FreeDoc(m_docList.takeAt(i));
            break;
        }
    }
    return true;
}

bool CDsImpl::RemovePageById(int nDocID) {
    QMutexLocker lock(&m_listMutex);
    for (int i = m_pageList.size() - 1; i >= 0; --i) {
        if (m_pageList[i]->nDocID == nDocID) delete m_pageList.takeAt(i);
    }
    return true;
}

bool CDsImpl::FindDocById(int nDocID) {
    QMutexLocker lock(&m_listMutex);
    for (__tagBrenDocInfo* doc : m_docList) {
        if (doc->nDocID == nDocID) return true;
    }
    return false;
}

int CDsImpl::FindNextDocByCurrentDocId(int nDocID) {
    QMutexLocker lock(&m_listMutex);
    for (int i = 0; i < m_docList.size(); ++i) {
        if (m_docList[i]->nDocID != nDocID) continue;
        if (i + 1 < m_docList.size()) return m_docList[i + 1]->nDocID;
        if (i > 0) return m_docList[i - 1]->nDocID;
        return -1;
    }
    return -1;
}

bool CDsImpl::FindPageById(int nDocID, int nPageID) {
    QMutexLocker lock(&m_listMutex);
    for (BrenPageInfo* page : m_pageList) {
        if (page->nDocID == nDocID && page->nPageID == nPageID) return true;
    }
    return false;
}

int CDsImpl::DocCount() {
    QMutexLocker lock(&m_listMutex);
    return m_docList.size();
}

int CDsImpl::PageCount() {
    QMutexLocker lock(&m_listMutex);
    return m_pageList.size();
}

int CDsImpl::SendCommend(void* command) {
    if (!command) return -1;
    IDs* ds = ConfComponents().getDs();
    return ds ? ds->SendCommend(command) : -1;
}

void CDsImpl::slot_OnSwitchDoc(int, int nDocID) {
    CDSCmdSwitchDoc cmd;
    cmd.Init(static_cast<unsigned>(nDocID));
    SendCommend(&cmd);
}

void CDsImpl::slot_OnSwitchPage(int, int nDocID, int nPageID) {
    CDSCmdSwitchDoc doc;
    doc.Init(static_cast<unsigned>(nDocID));
    SendCommend(&doc);
    CDSCmdSwitchPage page;
    page.Init(static_cast<unsigned>(nDocID), static_cast<unsigned>(nPageID));
    SendCommend(&page);
}

void CDsImpl::slot_OnSwitchPageStep(int, int nDocID, int nPageID, int nStepID) {
    CDSCmdSwitchPageStep cmd;
    cmd.Init(static_cast<unsigned>(nDocID), static_cast<unsigned>(nPageID),
             static_cast<long>(nStepID));
    SendCommend(&cmd);
}

void CDsImpl::slot_OnCloseDoc(int, int nDocID, int nNextDocID) {
    // Each look-up takes the lock on its own: the send below lets the library call OnCommend,
    // which takes it too.
    if (!FindDocById(nDocID)) return;
    const int next = nNextDocID == -1 ? FindNextDocByCurrentDocId(nDocID) : nNextDocID;
    CDSCmdCloseDoc cmd;
    cmd.Init(static_cast<unsigned>(nDocID), static_cast<unsigned>(next));
    SendCommend(&cmd);
    RemoveDocByDocId(nDocID);
}
