// The document manager's receiving side for documents, pages and annotations, and who may
// change what: the session's source of a PDU is taken as its sender, never the header.
#include <cstring>
#include <memory>

#include "Common/apppdu/CDsPduAnnotation.h"
#include "Common/apppdu/CDsPduEnrollServerInfo.h"
#include "Common/apppdu/CDsPduPDDocumentV25.h"
#include "Common/apppdu/CDsPduPDPage.h"
#include "Common/apppdu/CDsPduPDPageV25.h"
#include "Common/apppdu/CDsPduSyncV25.h"
#include "Common/apppdu/tagCmdPageChange.h"
#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdNewPageStep.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPage.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "h/SDKInterfaces/IConfData.h"
#include "util/h/RtDebug.h"

namespace {
const unsigned kOptionEncrypt = 0x1102;
// Tested together with ROLE_HOST when deciding whether a sender's opened or closed document may
// change what is shown here.
const unsigned kRoleAssistant = 0x20000000u;
enum {
    kPduEnroll = 21,
    kPduPage = 23,
    kPduAnnotation = 24,
    kPduDocument = 40,
    kPduPageV25 = 41,
    kPduSync = 43
};
// The values 1 and 2 have to agree with kActionNew and kActionDelete in the sending code, which
// writes them into the same PDU.
enum { kAntNew = 1, kAntDelete = 2, kAntDeleteMyAll = 3, kAntDeleteAll = 7, kAntNewStep = 8 };

bool LeadsOrHosts(const CBrenRosterInfo& roster) { return roster.IsHost() || roster.IsPresentor(); }

// A step record counts only with a step id of 0 or more.
tagCmdPageChange* StepRecord(unsigned char* data, unsigned length) {
    // The record is laid over the PDU's own bytes, so they must hold a whole int and at least one
    // byte more: with a 4-byte int, 5 bytes pass and 4 do not. The returned pointer lives only as
    // long as the PDU. On null the callers treat the message as a plain page switch.
    if (!data || length < sizeof(int) + 1) return nullptr;
    auto* record = reinterpret_cast<tagCmdPageChange*>(data);
    return record->nStepID >= 0 ? record : nullptr;
}

bool TitleIsEmf(const CRtString& title) {
    // Matches the two spellings anywhere in the title, not just at its end: "a.emf.bak" counts,
    // "a.Emf" does not.
    return title.find(".emf") != CRtString::npos || title.find(".EMF") != CRtString::npos;
}
}  // namespace

// Without conference data the result is a default roster entry. The lookup's own result is not
// checked, so an unknown sender yields whatever GetRosterInfo leaves in the entry.
CBrenRosterInfo CDSDocManager::SenderRoster(unsigned sender) {
    CBrenRosterInfo roster;
    if (m_pConfData) m_pConfData->GetRosterInfo(sender, roster);
    return roster;
}

// Decides whether a sender may move everybody to another document or page. Replayed messages pass,
// and so does everything while there is no conference data to ask. A refusal is logged here, so
// callers simply return.
bool CDSDocManager::SenderMayLead(unsigned sender, const char* what) {
    if (sender == kReplaySender || !m_pConfData) return true;
    if (LeadsOrHosts(SenderRoster(sender))) return true;
    RT_WARNING_TRACE("CDSDocManager, " << what << " from " << sender
                                       << " who neither presents nor hosts: dropped");
    return false;
}

// An author may always remove their own annotation; for another's the sender has to host or
// present. Unlike SenderMayLead, missing conference data grants nothing here: only a replay or the
// author then passes.
bool CDSDocManager::SenderMayRemove(unsigned sender, unsigned author, const char* what) {
    if (sender == kReplaySender || sender == author) return true;
    if (m_pConfData && LeadsOrHosts(SenderRoster(sender))) return true;
    RT_WARNING_TRACE("CDSDocManager, " << what << " of " << author << "'s annotation from "
                                       << sender << ": dropped");
    return false;
}

