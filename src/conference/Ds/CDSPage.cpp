/*
 * Keeps a page's annotations, step pictures and current step, and reports changes both ways.
 * Commands built on the stack go up to the client through OnCommand, while annotation PDUs are
 * serialized into an archive and leave through SendData. Local removal and telling the other
 * participants are separate steps, joined only in RemoveAntByUserID. The step record is made on
 * first write, and its absence reads as step 0.
 */
#include "conference/Ds/CDSPage.h"

#include <cstring>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/apppdu/CDsPduAnnotation.h"
#include "Common/apppdu/tagCmdPageChange.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CEMMemArchive.h"
#include "util/h/RtDebug.h"

namespace {
const unsigned kNoBlock = 0xFFFFFFFF;
const int kGrowBy = 4096;
// Annotation PDU actions that remove a participant's or every annotation of a page.
const unsigned char kActionDeleteMyAll = 3;
const unsigned char kActionDeleteAll = 7;
}  // namespace

// The owner is null when `up` is null or not a document. Commands then carry document id 0, and
// the annotation PDUs are not sent.
CDSPage::CDSPage(CDSUpHandler* up)
    : CDSUpHandler(up),
      m_pPptFrame(nullptr),
      m_pOwnerDoc(dynamic_cast<CDSDocment*>(up)),
      m_dwBlockID(0),
      m_dwWidth(0),
      m_dwHeight(0),
      m_dwPptDataBlockID(kNoBlock),
      m_nPageCircum(0),
      m_nZoomFactor(0),
      m_dwPageDataFlag(0),
      m_dwPageDeviceSupport(0),
      m_dwUserData(0) {}

CDSPage::~CDSPage() { delete m_pPptFrame; }

tagCmdPageChange& CDSPage::PptFrame() {
    if (!m_pPptFrame) {
        // The record travels as its 8 bytes: the three after the flag go out as zeros, not as
        // whatever the heap held.
        m_pPptFrame = new tagCmdPageChange;
        std::memset(m_pPptFrame, 0, sizeof(*m_pPptFrame));
    }
    return *m_pPptFrame;
}

void CDSPage::SetPptFrame(tagCmdPageChange* frame) {
    // Dropping the record also makes IsCurrentStep false for every block until a step is set
    // again.
    if (!frame) {
        delete m_pPptFrame;
        m_pPptFrame = nullptr;
        return;
    }
    PptFrame().nStepID = frame->nStepID;
    PptFrame().byFlag = frame->byFlag;
}

void CDSPage::SetCurrentStepID(long step) {
    // Where long has 64 bits, step 0x100000005 is stored as 5.
    PptFrame().nStepID = static_cast<int>(static_cast<unsigned>(step & 0xFFFFFFFF));
}

long CDSPage::GetCurrentStepID() const { return m_pPptFrame ? m_pPptFrame->nStepID : 0; }

void CDSPage::InsetStepInfo(long step, unsigned block) { m_mapStepBlock.emplace(step, block); }

// With image block 9 and the single step 2 in block 14, step 0 gives 9, step 2 gives 14 and step 5
// gives 0. With no steps at all, step 5 gives 9.
unsigned CDSPage::GetBlockIDbyStepID(long step) const {
    if (step == 0 || m_mapStepBlock.empty()) return m_dwBlockID;
    auto found = m_mapStepBlock.find(step);
    return found == m_mapStepBlock.end() ? 0 : found->second;
}

bool CDSPage::IsBlockIDExited(unsigned block) const {
    if (block == m_dwBlockID) return true;
    for (const auto& step : m_mapStepBlock) {
        if (step.second == block) return true;
    }
    return false;
}

// Needs a step record: with none, even the page's own image block is not current. With a record at
// step 0, the image block is the current one.
bool CDSPage::IsCurrentStep(unsigned block) const {
    return m_pPptFrame && block == GetBlockIDbyStepID(GetCurrentStepID());
}

void CDSPage::PushPageAllObjectsToUI() {
    // Walks the live child list, so a receiver of the command must not remove the annotation being
    // reported.
    for (CDSObjBase* child : Children()) PushPageObjectsToUI(child);
}

void CDSPage::PushPageObjectsToUI(CDSObjBase* object) {
    auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(object);
    if (!GetCompostorCount() || !annotation) return;
    unsigned docId = m_pOwnerDoc ? m_pOwnerDoc->GetID() : 0;
    RT_INFO_TRACE("void CDSPage::PushPageObjectsToUI docid: "
                  << docId << ",pageid: " << GetID() << ",Annoid: " << annotation->GetAtnObjectID()
                  << " this=" << (const void*)this);
    // Lives on the stack and lends the annotation, so both are valid only during OnCommand.
    CDSCmdNewAnt command;
    command.Init(docId, GetID(), annotation);
    OnCommand(&command);
}

