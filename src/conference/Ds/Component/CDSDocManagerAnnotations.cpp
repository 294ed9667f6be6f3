// The document manager's sending of annotations: new ones as PDU 24 (plain or ciphered) or,
// on PPT documents, as NDF adds inside PDU 44; removals likewise.
#include "Common/apppdu/CDsPduAnnotation.h"
#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "conference/Ds/Component/CDsNdfPduAnnotation.h"
#include "conference/Ds/NDFApi/NDFArchive.h"
#include "conference/Ds/NDFApi/NDFObject.h"
#include "conference/Ds/NDFApi/NDFPdu.h"
#include "util/h/RtDebug.h"
#include "util/h/RtString.h"

namespace {
const int kGrowBy = 4096;
const unsigned char kActionNew = 1;
const unsigned char kActionDelete = 2;
// The receiving code of this class defines the same number, so both directions read one option.
// GetOption is asked again for each annotation, so a change takes effect with the next one.
const unsigned kOptionEncrypt = 0x1102;

// Sends one NDF PDU wrapped in a PDU 44.
int SendNdf(CDSUpHandler& up, CNDFPduBase& ndf) {
    // The inner NDF PDU is serialized first because the carrier's constructor needs its finished
    // size. The carrier's own bytes then go into the outgoing archive ahead of the NDF bytes, so a
    // receiver meets the wrapper before the body. Returns whatever SendData returns.
    CNDFMemArchive ndfArchive;
    ndf.SerializeToArchive(ndfArchive);
    CDsNdfPduAnnotation carrier(CDsNdfPduAnnotation::TYPE_NDF_ANNOTATION,
                                ndfArchive.GetArchiveSize());
    CEMMemArchive archive(kGrowBy);
    carrier.SerializeToArchive(archive);
    archive.Write(ndfArchive.GetBuffer(), ndfArchive.GetArchiveSize());
    return up.SendData(archive.GetArchiveSize(), archive.GetBuffer());
}
}  // namespace

// Copies the client's annotation, gives the copy a fresh id, puts it on the page and sends it. The
// client's object is not inserted; it only gets the id written back, so that the client can name
// the annotation later. Returns the new id, or 0 when the object, document, page or copy cannot be
// had.
unsigned CDSDocManager::NewAnnotation(CDSCmdNewAnt* cmd) {
    RT_INFO_TRACE("CDSDocManager::NewAnnotation");
    auto* client = static_cast<bvkconf::CBrenAntBase*>(cmd->m_pAnnotation);
    if (!client) {
        RT_ERROR_TRACE("CDSDocManager::NewAnnotation the anntation object is null!");
        return 0;
    }
    unsigned pageId = cmd->m_dwPageID;
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        // Only a custom annotation may name an unknown document. It goes to the virtual document
        // instead, while another type ends here with 0.
        if (client->GetAtnType() != bvkconf::ANT_TYPE_CUSTOM) {
            RT_ERROR_TRACE("CDSDocManager::NewAnnotation can't find doc:" << cmd->m_dwDocID);
            return 0;
        }
        RT_INFO_TRACE("CDSDocManager::NewAnnotation  CDSDocment BREN_ATN_OBJECT_COUSTOM");
        // The virtual document is created on first need and reused afterwards. The page id of the
        // command is replaced by that document's current page, since the id belonged to a document
        // that was not found.
        doc = m_pVirtualDoc ? m_pVirtualDoc : CreateVirtualDoc();
        if (doc) pageId = static_cast<unsigned>(doc->GetCurrentPageNo());
    }
    // One test covers three misses: no document, no object with this id, and an object that is not
    // a page. Each leaves page null.
    CDSPage* page = doc ? dynamic_cast<CDSPage*>(doc->FindByID(pageId)) : nullptr;
    if (!page) return 0;
    bvkconf::CBrenAntBase* own =
        CAnnotationMgr::CreateAnnotation(static_cast<unsigned>(client->GetAtnType()));
    if (!own) {
        RT_ERROR_TRACE("CDSDocManager::NewAnnotation the anntation object is null! Type:"
                       << client->GetAtnType());
        return 0;
    }
    // The clone comes before the user id and object ids are set, so whatever it copies cannot
    // overwrite them.
    client->CloneObject(own);
    unsigned node = LocalNodeID();
    own->SetUserID(node);
    // The id is made from the local node id and set on both objects, so the client's annotation
    // and the page's copy stay matched.
    unsigned id = own->NewAtnObjectID(node);
    client->SetAtnObjectID(id);
    own->SetAtnObjectID(id);
    RT_INFO_TRACE("CDSDocManager::NewAnnotation Annoid:" << id << ",docid:" << doc->GetID()
                                                         << ",pageid:" << pageId
                                                         << " this=" << (const void*)this);
    // The id has to be set before Insert and the annotation inserted before SendAnnotation. On a
    // PPT document the sending path looks the annotation up on the page again by this id, and
    // would send nothing if it were not there yet.
    own->SetID(id);
    page->Insert(own);
    SendAnnotation(doc, page, own);
    return id;
}

