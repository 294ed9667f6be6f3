// The document manager's synchronisation (PDU 43 received and sent), the enrolment replay
// (PDU 21) and the virtual document made on reception.
#include "Common/apppdu/CDsPduAnnotation.h"
#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduEnrollServerInfo.h"
#include "Common/apppdu/CDsPduPDDocumentV25.h"
#include "Common/apppdu/CDsPduPDPageV25.h"
#include "Common/apppdu/CDsPduSyncV25.h"
#include "Common/apppdu/tagCmdPageChange.h"
#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CDSCmdRotatePage.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPage.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"
#include "conference/Ds/CDSCmdZoomPage.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "util/h/RtDebug.h"

namespace {
const int kGrowBy = 4096;
const unsigned kOptionEncrypt = 0x1102;
// Bounds both replay loops, counted in records: one PDU 21 yields at most this many documents,
// pages or annotations, however long its data is.
const int kMaxReplayPasses = 5000;
enum { kSyncSet = 1, kSyncRequest = 3, kSyncUpdate = 4, kSyncRespond = 5 };

// A missing record and a record with a negative step both come out as null, which the handler
// takes as a sync of the plain page. Step 0 is a real step and is kept.
tagCmdPageChange* SyncStep(CDsPduSyncV25& pdu) {
    tagCmdPageChange* record = pdu.GetDependsData();
    return record && record->nStepID >= 0 ? record : nullptr;
}
}  // namespace