// Deciphers into m_CryptBuf, the buffer that SendAnnotation also uses, so the plain bytes last
// only until the next cipher call. Returns 0 on success. On a refusal before the cipher runs,
// plainLength keeps the caller's value.
int CDSDocManager::DecryptInto(unsigned char* bytes, unsigned count, unsigned& plainLength) {
    // The cipher keeps the length; a body that cannot fit the buffer is refused before it.
    if (count > m_CryptBuf.size()) return -1;
    // The capacity goes in and the plain length comes out, as with EncryptData on the sending
    // side.
    plainLength = static_cast<unsigned>(m_CryptBuf.size());
    int result = DecryptData(bytes, count, m_CryptBuf.data(), plainLength);
    // A reported length beyond the buffer is turned into a failure, because the caller builds an
    // archive of that length over the buffer.
    if (result == 0 && plainLength > m_CryptBuf.size()) return -1;
    return result;
}

// Unpacks a PDU by its type and passes it to the matching handler. Each handler that checks rights
// gets the sender as the session reported it, next to the PDU. Unknown types are ignored, as is a
// null buffer.
void CDSDocManager::OnReceiveData(unsigned short type, const CBrenSID& senderId, unsigned length,
                                  unsigned char* data) {
    if (!data) return;
    unsigned sender = static_cast<unsigned>(senderId);
    CEMMemArchive archive(data, length, 0);
    switch (type) {
        case kPduEnroll: {
            CDsPduEnrollServerInfo pdu;
            pdu.SerializeFromArchive(archive);
            Handle_Pdu_EnrollServerInfo(pdu);
            break;
        }
        case kPduPage: {
            CDsPduPDPage pdu;
            pdu.SerializeFromArchive(archive);
            Handle_PDU_Page(pdu, sender);
            break;
        }
        case kPduAnnotation: {
            CDsPduAnnotation pdu;
            pdu.SerializeFromArchive(archive);
            int position = archive.Tell();
            // What the header left over is the annotation body. With a length of 100 and the
            // archive at 40, rest is 60 and bytes points at data + 40. If the archive stands at or
            // past the end, rest is 0 and bytes points just behind the data, so the subtraction
            // never wraps.
            unsigned rest = length > static_cast<unsigned>(position) ? length - position : 0;
            unsigned char* bytes = data + (length - rest);
            int encrypt = 0;
            GetOption(kOptionEncrypt, &encrypt);
            // Only new annotations carry a ciphered body. Deletes and the other actions are sent
            // plain, so running them through the cipher would make them fail.
            if (encrypt == 1 && pdu.GetAction() == kAntNew) {
                unsigned plainLength = 0;
                if (DecryptInto(bytes, rest, plainLength) != 0) {
                    RT_ERROR_TRACE(
                        "CDSDocManager::OnReceiveData::DS_PDU_TYPE_ANNOTATION. DecryptData Error");
                    break;
                }
                // This archive reads straight from m_CryptBuf without a copy. The handler builds
                // the annotation from it before it issues any command, so a send triggered by that
                // command can reuse the buffer.
                CEMMemArchive object(m_CryptBuf.data(), plainLength, 0);
                Handle_Pdu_Annotation(pdu, object, 0, sender);
            } else {
                CEMMemArchive object(bytes, rest, 0);
                Handle_Pdu_Annotation(pdu, object, 0, sender);
            }
            break;
        }
        case kPduDocument: {
            CDsPduPDDocumentV25 pdu;
            pdu.SerializeFromArchive(archive);
            Handle_PDU_DocumentV25(pdu, sender);
            break;
        }
        case kPduPageV25: {
            CDsPduPDPageV25 pdu;
            pdu.SerializeFromArchive(archive);
            Handle_PDU_PageV25(pdu, sender);
            break;
        }
        case kPduSync: {
            CDsPduSyncV25 pdu;
            pdu.SerializeFromArchive(archive);
            Handle_PDU_SyncV25(pdu, senderId);
            break;
        }
        default:
            break;
    }
}

