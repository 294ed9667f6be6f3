/*
 * Unwraps an annotation PDU in two layers, the document-sharing carrier and the NDF PDU inside it,
 * and applies the result to the page it names. Each layer is read twice: first for its type, then
 * from the start again as the full PDU. Single annotations and page snapshots meet in AddEmbed,
 * which checks the author, stores the object and tells the document manager. The sender given at
 * the entry travels along unchanged, because the rights checks compare it with the author in the
 * data.
 */
#include "conference/Ds/Component/CDsNdfProvider.h"

#include <cstdio>
#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CDsPduBase.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "conference/Ds/Component/CDs.h"
#include "conference/Ds/Component/CDsNdfPduAnnotation.h"
#include "conference/Ds/NDFApi/NDFArchive.h"
#include "conference/Ds/NDFApi/NDFObject.h"
#include "conference/Ds/NDFApi/NDFPdu.h"
#include "h/SDKInterfaces/IConfData.h"
#include "util/h/RtDebug.h"

void CDsNdfProvider::Handle_NDF_Pdu(CEMMemArchive& archive, unsigned sender) {
    CDsPduBase header;
    header.SerializeFromArchive(archive);
    // The carrier reads the header again as its own first part, so the position must return to the
    // start.
    archive.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 0);
    RT_INFO_TRACE("CDsNdfProvider::Handle_NDF_Pdu(CDsMemArchive& dataArchive),GetPduType"
                  << header.GetPduType());
    if (header.GetPduType() != CDsNdfPduAnnotation::TYPE_NDF_ANNOTATION &&
        header.GetPduType() != CDsNdfPduAnnotation::TYPE_NDF_ANNOTATION_EX)
        return;
    std::fputs("pdu type DS_PDU_TYPE_NDF_ANNOTATION\n ", stdout);
    CDsNdfPduAnnotation carrier;
    carrier.SerializeFromArchive(archive);
    int start = archive.Tell();
    unsigned size = archive.GetArchiveSize();
    // The length comes from the sender, so it is held against the bytes that are really there
    // before a view is built on it. In a PDU of 100 bytes whose NDF part starts at 15, a length of
    // 85 passes and 86 is dropped. A negative start is ruled out first, as it would turn into a
    // huge unsigned number in the subtraction.
    if (archive.ReadFailed() || start < 0 || carrier.GetLength() > size - start) {
        RT_WARNING_TRACE("CDsNdfProvider::Handle_NDF_Pdu, length " << carrier.GetLength()
                                                                   << " beyond the PDU: dropped");
        return;
    }
    if (carrier.GetLength() == 0) return;
    // A view of the carrier's bytes, not a copy: the 0 leaves them with `archive`, which must
    // outlive `ndf`. Bytes behind the declared length stay out of reach.
    CNDFMemArchive ndf(archive.GetBuffer() + start, carrier.GetLength(), 0);
    NDFPDUProcess(ndf, sender);
}

void CDsNdfProvider::NDFPDUProcess(CNDFMemArchive& archive, unsigned sender) {
    CNDFPduBase header;
    header.SerializeFromArchive(archive);
    archive.Seek(NDF_SEEK_BEGIN, 0);
    RT_INFO_TRACE("CDsNdfProvider::NDFPDUProcess(CNDFMemArchive& dataArchive),GetPduType:"
                  << header.GetPduType());
    if (header.GetPduType() == NDF_PDU_ANNOTATION) {
        CNDFPduAnnotation pdu;
        // The handler runs only when the body could be read; a PDU that fails is dropped without a
        // trace.
        if (pdu.SerializeFromArchive(archive)) HandleAnnotationPdu(pdu, sender);
    } else if (header.GetPduType() == NDF_PDU_PAGE_ANNOTATIONS) {
        CNDFPduPageAnnotations pdu;
        if (pdu.SerializeFromArchive(archive)) Handle_NDF_PAGE_PDU(pdu, sender);
    }
}

CDSPage* CDsNdfProvider::FindPage(unsigned docId, unsigned pageNo) {
    return m_Ds.GetDocManager()->FindPage(docId, pageNo);
}