// Sends an annotation in one of three forms: as NDF for a PPT document, ciphered when the option
// is set, plain otherwise. Nothing is returned, so a failed send shows only in the trace; the
// annotation stays on the local page either way.
void CDSDocManager::SendAnnotation(CDSDocment* doc, CDSPage* page, bvkconf::CBrenAntBase* obj) {
    if (!obj) return;
    // The scratch buffer is not zero-filled first: only the cipher's output length of it is
    // ever sent, so the bytes on the wire are the same without the 2 MiB fill.
    CDsPduAnnotation pdu(static_cast<unsigned>(obj->GetAtnType()), kActionNew,
                         page ? page->GetID() : 0, doc ? doc->GetID() : 0, obj->GetID(),
                         LocalNodeID(), 0);
    // Here the PDU itself is not sent. It merely carries the document, page and annotation ids to
    // SendNDFAnnotation, which builds its own message.
    if (doc && doc->GetDocType() == CDSDocment::DOC_TYPE_PPT) {
        SendNDFAnnotation(pdu);
        return;
    }
    // Starts at 0, so the annotation goes out plain unless GetOption writes another value.
    int encrypt = 0;
    GetOption(kOptionEncrypt, &encrypt);
    CRtString encoded;
    CAtnPackager::AntBaseSerializeToData(encoded, obj);
    CEMMemArchive archive(kGrowBy);
    if (encrypt) {
        // A body longer than the buffer is refused before the cipher runs. One of exactly the
        // buffer's size passes this test and is left to EncryptData to accept or reject.
        if (encoded.size() > m_CryptBuf.size()) {
            RT_ERROR_TRACE(" CDSDocManager::SendAnnotation. annotation of "
                           << encoded.size() << " bytes does not fit the cipher buffer");
            return;
        }
        // Goes in as the room available and is read after the call as the number of bytes
        // produced. It must be set again before every call, because the last result would
        // otherwise pass for the capacity.
        unsigned cipherLength = static_cast<unsigned>(m_CryptBuf.size());  // the capacity
        int result =
            EncryptData(reinterpret_cast<unsigned char*>(&encoded[0]),
                        static_cast<unsigned>(encoded.size()), m_CryptBuf.data(), cipherLength);
        // A length above the buffer's size is treated as a failure even when the result is 0,
        // since the Write below would read past the end of the buffer.
        if (result != 0 || cipherLength > m_CryptBuf.size()) {
            RT_ERROR_TRACE(" CDSDocManager::SendAnnotation. EncryptData Error");
            return;
        }
        // The ciphered length must be in the PDU before it is serialized; setting it later would
        // not reach the archive.
        pdu.SetParam(cipherLength);
        pdu.SerializeToArchive(archive);
        archive.Write(m_CryptBuf.data(), cipherLength);
    } else {
        // Header first, body after it: the receiver reads the PDU and takes whatever follows it as
        // the annotation's bytes.
        pdu.SerializeToArchive(archive);
        archive.Write(reinterpret_cast<const unsigned char*>(encoded.data()),
                      static_cast<unsigned>(encoded.size()));
    }
    RT_INFO_TRACE("CDSDocManager::SendAnnotation()");
    SendPdu(archive);
}