// Opens, closes or switches documents on a sender's word. The document parameter changes its
// meaning with the action: opening stores it on the document, closing takes it as the id of the
// document to show next, and switching takes it as a page number. Returns 0 only when an opening
// is turned away.
int CDSDocManager::Handle_PDU_DocumentV25(CDsPduPDDocumentV25& pdu, unsigned sender) {
    RT_INFO_TRACE("CDSDocManager::Handle_PDU_DocumentV25 , action = " << (int)pdu.GetAction());
    unsigned docId = pdu.GetDocumentID();
    switch (pdu.GetAction()) {
        case 1: {
            // An id that is already open is left as it is. Creating it again would put a second
            // document under the same id.
            if (FindDoc(docId)) {
                RT_WARNING_TRACE(
                    "CDSDocManager::Handle_PDU_DocumentV25, DocM_New find doc. docID=" << docId);
                return 0;
            }
            if (TitleIsEmf(pdu.GetTitle())) {
                RT_WARNING_TRACE("CDSDocManager::Handle_PDU_DocumentV25, not support emf");
                return 0;
            }
            // A virtual document is set up by its own routine, and the client gets no new-document
            // command from here.
            if (pdu.GetDocType() == CDSDocment::DOC_TYPE_VIRTUAL) {
                OnCreateVirtualDoc(static_cast<int>(docId));
                return 1;
            }
            CDSDocment* doc = GetNewDoc();
            // The owner is the session's sender, not the user id in the header. The handler
            // without a sender has to rely on the header instead.
            doc->SetOwerUserNodeID(sender);
            doc->SetID(docId);
            doc->SetDocType(static_cast<unsigned>(pdu.GetDocType()));
            doc->SetDocTitle(pdu.GetTitle());
            doc->SetDocParam(pdu.GetDocParam());
            doc->SetPageCount(pdu.GetPageTotalCount());
            doc->ICreated(0);
            // SendSyncSet later reads this mode to choose the zoom value it sends.
            doc->SetFitMode(doc->IsPPT() ? 1 : 2);
            // A whiteboard starts on page 1 at once. Other documents get their current page when
            // the first page arrives.
            if (doc->GetDocType() == CDSDocment::DOC_TYPE_WHITEBOARD) doc->SetCurrentPageNo(1);
            if (m_pConfData) {
                unsigned role = SenderRoster(sender).GetRole();
                // The new document comes to the front if nothing is shown, if at most one
                // compostor is counted, or if the sender is host or assistant. With a document
                // open, a count of 2 and a sender of neither role, it is added but the view stays.
                // Without conference data the current document is left alone.
                if (!m_pCurrentDoc || GetCompostorCount() <= 1 ||
                    (role & (CBrenRosterInfo::ROLE_HOST | kRoleAssistant))) {
                    RT_INFO_TRACE(
                        "CDSDocManager::Handle_PDU_DocumentV25 is host or assistant  "
                        "set current doc.");
                    m_pCurrentDoc = doc;
                }
            }
            CDSCmdNewDoc cmd(true);
            cmd.Init(docId, pdu.GetTitle().c_str(), static_cast<int>(pdu.GetPageTotalCount()));
            cmd.SetDocType(pdu.GetDocType());
            OnCommand(&cmd);
            return 1;
        }
        case 3:
        case 5: {
            RT_INFO_TRACE("CDSDocManager::Handle_PDU_DocumentV25 DocM_Close_Responds:");
            CDSDocment* doc = FindDoc(docId);
            if (!doc) {
                RT_INFO_TRACE(
                    "CDSDocManager::Handle_PDU_DocumentV25 DocM_Close_Responds no find doc");
                return 1;
            }
            // Remembered before anything is removed, because the pointer comparison means nothing
            // afterwards. The current document is cleared first, so neither the client's handler
            // nor later code meets a pointer to a removed document.
            bool wasCurrent = doc == m_pCurrentDoc;
            if (wasCurrent) m_pCurrentDoc = nullptr;
            CDSCmdCloseDoc cmd;
            cmd.Init(docId, pdu.GetDocParam());
            OnCommand(&cmd);
            RemoveByID(docId);
            // Retrievals still under way for this document are called off, as their answers would
            // have no page to go to.
            CancelAllRetriveData(docId, 1);
            if (m_pConfData && !wasCurrent) {
                unsigned role = SenderRoster(sender).GetRole();
                // Closing a document in the background does not move the view unless the sender is
                // host or assistant.
                if (!(role & (CBrenRosterInfo::ROLE_HOST | kRoleAssistant))) return 1;
            }
            if (wasCurrent || GetCompostorCount() > 0) {
                // The closing PDU names the successor. If that document is not open here, the
                // current document becomes null and nothing is shown or fetched.
                m_pCurrentDoc = FindDoc(pdu.GetDocParam());
                if (m_pCurrentDoc) {
                    // A successor that has never been shown may lack a current page; page 1 is
                    // tried, and without it no picture is fetched.
                    if (!m_pCurrentDoc->GetCurrentPage()) m_pCurrentDoc->SetCurrentPageNo(1);
                    if (CDSPage* page = m_pCurrentDoc->GetCurrentPage()) {
                        RetrieveShownBlock(m_pCurrentDoc, page, 0);
                        RT_INFO_TRACE(
                            "CDSDocManager::Handle_PDU_DocumentV25 DocM_Close_Responds "
                            "RetrieveShareData Result:"
                            << 0);
                    }
                }
            } else {
                m_pCurrentDoc = nullptr;
            }
            return 1;
        }
        case 4: {
            CDSDocment* doc = FindDoc(docId);
            if (!doc) return 1;
            // Checked after the lookup, so a switch to an unknown document is dropped without a
            // warning about rights.
            if (!SenderMayLead(sender, "DocM_SwitchTo")) return 1;
            m_pCurrentDoc = doc;
            CDSCmdSwitchDoc cmd;
            cmd.Init(docId);
            cmd.SetDocType(static_cast<int>(doc->GetDocType()));
            OnCommand(&cmd);
            RT_INFO_TRACE("CDSDocManager::Handle_PDU_DocumentV25() DocM_SwitchTo docid: "
                          << docId << ",pageid:" << pdu.GetDocParam());
            // The page number is applied after the client has heard of the document switch. If
            // that page has not arrived yet there is no current page, and no picture is asked for.
            doc->SetCurrentPageNo(static_cast<int>(pdu.GetDocParam()));
            if (CDSPage* page = doc->GetCurrentPage()) RetrieveShownBlock(doc, page, 0);
            return 1;
        }
        default:
            RT_WARNING_TRACE("CDSDocManager::Handle_PDU_DocumentV25, unexpected pdu. docID="
                             << docId << ", action=" << (int)pdu.GetAction());
            return 1;
    }
}