bool CDsNdfProvider::LeadsOrHosts(unsigned sender) {
    CBrenRosterInfo roster;
    // The look-up's result is not tested: without conference data the answer is that of a
    // default-constructed entry.
    if (IConfData* confData = m_Ds.GetConfData()) confData->GetRosterInfo(sender, roster);
    return roster.IsHost() || roster.IsPresentor();
}

bool CDsNdfProvider::IsSessionServer(unsigned sender) {
    const unsigned server = static_cast<unsigned>(CBrenSID(m_Ds.GetDsChanTopServer()).GetNodeId());
    // A server node of 0 matches nobody, so a sender of 0 does not pass as the server while none
    // is set.
    return server != 0 && sender == server;
}

bool CDsNdfProvider::MayRemove(unsigned sender, unsigned author) {
    // Authors need no roster look-up for their own annotations; sender 7 removing those of 9 must
    // be presenter or host.
    if (sender == author || LeadsOrHosts(sender)) return true;
    RT_WARNING_TRACE("CDsNdfProvider, removal of " << author << "'s annotations from " << sender
                                                   << ": dropped");
    return false;
}

// The record leaves its annotation object to this method: a refused one is deleted here, an
// accepted one goes to the page.
void CDsNdfProvider::AddEmbed(CNDFAnnotEmbed& embed, CDSPage& page, unsigned docId, unsigned pageNo,
                              unsigned sender, bool anyAuthor) {
    bvkconf::CBrenAntBase* annotation = embed.GetAtnObjectBase();
    if (!annotation) return;
    unsigned author = embed.GetNDFAnnotEmbed().dwUserID;
    // With author 9 and sender 7 the object is refused, unless the caller allows any author; it is
    // then stored under 9, not under 7.
    if (author != sender && !anyAuthor) {
        RT_WARNING_TRACE("CDsNdfProvider, annotation of " << author << " sent by " << sender
                                                          << ": dropped");
        delete annotation;
        return;
    }
    annotation->SetNDFAtnType(true);
    annotation->SetAtnObjectID(embed.GetObjectID());
    annotation->SetUserID(author);
    // The record's id is set twice because a later removal finds the object by one id and names
    // the other in its command.
    annotation->SetID(embed.GetObjectID());
    // The page holds the object before the command that points to it goes out.
    page.Insert(annotation);
    CDSCmdNewAnt cmd;
    cmd.Init(docId, pageNo, annotation);
    RT_INFO_TRACE("m_Ds.GetDocManager()->OnCommand(&cmd)");
    m_Ds.GetDocManager()->OnCommand(&cmd);
}