// Uses the PDU only for its three ids and finds document, page and annotation again from them. The
// annotation must therefore already be on the page with its final id. A miss is logged and nothing
// is sent.
void CDSDocManager::SendNDFAnnotation(CDsPduAnnotation& pdu) {
    RT_INFO_TRACE("CDSDocManager::SendNDFAnnotation ");
    CDSDocment* doc = FindDoc(pdu.GetDocID());
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::NewAnnotation can't find doc:" << pdu.GetDocID());
        return;
    }
    auto* page = dynamic_cast<CDSPage*>(doc->FindByID(pdu.GetPageID()));
    if (!page) {
        RT_ERROR_TRACE("CDSDocManager::NewAnnotation can't find page:" << pdu.GetPageID());
        return;
    }
    page->ShowAntAll();
    auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(page->FindByID(pdu.GetAnnoID()));
    if (!annotation) {
        RT_ERROR_TRACE("CDSDocManager::SendNDFAnnotation , annotation not founded");
        return;
    }
    CNDFAnnotEmbed embed;
    // An annotation whose string the embed's u16 length cannot hold is not sent as NDF.
    if (!embed.SetAnnotation(annotation)) return;
    CNDFMemArchive embedArchive;
    embed.SerializeToArchive(embedArchive);
    // The NDF PDU takes the page id as 16 bits, so ids must stay at or below 65535; 65537 would go
    // out as 1.
    CNDFPduAnnotation ndf(pdu.GetDocID(), static_cast<unsigned short>(pdu.GetPageID()));
    ndf.SetAnnotationType(NDF_PDU_ANNO_TYPE_ADD);
    ndf.SetAnnoDataLength(embedArchive.GetArchiveSize());
    // The data is handed over as a pointer into embedArchive. That archive lives until SendNdf has
    // returned, so the pointer holds during serialization; do not move it into a narrower scope.
    ndf.SetAnnoData(embedArchive.GetBuffer());
    SendNdf(*this, ndf);
}

// Sends a delete for one annotation of a PPT document; the local page is not touched, as RemoveAnt
// has already done that. The user id is that of the annotation's author, not of whoever removes
// it.
int CDSDocManager::RemoveNDFAnt(unsigned docId, unsigned pageId, unsigned objectId, unsigned userId,
                                int isPoint) {
    CNDFPduAnnotation ndf(docId, static_cast<unsigned short>(pageId));
    ndf.SetAnnotationType(NDF_PDU_ANNO_TYPE_DELETE);
    ndf.SetUserID(userId);
    ndf.SetObjectID(objectId);
    ndf.SetIsPoint(static_cast<unsigned char>(isPoint));
    return SendNdf(*this, ndf);
}