// Does the work of Handle_PDU_DocumentV25 for actions 1 and 3 without knowing a sender. No roles
// are asked, so each opened document becomes the current one, and after several the last one stays
// in front. Returns 0 for a refused opening or an unknown document on closing; actions other than
// 1 and 3 do nothing and return 1.
int CDSDocManager::Handle_PDU_DocumentV25_Ex(CDsPduPDDocumentV25& pdu) {
    RT_INFO_TRACE("CDSDocManager::Handle_PDU_DocumentV25_Ex");
    unsigned docId = pdu.GetDocumentID();
    if (pdu.GetAction() == 1) {
        if (FindDoc(docId)) return 0;
        if (TitleIsEmf(pdu.GetTitle())) {
            RT_WARNING_TRACE("CDSDocManager::Handle_PDU_DocumentV25_Ex, not support emf");
            return 0;
        }
        if (pdu.GetDocType() == CDSDocment::DOC_TYPE_VIRTUAL) {
            OnCreateVirtualDoc(static_cast<int>(docId));
            return 1;
        }
        CDSDocment* doc = GetNewDoc();
        // There is no session sender here, so the owner comes from the PDU itself.
        doc->SetOwerUserNodeID(pdu.GetUserNodeID());
        doc->SetID(docId);
        doc->SetDocType(static_cast<unsigned>(pdu.GetDocType()));
        doc->SetDocTitle(pdu.GetTitle());
        doc->SetDocParam(pdu.GetDocParam());
        doc->SetPageCount(pdu.GetPageTotalCount());
        doc->ICreated(0);
        doc->SetFitMode(doc->IsPPT() ? 1 : 2);
        if (doc->GetDocType() == CDSDocment::DOC_TYPE_WHITEBOARD) doc->SetCurrentPageNo(1);
        m_pCurrentDoc = doc;
        CDSCmdNewDoc cmd(true);
        cmd.Init(docId, pdu.GetTitle().c_str(), static_cast<int>(pdu.GetPageTotalCount()));
        cmd.SetDocType(pdu.GetDocType());
        OnCommand(&cmd);
        return 1;
    }
    if (pdu.GetAction() == 3) {
        CDSDocment* doc = FindDoc(docId);
        if (!doc) return 0;
        bool wasCurrent = doc == m_pCurrentDoc;
        // Cleared before RemoveByID so that it never points to a removed document. Here the client
        // hears of the closing after the removal, while the handler with a sender tells it before.
        if (wasCurrent) m_pCurrentDoc = nullptr;
        RemoveByID(docId);
        CancelAllRetriveData(docId, 1);
        CDSCmdCloseDoc cmd;
        cmd.Init(docId, pdu.GetDocParam());
        OnCommand(&cmd);
        // A successor is looked for only when the shown document was closed; closing another one
        // leaves the view as it is.
        if (wasCurrent) {
            m_pCurrentDoc = FindDoc(pdu.GetDocParam());
            if (m_pCurrentDoc) {
                if (!m_pCurrentDoc->GetCurrentPage()) m_pCurrentDoc->SetCurrentPageNo(1);
                if (CDSPage* page = m_pCurrentDoc->GetCurrentPage())
                    RetrieveShareData(m_pCurrentDoc->GetID(), page->GetImgBlockID(), 1, 0, 0);
            }
        }
    }
    return 1;
}