void CDsNdfProvider::HandleAnnotationPdu(CNDFPduAnnotation& pdu, unsigned sender) {
    RT_INFO_TRACE("CDsNdfProvider::HandleAnnotationPdu( CNDFPduAnnotation &pdu )");
    unsigned docId = pdu.GetDocID(), pageNo = pdu.GetPageNo();
    CDSPage* page = FindPage(docId, pageNo);
    if (!page) return;
    CDSDocManager* manager = m_Ds.GetDocManager();
    unsigned char kind = pdu.GetAnnotationType();
    if (kind == NDF_PDU_ANNO_TYPE_ADD || kind == NDF_PDU_ANNO_TYPE_ADD_AGAIN) {
        CNDFMemArchive copy;
        if (pdu.GetAnnoData()) copy.Write(pdu.GetAnnoData(), pdu.GetAnnoDataLength());
        // Reading must begin at the copy's first byte, not where the write ended.
        copy.Seek(NDF_SEEK_BEGIN, 0);
        CNDFAnnotEmbed embed;
        embed.SerializeFromArchive(copy);
        if (!embed.GetAtnObjectBase()) {
            RT_ERROR_TRACE(
                " CDsNdfProvider::HandleAnnotationPdu NDF_PDU_ANNO_TYPE_ADD , pAntObj is NULL");
            return;
        }
        // False even for a host: a single annotation is accepted from its author alone.
        AddEmbed(embed, *page, docId, pageNo, sender, false);
        return;
    }
    if (kind != NDF_PDU_ANNO_TYPE_DELETE) return;
    unsigned user = pdu.GetUserID(), objectId = pdu.GetObjectID();
    RT_INFO_TRACE("CDsNdfProvider::HandleAnnotationPdu NDF_PDU_ANNO_TYPE_DELETE userid:"
                  << user << " dwObjID:" << objectId);
    // The point flag is tested first and makes the object id irrelevant. Otherwise user 7 with
    // object 0 means everything user 7 drew on the page, and user 7 with object 12 means object 12
    // alone.
    if (pdu.GetIsPoint()) {
        if (MayRemove(sender, user)) page->RemovePointByuserId(user);
    } else if (user != 0 && objectId == 0) {
        RT_INFO_TRACE("CDsNdfProvider::HandleAnnotationPdu delete object by user id:");
        if (!MayRemove(sender, user)) return;
        CDSCmdRemoveMyAnt cmd;
        cmd.Init(docId, pageNo, user);
        manager->OnCommand(&cmd);
        page->RemoveAntByUserID(user, 0);
    } else if (user != 0) {
        RT_INFO_TRACE("CDsNdfProvider::HandleAnnotationPdu delete object by object id:");
        auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(page->FindByID(objectId));
        // The right is judged by the author stored in the annotation, not by the user id in the
        // PDU, which the sender could fill in freely. The cast also gives null for an unknown id.
        if (!annotation || !MayRemove(sender, annotation->GetUserID())) return;
        CDSCmdRemoveAnt cmd;
        // The id is read from the annotation, so the command goes out before RemoveByID, after
        // which the pointer may be dead.
        cmd.Init(docId, pageNo, annotation->GetAtnObjectID());
        manager->OnCommand(&cmd);
        page->RemoveByID(objectId);
    } else {
        RT_INFO_TRACE("CDsNdfProvider::HandleAnnotationPdu delete all object, sender:" << sender);
        CDSCmdRemoveAllAnt cmd;
        cmd.Init(docId, pageNo);
        manager->OnCommand(&cmd);
        page->Clear();
    }
}

void CDsNdfProvider::Handle_NDF_PAGE_PDU(CNDFPduPageAnnotations& pdu, unsigned sender) {
    unsigned docId = pdu.GetDocID(), pageNo = pdu.GetPageNo();
    CDSPage* page = FindPage(docId, pageNo);
    if (!page || !pdu.GetPageAnnotationsData()) return;
    CNDFMemArchive archive;
    archive.Write(pdu.GetPageAnnotationsData(), pdu.GetPageAnnotationsLength());
    archive.Seek(NDF_SEEK_BEGIN, 0);
    // A page's snapshot holds what everyone drew on it; the conference server passes on the
    // snapshots of others.
    const bool anyAuthor = LeadsOrHosts(sender) || IsSessionServer(sender);
    // Stays 0 when the snapshot is empty, so the loop does not start.
    int count = 0;
    archive >> count;
    long position = archive.Tell();
    // The count is only an upper limit: 1000 announced records with bytes for three end after
    // three, and a negative count ends at once.
    while (count > 0 && position < static_cast<long>(archive.GetArchiveSize())) {
        tagNDFObjectHeader header{};
        ReadObjectHeader(&archive, header);
        // The header was only a peek; the record reads it again itself.
        archive.Seek(NDF_SEEK_BEGIN, position);
        // Any other record would be met again in every turn: the records behind it are
        // skipped all the same, so the loop ends at once.
        if (header.byObjectType != CNDFAnnotEmbed::OBJECT_TYPE) break;
        CNDFAnnotEmbed embed;
        embed.SerializeFromArchive(archive);
        AddEmbed(embed, *page, docId, pageNo, sender, anyAuthor);
        // A record that took no bytes would be read again from the same place until the count ran
        // out.
        if (archive.Tell() <= position) break;
        position = archive.Tell();
        --count;
    }
}

// Reads the fields one by one, 1 + 4 + 4 bytes, as the struct's padding is not in the stream. The
// position moves, so a caller that only peeks must seek back.
int CDsNdfProvider::ReadObjectHeader(CNDFArchive* archive, tagNDFObjectHeader& header) {
    *archive >> header.byObjectType >> header.dwObjectSize >> header.dwObjectID;
    return 12;
}