// A set needs the exact page, switches the document and always fetches the block. An update or
// respond may fall back to page 1 and fetches only when something differs from what is shown. The
// result is 0 only when an update or respond finds no document or no page; ignored PDUs return 1.
int CDSDocManager::Handle_PDU_SyncV25(CDsPduSyncV25& pdu, const CBrenSID& senderId) {
    unsigned sender = static_cast<unsigned>(senderId);
    unsigned docId = pdu.GetDocumentID(), pageNo = pdu.GetPageNo();
    bool set = pdu.GetAction() == kSyncSet;
    if (pdu.GetAction() == kSyncRequest) {
        RT_WARNING_TRACE(" CDSDocManager::Handle_PDU_SyncV25. SYNC_Request Not Implememted.");
        return 1;
    }
    if (!set && pdu.GetAction() != kSyncUpdate && pdu.GetAction() != kSyncRespond) return 1;
    if (set)
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_SyncV25 SYNC_Set:");
    else
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_SyncV25 SYNC_Update or SYNC_Respond:");
    // The sender is checked before the current document, page, step, angle or zoom is touched, so
    // a refused sync leaves no trace in the state.
    if (!SenderMayLead(sender, "SYNC")) return 1;
    CDSDocment* doc = FindDoc(docId);
    // An unknown id falls back to the first child. doc stays null only when there is no first
    // child or it is not a CDSDocment.
    if (!doc) doc = dynamic_cast<CDSDocment*>(First());
    if (!doc) {
        if (set) return 1;
        RT_WARNING_TRACE(
            " CDSDocManager::Handle_PDU_SyncV25. SYNC_Set Cann't find doc. DocId=" << docId);
        return 0;
    }
    tagCmdPageChange* step = SyncStep(pdu);
    CDSPage* page = nullptr;
    bool changed = false;
    if (set) {
        page = dynamic_cast<CDSPage*>(doc->FindByID(pageNo));
        if (!page) return 1;
        // Page and document are made current before any command goes out, so whoever handles the
        // commands already finds the new state.
        doc->SetCurrentPageNo(static_cast<int>(pageNo));
        m_pCurrentDoc = doc;
        CDSCmdSwitchDoc switchDoc;
        switchDoc.Init(docId);
        OnCommand(&switchDoc);
        if (step) {
            // The command takes its step from the page, not from the record, so the frame has to
            // be stored first.
            page->SetPptFrame(step);
            CDSCmdSwitchPageStep cmd;
            cmd.Init(docId, pageNo, page->GetCurrentStepID());
            OnCommand(&cmd);
        } else {
            CDSCmdSwitchPage cmd;
            cmd.Init(docId, pageNo);
            OnCommand(&cmd);
        }
    } else {
        // The comparison must come before the assignment below, which would make it always false.
        // changed only decides whether data is fetched at the end; the switch command goes out
        // either way.
        changed = doc != m_pCurrentDoc;
        m_pCurrentDoc = doc;
        unsigned shownNo = pageNo;
        page = dynamic_cast<CDSPage*>(doc->FindByID(shownNo));
        // If page 7 is asked for and unknown, page 1 stands in and shownNo becomes 1. If page 1 is
        // missing too, the handling ends below with 0.
        if (!page) {
            shownNo = 1;
            page = dynamic_cast<CDSPage*>(doc->FindByID(1));
        }
        if (!page) {
            RT_WARNING_TRACE(
                " CDSDocManager::Handle_PDU_SyncV25. SYNC_Set Cann't find page. pageNo="
                << shownNo);
            return 0;
        }
        // Taken before SetCurrentPageNo overwrites the number it is compared with.
        bool samePage = doc->GetCurrentPageNo() == static_cast<int>(shownNo);
        if (step) {
            // A repeat of the same page and step leaves the stored frame alone and does not set
            // changed, so repeated updates cause no new fetch.
            if (samePage && page->GetCurrentStepID() != step->nStepID) {
                changed = true;
                page->SetPptFrame(step);
            }
            if (!samePage) {
                changed = true;
                doc->SetCurrentPageNo(static_cast<int>(pageNo));
            }
            CDSCmdSwitchPageStep cmd;
            cmd.Init(docId, pageNo, page->GetCurrentStepID());
            OnCommand(&cmd);
        } else {
            if (!samePage) {
                changed = true;
                doc->SetCurrentPageNo(static_cast<int>(pageNo));
            }
            CDSCmdSwitchPage cmd;
            cmd.Init(docId, pageNo);
            OnCommand(&cmd);
        }
    }
    // Only a differing angle produces a command, so repeated syncs stay quiet. The page takes the
    // new angle after the command, and so still holds the old one while OnCommand runs.
    if (page->PageCircum() != pdu.GetAngle()) {
        CDSCmdRotatePage cmd;
        cmd.Init(static_cast<int>(docId), static_cast<int>(pageNo),
                 static_cast<int>(page->GetWidth()), static_cast<int>(page->GetHeight()),
                 pdu.GetAngle());
        OnCommand(&cmd);
        page->PageCircum(pdu.GetAngle());
    }
    // Works like the angle above: compare, send the command, then store, so that the next equal
    // factor is skipped.
    if (page->PageZoomFactor() != pdu.GetZoomFactor()) {
        CDSCmdZoomPage cmd;
        cmd.Init(static_cast<int>(docId), static_cast<int>(pageNo),
                 static_cast<int>(page->GetWidth()), static_cast<int>(page->GetHeight()),
                 pdu.GetZoomFactor());
        OnCommand(&cmd);
        page->PageZoomFactor(pdu.GetZoomFactor());
    }
    if (set) {
        // A step has its own block, looked up by the step the page now holds; without a step the
        // block of the page image is fetched.
        unsigned block =
            step ? page->GetBlockIDbyStepID(page->GetCurrentStepID()) : page->GetImgBlockID();
        RetrieveShareData(doc->GetID(), block, 1, 0, 0);
    } else if (changed) {
        unsigned block = pdu.GetDependsDataLength()
                             ? page->GetBlockIDbyStepID(page->GetCurrentStepID())
                             : page->GetImgBlockID();
        // The request names the document actually found, which after the fallback to the first
        // child is not the id in the PDU.
        RetrieveShareData(doc->GetID(), block, 1, 0, 0);
    }
    return 1;
}

// Tells the others how the page stands here. It goes out as a respond, which Handle_PDU_SyncV25
// treats like an update, so receivers already showing the same state fetch nothing. Nothing is
// sent for an unknown page or while m_bShareSync is off.
void CDSDocManager::HandleSyncAudience(unsigned docId, unsigned pageNo) {
    CDSPage* page = FindPage(docId, pageNo);
    if (!page || !m_bShareSync) return;
    CDsPduSyncV25 pdu(kSyncRespond, docId, pageNo, 2);
    pdu.SetAngle(static_cast<unsigned>(page->PageCircum()));
    pdu.SetHScrollBar(0);
    pdu.SetVScrollBar(0);
    int zoom = page->PageZoomFactor();
    // Zoom 0 and 1 are not written to the PDU but set the current document's fit mode, to 2 and 1
    // respectively. Another value, say 150, travels as the zoom factor.
    if (zoom == 0 || zoom == 1) {
        if (m_pCurrentDoc) m_pCurrentDoc->SetFitMode(zoom == 0 ? 2 : 1);
    } else {
        pdu.SetZoomFactor(zoom);
    }
    // The frame is handed over as the raw bytes of the struct, so a change to the layout of
    // tagCmdPageChange changes what is sent.
    if (tagCmdPageChange* frame = page->GetPptFrame())
        pdu.SetDependsDataInfo(reinterpret_cast<unsigned char*>(frame), sizeof(*frame), 0);
    pdu.SetPageType(1);
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    SendPdu(archive);
}