// Handles the older page PDU: action 1 adds a page and fetches its picture at once, action 4
// switches to a page or a step. Returns 0 only if the document is unknown; a refused switch
// changes nothing and still returns 1.
int CDSDocManager::Handle_PDU_Page(CDsPduPDPage& pdu, unsigned sender) {
    CDSDocment* doc = FindDoc(pdu.GetDocumentID());
    if (!doc) return 0;
    if (pdu.GetAction() == 1) {
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_Page PAGE_ACT_APPEND:");
        auto* page = new CDSPage(doc);
        // The page's id and image block are not set from the PDU's own fields here; they are read
        // from the page info in the PDU's extra data.
        CEMMemArchive info(pdu.GetDependsData(), pdu.GetDependsDataLength(), 0);
        if (pdu.GetDependsData()) page->SerializeInfoFromArchive(info);
        doc->Insert(page);
        int privilege = 1;
        // Asked after Insert, so the number can be found among the document's pages. The first
        // page to arrive becomes current and is fetched with privilege 0, later ones with 1: if
        // page 3 comes first it is shown, and page 1 after it does not replace it.
        if (!doc->GetCurrentPage()) {
            doc->SetCurrentPageNo(static_cast<int>(page->GetID()));
            privilege = 0;
        }
        CDSCmdNewPage cmd;
        cmd.SetDocType(static_cast<int>(doc->GetDocType()));
        cmd.Init(doc->GetID(), page->GetID(), pdu.GetPageWidth(), pdu.GetPageHeight());
        OnCommand(&cmd);
        RetrieveShareData(doc->GetID(), page->GetImgBlockID(), 1, privilege, 0);
    } else if (pdu.GetAction() == 4) {
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_Page PAGE_ACT_SWITCHTO:");
        auto* page = dynamic_cast<CDSPage*>(doc->FindByID(pdu.GetPageID()));
        if (!page || !SenderMayLead(sender, "PAGE_ACT_SWITCHTO")) return 1;
        doc->SetCurrentPage(page);
        // A usable step record turns the switch into a step switch. SetPptFrame has to run before
        // GetCurrentStepID, which otherwise still gives the old step.
        if (tagCmdPageChange* step = StepRecord(pdu.GetDependsData(), pdu.GetDependsDataLength())) {
            page->SetPptFrame(step);
            CDSCmdSwitchPageStep cmd;
            cmd.Init(doc->GetID(), page->GetID(), page->GetCurrentStepID());
            OnCommand(&cmd);
        } else {
            CDSCmdSwitchPage cmd;
            cmd.Init(doc->GetID(), page->GetID());
            OnCommand(&cmd);
        }
    }
    return 1;
}