void CDSPage::RemoveAnnotations(unsigned userId, bool pointersOnly, const char* logText) {
    unsigned docId = m_pOwnerDoc ? m_pOwnerDoc->GetID() : 0;
    const ObjectList& children = Children();
    for (auto it = children.begin(); it != children.end();) {
        auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(*it);
        ++it;  // the next child is taken before this one may go
        if (!annotation || annotation->GetUserID() != userId) continue;
        if (pointersOnly && annotation->GetAtnType() != bvkconf::ANT_TYPE_POINTER) continue;
        // Copied out before the removal, because RemoveByID deletes the annotation and the command
        // still needs its id.
        unsigned id = annotation->CDSObjBase::GetID();
        RT_INFO_TRACE(logText << userId << ",Annoid:" << id << " this=" << (const void*)this);
        RemoveByID(id);
        // Reported after the removal, so a receiver that looks at the page sees it already without
        // the annotation.
        CDSCmdRemoveAnt command;
        command.Init(docId, GetID(), id);
        OnCommand(&command);
    }
}

// Clears the local model first; the PDU goes out even when the user had no annotations here.
void CDSPage::RemoveAntByUserID(unsigned userId, int send) {
    RemoveAnnotations(userId, false, "void CDSPage::RemoveAntByUserID userid:");
    if (!send) return;
    RT_INFO_TRACE("void CDSPage::RemoveAntByUserID  send Ann  userid:" << userId << " this="
                                                                       << (const void*)this);
    SendRemoveMyAnnotation(userId);
}

void CDSPage::RemovePointByuserId(unsigned userId) {
    RemoveAnnotations(userId, true, "void CDSPage::RemovePointByuserId userid:");
}

// Reads the owner's id without a test, so both callers return early when there is no owner
// document. With no roster, the sender's node id is 0.
void CDSPage::SendAnnotationAction(unsigned char action) {
    CBrenRosterInfo* roster = GetDsRosterInfo();
    unsigned localNode = roster ? static_cast<unsigned>(roster->GetNodeId()) : 0;
    CDsPduAnnotation pdu(0, action, GetID(), m_pOwnerDoc->GetID(), 0, localNode, 1);
    CEMMemArchive archive(kGrowBy);
    pdu.SerializeToArchive(archive);
    SendData(archive.GetArchiveSize(), archive.GetBuffer());
}

void CDSPage::SendRemoveMyAnnotation(unsigned userId) {
    RT_INFO_TRACE("void CDSPage::SendRemoveMyAnnotation   userid:" << userId << " this="
                                                                   << (const void*)this);
    if (!m_pOwnerDoc) return;
    // The PDU always names the local participant, whoever `userId` is.
    SendAnnotationAction(kActionDeleteMyAll);
}

void CDSPage::SendRemoveAllAnnotation() {
    RT_INFO_TRACE("void CDSPage::SendRemoveAllAnnotation()"
                  << " this=" << (const void*)this);
    if (!m_pOwnerDoc) return;
    RT_INFO_TRACE("void CDSPage::SendRemoveAllAnnotation() pageid: "
                  << GetID() << ",docid: " << m_pOwnerDoc->GetID()
                  << " this=" << (const void*)this);
    SendAnnotationAction(kActionDeleteAll);
}

void CDSPage::ShowAntAll() {
    for (CDSObjBase* child : Children()) {
        auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(child);
        if (!annotation) continue;
        RT_INFO_TRACE("void CDSPage::ShowAntAll() Annoid: "
                      << annotation->GetAtnObjectID() << ",userid:" << annotation->GetUserID());
    }
}

int CDSPage::SerializeInfoToArchive(CEMArchive& ar) {
    // Seven 4-byte values make the 28 bytes. The order is the format: SerializeInfoFromArchive
    // must read the same fields in the same order. The fifth is a count, written as 0.
    ar << GetID() << m_dwBlockID << m_dwWidth << m_dwHeight << 0u << m_dwPageDeviceSupport
       << m_dwPptDataBlockID;
    return 1;
}

int CDSPage::SerializeInfoFromArchive(CEMArchive& ar) {
    // The count is read only to step past its four bytes and is then dropped. The id goes through
    // a local because the base class keeps it private. Annotations and steps already on the page
    // stay untouched.
    unsigned id = 0, count = 0;
    ar >> id >> m_dwBlockID >> m_dwWidth >> m_dwHeight >> count >> m_dwPageDeviceSupport >>
        m_dwPptDataBlockID;
    SetID(id);
    return 1;
}