// The upload comes first and happens for each such PDU, even one that brings nothing to replay.
// Data type 1 holds document and page records back to back, type 2 annotations; other types are
// ignored.
int CDSDocManager::Handle_Pdu_EnrollServerInfo(CDsPduEnrollServerInfo& pdu) {
    UploadMyDataToServer();
    if (pdu.GetAttention() == 1 || !pdu.GetInfoData()) return 1;
    if (pdu.GetDataType() == 1) {
        CEMMemArchive archive(pdu.GetInfoData(), pdu.GetDataLength(), 0);
        unsigned position = 0;
        for (int pass = 0; pass < kMaxReplayPasses && position < pdu.GetDataLength(); ++pass) {
            CDsPduBase header;
            header.SerializeFromArchive(archive);
            // The header was read only to learn the type. The full PDU reads from the start of the
            // record again, so the archive must go back to position, not to 0.
            archive.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, static_cast<int>(position));
            if (header.GetPduType() == 40) {
                CDsPduPDDocumentV25 doc;
                doc.SerializeFromArchive(archive);
                RT_INFO_TRACE("Handle_Pdu_Document_Ex, Enter, DocId: " << doc.GetDocumentID());
                Handle_PDU_DocumentV25_Ex(doc);
                // The record came from the server, so the document is marked as held there. It is
                // looked up afresh because the handler may have left none under this id.
                if (CDSDocment* found = FindDoc(doc.GetDocumentID()))
                    found->ModifyDocInServerStatus(1, 0);
            } else if (header.GetPduType() == 41) {
                RT_INFO_TRACE(" CDSDocManager::Handle_Pdu_EnrollServerInfo(DS_PDU_TYPE_PAGE_V25):");
                CDsPduPDPageV25 page;
                page.SerializeFromArchive(archive);
                Handle_Pdu_Page_Ex_V25(page);
                if (CDSPage* found = FindPage(page.GetDocumentID(), page.GetPageID()))
                    found->ModifyPageDataFlag(1, 0);
            } else {
                // Nothing more of the information can be taken; the record would be met again
                // in every pass, so the replay ends here.
                break;
            }
            // A record that moved the archive no further would be read again in the next pass. If
            // position is 120 and Tell() still gives 120, the replay stops.
            if (archive.Tell() <= static_cast<int>(position)) break;
            position = static_cast<unsigned>(archive.Tell());
        }
    } else if (pdu.GetDataType() == 2) {
        ReplayAnnotations(pdu.GetInfoData(), pdu.GetDataLength());
    }
    return 1;
}