// Handles the page PDU that PageData sends. Unlike Handle_PDU_Page it filters pages by device,
// fetches a picture on arrival only when it is likely to be shown, and on a switch also brings the
// page's document to the front.
int CDSDocManager::Handle_PDU_PageV25(CDsPduPDPageV25& pdu, unsigned sender) {
    CDSDocment* doc = FindDoc(pdu.GetDocumentID());
    if (!doc) return 0;
    if (pdu.GetAction() == 1) {
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_PageV25, page=" << pdu.GetPageID());
        auto* page = new CDSPage(doc);
        CEMMemArchive info(pdu.GetDependsData(), pdu.GetDependsDataLength(), 0);
        if (pdu.GetDependsData()) page->SerializeInfoFromArchive(info);
        // At least one of the two lowest device bits is needed: support of 0x5 is kept, 0x4 is
        // dropped. The page has not been inserted yet, so it is still owned here and must be
        // deleted.
        if (!(page->GetPageDeviceSupport() & 0x3)) {
            delete page;
            return 0;
        }
        // Set after the info has been read, so the size given in the PDU wins over one in the
        // info.
        page->SetHeight(pdu.GetPageHeight());
        page->SetWidth(pdu.GetPageWidth());
        doc->Insert(page);
        int privilege = 1;
        // Only the first page of a document gets privilege 0; see that Insert stays ahead of this
        // test, so the number can be found.
        if (!doc->GetCurrentPage()) {
            doc->SetCurrentPageNo(static_cast<int>(page->GetID()));
            privilege = 0;
        }
        CDSCmdNewPage cmd;
        cmd.SetDocType(static_cast<int>(doc->GetDocType()));
        cmd.Init(doc->GetID(), page->GetID(), pdu.GetPageWidth(), pdu.GetPageHeight());
        cmd.SetIsNdf(doc->IsPPT());
        OnCommand(&cmd);
        bool whiteboard = doc->GetDocType() == CDSDocment::DOC_TYPE_WHITEBOARD;
        bool retrieve = false;
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_PageV25 1 bRetrieveData:" << retrieve);
        // Page 1 of an ordinary document is fetched on arrival unless another document is in
        // front; no current document at all also allows it. Page 2 and later wait until a switch
        // asks for them.
        if (page->GetID() == 1 && !whiteboard && !(m_pCurrentDoc && m_pCurrentDoc != doc))
            retrieve = true;
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_PageV25 2 bRetrieveData:" << retrieve);
        // A whiteboard page is fetched whatever its number, but only while its whiteboard is the
        // current document.
        if (m_pCurrentDoc == doc && whiteboard) {
            RT_INFO_TRACE("CDSDocManager::Handle_PDU_PageV25 DOC_TYPE_WB");
            retrieve = true;
        }
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_PageV25 3 bRetrieveData:" << retrieve);
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_PageV25 4 bRetrieveData:" << retrieve);
        if (retrieve) RetrieveShareData(doc->GetID(), page->GetImgBlockID(), 1, privilege, 0);
        return 1;
    }
    if (pdu.GetAction() == 4) {
        RT_INFO_TRACE("CDSDocManager::Handle_PDU_PageV25 PAGE_ACT_SWITCHTO:");
        auto* page = dynamic_cast<CDSPage*>(doc->FindByID(pdu.GetPageID()));
        if (!page || !SenderMayLead(sender, "PAGE_ACT_SWITCHTO")) return 1;
        doc->SetCurrentPageNo(static_cast<int>(page->GetID()));
        // The switch names a page but also moves the view to its document, so no separate document
        // switch is needed.
        m_pCurrentDoc = doc;
        if (tagCmdPageChange* step = StepRecord(pdu.GetDependsData(), pdu.GetDependsDataLength())) {
            page->SetPptFrame(step);
            CDSCmdSwitchPageStep cmd;
            cmd.Init(doc->GetID(), page->GetID(), page->GetCurrentStepID());
            OnCommand(&cmd);
        } else {
            CDSCmdSwitchPage cmd;
            cmd.Init(doc->GetID(), page->GetID());
            OnCommand(&cmd);
        }
        // A PDU with extra data leads to the block of the page's current step, one without to the
        // page image. This has to follow SetPptFrame, which changes the current step.
        unsigned block = pdu.GetDependsDataLength()
                             ? page->GetBlockIDbyStepID(page->GetCurrentStepID())
                             : page->GetImgBlockID();
        RetrieveShareData(doc->GetID(), block, 1, 0, 0);
        return 1;
    }
    RT_WARNING_TRACE("CDSDocManager::Handle_PDU_PageV25, unexpected pdu. docID="
                     << pdu.GetDocumentID() << ", action=" << (int)pdu.GetAction()
                     << ",pageID=" << pdu.GetPageID());
    return 1;
}