// Removes one annotation locally, tells the client, then tells the others by NDF or by PDU 24.
// Returns 0 when document, page or annotation is not found, otherwise the result of the send. By
// then the local removal has happened, so a failed send does not bring the annotation back.
int CDSDocManager::RemoveAnt(CDSCmdRemoveAnt* cmd) {
    RT_INFO_TRACE("CDSDocManager::RemoveAnt annotation:" << cmd->m_dwAntID
                                                         << ",docid:" << cmd->m_dwDocID
                                                         << ",pageid:" << cmd->m_dwPageID);
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::NewAnnotation can't find doc:" << cmd->m_dwDocID);
        return 0;
    }
    auto* page = dynamic_cast<CDSPage*>(doc->FindByID(cmd->m_dwPageID));
    if (!page) {
        RT_ERROR_TRACE("CDSDocManager::NewAnnotation can't find page:" << cmd->m_dwPageID);
        return 0;
    }
    page->ShowAntAll();
    // The host looks up by annotation id alone. Everyone else also passes their own user id, so a
    // participant who names another's annotation ends in the not-found branch below.
    CDSObjBase* found =
        IsLocalHost() ? page->FindByID(cmd->m_dwAntID) : page->FindByID(cmd->m_dwAntID, m_dwUserID);
    auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(found);
    if (!annotation) {
        RT_ERROR_TRACE("CDSDocManager::RemoveAnt can't fid annotation:" << cmd->m_dwAntID);
        return 0;
    }
    // Type and author are read before RemoveByID, because the annotation pointer may not outlive
    // the removal. Both are needed later for the NDF delete.
    int isPointer = annotation->GetAtnType() == bvkconf::ANT_TYPE_POINTER ? 1 : 0;
    unsigned author = annotation->GetUserID();
    page->RemoveByID(cmd->m_dwAntID);
    CDSCmdRemoveAnt told;
    told.Init(cmd->m_dwDocID, cmd->m_dwPageID, cmd->m_dwAntID);
    OnCommand(&told);
    if (doc->GetDocType() == CDSDocment::DOC_TYPE_PPT)
        return RemoveNDFAnt(cmd->m_dwDocID, cmd->m_dwPageID, cmd->m_dwAntID, author, isPointer);
    // The annotation type is sent as 0, since the receiver's delete branch works from the
    // annotation id and never reads the type. This PDU goes out plain even with encryption on,
    // which matches the receiver: it deciphers new annotations only.
    CDsPduAnnotation pdu(0, kActionDelete, page->GetID(), doc->GetID(), cmd->m_dwAntID,
                         LocalNodeID(), 0);
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    RT_INFO_TRACE("CDSDocManager::RemoveAnt send ANTN_ACT_DELETE dpu: docid: "
                  << doc->GetID() << ",pageid:" << page->GetID() << ",annoid:" << cmd->m_dwAntID);
    return SendData(archive.GetArchiveSize(), archive.GetBuffer());
}

int CDSDocManager::RemoveMyAnt(CDSCmdRemoveMyAnt* cmd) {
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::RemoveMyAnt can't find doc:" << cmd->m_dwDocID);
        return 0;
    }
    auto* page = dynamic_cast<CDSPage*>(doc->FindByID(cmd->m_dwPageID));
    if (!page) {
        RT_ERROR_TRACE("CDSDocManager::RemoveMyAnt can't find page:" << cmd->m_dwPageID);
        return 0;
    }
    RT_INFO_TRACE("CDSDocManager::RemoveMyAnt pageid::" << cmd->m_dwPageID
                                                        << ",docid:" << cmd->m_dwDocID
                                                        << ",userid:" << cmd->m_dwUserID);
    // The second argument is 1 for a removal that starts here and 0 for one that arrived in a PDU.
    // Returns 1 once the page is found, however many annotations the user had on it.
    page->RemoveAntByUserID(cmd->m_dwUserID, 1);
    return 1;
}

int CDSDocManager::RemoveAllAnt(CDSCmdRemoveAllAnt* cmd) {
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::RemoveAnt can't find doc:" << cmd->m_dwDocID);
        return 0;
    }
    auto* page = dynamic_cast<CDSPage*>(doc->FindByID(cmd->m_dwPageID));
    if (!page) {
        RT_ERROR_TRACE("CDSDocManager::RemoveAnt can't find page:" << cmd->m_dwPageID);
        return 0;
    }
    // The page is emptied locally and then sends the removal itself. The receiving branch for the
    // same action calls Clear alone, so a removal that arrives is not sent out again.
    page->Clear();
    page->SendRemoveAllAnnotation();
    return 1;
}