// Annotation records: the fixed fields of a PDU 24, then for a new annotation its string, which
// is GetParam() bytes when ciphered and otherwise ends where its decoding ends.
void CDSDocManager::ReplayAnnotations(unsigned char* info, unsigned length) {
    CEMMemArchive archive(info, length, 0);
    int encrypt = 0;
    // encrypt starts at 0, so an option that is not filled in means plain strings; only the value
    // 1 selects the ciphered branch.
    GetOption(kOptionEncrypt, &encrypt);
    for (int pass = 0; pass < kMaxReplayPasses; ++pass) {
        int start = archive.Tell();
        if (start < 0 || static_cast<unsigned>(start) >= length) break;
        CDsPduAnnotation pdu;
        pdu.SerializeFromArchive(archive);
        if (archive.ReadFailed()) break;
        unsigned position = static_cast<unsigned>(archive.Tell());
        // Guards the unsigned subtraction: with length 100 and position 104 it gives 0 instead of
        // wrapping to a huge number.
        unsigned left = length > position ? length - position : 0;
        unsigned char* bytes = info + position;
        unsigned consumed = 0;
        if (pdu.GetAction() == 1 && encrypt == 1) {
            consumed = pdu.GetParam();
            unsigned plainLength = 0;
            // The size is tested first, so DecryptInto is not called with a count that reaches
            // past the end of info.
            if (consumed > left || DecryptInto(bytes, consumed, plainLength) != 0) {
                RT_ERROR_TRACE("CDSDocManager::Handle_Pdu_EnrollServerInfo. DecryptData Error");
                // A count beyond the data leaves no place for a next record, so the replay ends.
                // When only the decryption fails, consumed is still valid and just this annotation
                // is skipped.
                if (consumed > left) break;
            } else {
                // The plain text lies in the shared m_CryptBuf, so it has to be used up before the
                // next record is decrypted.
                CEMMemArchive object(m_CryptBuf.data(), plainLength, 0);
                Handle_Pdu_Annotation(pdu, object, 1, kReplaySender);
            }
        } else if (pdu.GetAction() == 1) {
            CEMMemArchive rest(bytes, left, 0);
            bvkconf::CBrenAntBase head;
            if (left && CAtnPackager::AntBaseSerializeFromArchive(rest, &head)) {
                // The base part is decoded only for its type. After the rewind a whole annotation
                // is built as a probe, and the place where its decoding stops gives the length of
                // the string. The probe is then deleted and the handler decodes the same bytes
                // itself.
                rest.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 0);
                if (bvkconf::CBrenAntBase* probe = CAnnotationMgr::CreateAnnotationByType(
                        static_cast<unsigned>(head.GetAtnType()), rest)) {
                    consumed = static_cast<unsigned>(rest.Tell());
                    delete probe;
                }
            }
            if (!consumed) break;  // nothing delimits the rest
            CEMMemArchive object(bytes, consumed, 0);
            Handle_Pdu_Annotation(pdu, object, 1, kReplaySender);
        } else {
            // Other actions carry no string, so the handler gets an empty archive and consumed
            // stays 0.
            CEMMemArchive none(bytes, 0, 0);
            Handle_Pdu_Annotation(pdu, none, 1, kReplaySender);
        }
        // Sets the next start explicitly, as the string was read through other archives. Fixed
        // fields ending at 40 and a string of 60 bytes put the next record at 100.
        archive.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, static_cast<int>(position + consumed));
    }
}

// CDs calls this when the session reports a detach: the documents stay, only their server marks
// go. Children that are not documents are skipped.
void CDSDocManager::ClearAllDocsInServerStatus() {
    for (CDSObjBase* child : Children())
        if (auto* doc = dynamic_cast<CDSDocment*>(child)) doc->ClearDocInServerStatus();
}

// There is at most one virtual document. A further call keeps the existing one and returns 0, even
// for another id, which is only logged as an error.
int CDSDocManager::OnCreateVirtualDoc(int docId) {
    RT_INFO_TRACE("CDSDocManager::OnCreateVirtualDoc():" << docId);
    if (m_pVirtualDoc) {
        RT_INFO_TRACE("CDSDocManager::OnCreateVirtualDoc() m_pVirtualDoc->GetID():"
                      << m_pVirtualDoc->GetID());
        if (m_pVirtualDoc->GetID() != static_cast<unsigned>(docId))
            RT_ERROR_TRACE("CDSDocManager::OnCreateVirtualDoc() m_pVirtualDoc->GetID() != DocId");
        return 0;
    }
    auto* doc = new CDSDocment(this);
    m_pVirtualDoc = doc;
    doc->SetID(static_cast<unsigned>(docId));
    doc->SetDocTitle(CRtString("Virtual"));
    doc->SetPageCount(1);
    doc->SetDocType(CDSDocment::DOC_TYPE_VIRTUAL);
    doc->SetFitMode(2);
    doc->ICreated(1);
    doc->SetOwerUserNodeID(LocalNodeID());
    auto* page = new CDSPage(doc);
    doc->Insert(page);
    doc->SetCurrentPageNo(1);
    page->SetID(1);
    // The page starts without a size; its block number comes from the document's own numbering.
    page->SetWidth(0);
    page->SetHeight(0);
    page->SetBlockID(static_cast<unsigned>(doc->GetNewDataBlockID()));
    page->SetUserData(0);
    return 0;
}