// Adds a page without a sender and without fetching a picture. A page for an unknown document is
// dropped, so the document must have been added before its pages; actions other than 1 are
// ignored.
void CDSDocManager::Handle_Pdu_Page_Ex_V25(CDsPduPDPageV25& pdu) {
    CDSDocment* doc = FindDoc(pdu.GetDocumentID());
    if (!doc) {
        RT_WARNING_TRACE("CDSDocManager::Handle_Pdu_Page_Ex_V25. Unknonw Document Page. DocID = "
                         << pdu.GetDocumentID());
        return;
    }
    if (pdu.GetAction() != 1) return;
    RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Page_Ex_V25, page=" << pdu.GetPageID());
    auto* page = new CDSPage(doc);
    CEMMemArchive info(pdu.GetDependsData(), pdu.GetDependsDataLength(), 0);
    if (pdu.GetDependsData()) page->SerializeInfoFromArchive(info);
    if (!(page->GetPageDeviceSupport() & 0x3)) {
        // Not yet inserted, so the document does not own it and it has to be freed here.
        delete page;
        return;
    }
    page->SetHeight(pdu.GetPageHeight());
    page->SetWidth(pdu.GetPageWidth());
    doc->Insert(page);
    // Page 1 becomes current whenever it arrives, whereas the handler with a sender takes the
    // first page that comes.
    if (page->GetID() == 1) doc->SetCurrentPageNo(1);
    RT_INFO_TRACE(
        "CDSDocManager::Handle_Pdu_Page_Ex_V25, Enroll one new page ID=" << page->GetID());
    CDSCmdNewPage cmd;
    cmd.SetDocType(static_cast<int>(doc->GetDocType()));
    cmd.Init(doc->GetID(), page->GetID(), pdu.GetPageWidth(), pdu.GetPageHeight());
    cmd.SetIsNdf(doc->IsPPT());
    OnCommand(&cmd);
}

// Finds the page an annotation PDU speaks of. For the virtual document the page is returned while
// doc stays null, which the caller takes as not on screen. A known document without the page gives
// null; the virtual one is tried only if no document was found.
CDSPage* CDSDocManager::AnnotationPage(CDsPduAnnotation& pdu, CDSDocment*& doc) {
    doc = FindDoc(pdu.GetDocID());
    if (doc) return dynamic_cast<CDSPage*>(doc->FindByID(pdu.GetPageID()));
    RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation pDsDoc is null");
    if (m_pVirtualDoc && m_pVirtualDoc->GetID() == pdu.GetDocID()) {
        RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation pDsDoc is m_pVirtualDoc");
        return m_pVirtualDoc->GetCurrentPage();
    }
    return nullptr;
}

// Applies an annotation PDU to the local page and tells the client where needed. Returns 0 when
// the page is unknown, the sender is refused or the body gives no annotation, otherwise 1, also
// for an unknown action. Nothing is sent out again from here.
int CDSDocManager::Handle_Pdu_Annotation(CDsPduAnnotation& pdu, CEMMemArchive& object, int replayed,
                                         unsigned sender) {
    RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation :");
    CDSDocment* doc = nullptr;
    CDSPage* page = AnnotationPage(pdu, doc);
    if (!page) {
        RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation pDsPage is null");
        return 0;
    }
    // False for the virtual document too, because doc is null then.
    bool onScreen = doc && doc == m_pCurrentDoc && m_pCurrentDoc->GetCurrentPage() == page;
    unsigned docId = pdu.GetDocID(), pageId = pdu.GetPageID(), annoId = pdu.GetAnnoID();
    switch (pdu.GetAction()) {
        case kAntNew: {
            RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation ANTN_ACT_NEW: AnnoID:"
                          << annoId << ",DocID:" << docId << ",Pageid:" << pageId
                          << " GetAnnoType:" << pdu.GetAnnoType());
            // The user id in the header becomes the stored author, and SenderMayRemove later
            // trusts that author. So the two must match for a live message; a replay is exempt
            // because its sender is not the author.
            if (sender != kReplaySender && pdu.GetUserNodID() != sender) {
                RT_WARNING_TRACE("CDSDocManager::Handle_Pdu_Annotation, annotation of "
                                 << pdu.GetUserNodID() << " sent by " << sender << ": dropped");
                return 0;
            }
            bvkconf::CBrenAntBase* annotation = CAnnotationMgr::CreateAnnotaionFromPduBuf(
                object.GetBuffer(), object.GetBufferSize());
            if (!annotation) return 0;
            // The header's user and id replace whatever the body held, so later deletes find the
            // annotation by the id everyone else uses.
            annotation->SetUserID(pdu.GetUserNodID());
            annotation->SetID(annoId);
            annotation->SetAtnObjectID(annoId);
            // The page keeps the annotation whether or not it is on screen.
            page->Insert(annotation);
            CDSCmdNewAnt cmd;
            cmd.Init(docId, pageId, annotation);
            if (!replayed && m_pCurrentDoc) {
                RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation pDsDoc:"
                              << (const void*)doc
                              << " m_pCurrentDoc:" << (const void*)m_pCurrentDoc);
                // Returns at once so that a custom annotation is not reported a second time by the
                // test below.
                if (onScreen) {
                    OnCommand(&cmd);
                    return 1;
                }
            }
            // A custom annotation reaches the client even when it is replayed or its page is not
            // on screen. Any other type is then merely stored on the page.
            if (annotation->GetAtnType() == bvkconf::ANT_TYPE_CUSTOM) {
                RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation ATN_OBJECT_COUSTOM:");
                OnCommand(&cmd);
            }
            return 1;
        }
        case kAntDelete: {
            RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation ANTN_ACT_DELETE: AnnoID:"
                          << annoId << ",Docid: " << docId << ",Pageid: " << pageId);
            // The right to delete is judged by the author stored on the page, not by the user id
            // in the PDU. An id that is not on the page is logged, and the client still gets the
            // remove command.
            auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(page->FindByID(annoId));
            if (!annotation) {
                RT_ERROR_TRACE(
                    "BOOL CDSDocManager::Handle_Pdu_Annotation ANTN_ACT_DELETE can't find "
                    "annotation:"
                    << annoId);
            } else if (!SenderMayRemove(sender, annotation->GetUserID(), "ANTN_ACT_DELETE")) {
                return 0;
            }
            page->RemoveByID(annoId);
            CDSCmdRemoveAnt cmd;
            cmd.Init(docId, pageId, annoId);
            OnCommand(&cmd);
            return 1;
        }
        case kAntDeleteMyAll: {
            unsigned user = pdu.GetUserNodID();
            RT_INFO_TRACE(
                "CDSDocManager::Handle_Pdu_Annotation ANTN_ACT_DELETEMYALL: userid:" << user);
            // The PDU names whose annotations go; the sender must be that user, or host or
            // present. User 7 may clear 7's own, but needs one of those roles to clear 8's.
            if (!SenderMayRemove(sender, user, "ANTN_ACT_DELETEMYALL")) return 0;
            // The 0 marks a removal that came from outside; RemoveMyAnt passes 1.
            page->RemoveAntByUserID(user, 0);
            if (onScreen) {
                CDSCmdRemoveMyAnt cmd;
                cmd.Init(docId, pageId, user);
                OnCommand(&cmd);
            }
            return 1;
        }
        case kAntDeleteAll: {
            RT_INFO_TRACE("CDSDocManager::Handle_Pdu_Annotation ANTN_ACT_DELETEALL: docid:"
                          << docId << ", pageid:" << pageId << ", sender:" << sender);
            // The page is emptied in any case, while the client is told only if it is showing that
            // page.
            page->Clear();
            if (onScreen) {
                CDSCmdRemoveAllAnt cmd;
                cmd.Init(docId, pageId);
                OnCommand(&cmd);
            }
            return 1;
        }
        case kAntNewStep: {
            // For this action the annotation id field carries the step id. Going through int keeps
            // its sign: 0xFFFFFFFF becomes -1 even where long has 64 bits, while a direct cast
            // would give 4294967295 there.
            page->InsetStepInfo(static_cast<long>(static_cast<int>(annoId)), pdu.GetParam());
            CDSCmdNewPageStep cmd;
            cmd.Init(docId, pageId, static_cast<long>(static_cast<int>(annoId)), page->GetWidth(),
                     page->GetHeight());
            OnCommand(&cmd);
            return 1;
        }
        default:
            return 1;
    }
}
