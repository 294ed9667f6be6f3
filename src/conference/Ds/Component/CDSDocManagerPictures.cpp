// The document manager's page pictures: storing one in shared data and announcing its page,
// and handing a retrieved one to the client with the page's annotations.
#include <memory>

#include "Common/apppdu/CDsPduPDPageV25.h"
#include "Common/apppdu/CDsPduSyncV25.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdPageStepData.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CDsEmfObject.h"
#include "conference/Ds/CDsJpegObject.h"
#include "conference/Ds/CDsPngObject.h"
#include "conference/Ds/CDsWmfObject.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "h/SDKInterfaces/IConfData.h"
#include "util/h/RtDebug.h"

namespace {
const int kGrowBy = 4096;
const unsigned char kPageAppend = 1;
// Tested against the device bits of a picture command. Without this bit the page takes the
// SendSecondPageData route and is not announced by PageData.
const unsigned kShareBit = 0x4;

// The picture object of a picture type, filled with the bytes; null for another type.
std::unique_ptr<CDsIDObject> PictureOf(int type, unsigned char* data, unsigned length) {
    // Picks the class that knows how to serialize the given format. The caller gets sole
    // ownership, and must allow for null.
    switch (type) {
        case CDsIDObject::OBJ_TYPE_EMF: {
            auto emf = std::make_unique<CDsEmfObject>();
            emf->SetEmfBits(data, length, nullptr, 0);
            return emf;
        }
        case CDsIDObject::OBJ_TYPE_JPEG: {
            auto jpeg = std::make_unique<CDsJpegObject>();
            jpeg->SetJpegBits(data, length);
            return jpeg;
        }
        case CDsIDObject::OBJ_TYPE_WMF: {
            auto wmf = std::make_unique<CDsWmfObject>();
            wmf->SetWmfBits(data, length);
            return wmf;
        }
        case CDsIDObject::OBJ_TYPE_PNG:
            return std::make_unique<CDsPngObject>(data, length);
        default:
            return nullptr;
    }
}
}  // namespace

// Stores a page's picture and then announces the page to the others. Document and page must
// already exist locally. Returns 0 when one is missing or the picture has no bytes, and 1
// otherwise; the results of the sends are not looked at.
unsigned CDSDocManager::PageData(CDSCmdPageData* cmd) {
    CDSDocment* doc = FindDoc(cmd->m_dwDocID);
    if (!doc) {
        RT_ERROR_TRACE("CDSDocManager::PageData can't find doc:" << cmd->m_dwDocID);
        return 0;
    }
    auto* page = dynamic_cast<CDSPage*>(doc->FindByID(cmd->m_dwPageID));
    if (!page) {
        RT_ERROR_TRACE("CDSDocManager::PageData can't find page:" << cmd->m_dwPageID);
        return 0;
    }
    // Runs before the data check, so page 1 becomes the document's current page even when the
    // command is then turned away for having no picture.
    doc->SetCurrentPageNo(1);
    if (!cmd->m_pData || cmd->m_dwDataLen == 0) {
        RT_ERROR_TRACE("CDSDocManager::PageData data content is null!");
        return 0;
    }
    // A picture type that PictureOf does not know leaves this archive empty, and the steps below
    // carry on with a length of 0.
    CEMMemArchive picture(kGrowBy);
    if (std::unique_ptr<CDsIDObject> object =
            PictureOf(cmd->m_nPictureType, cmd->m_pData, cmd->m_dwDataLen))
        object->SerializeToArchive(picture);
    unsigned devices = static_cast<unsigned>(cmd->m_nSupportDevice);
    // Set before the page info is serialized further down. The receiver tests the device bits
    // right after reading that info and drops a page that has neither of the two lowest ones.
    page->SetPageDeviceSupport(devices);
    // Device bits of 0x3 have no share bit, so the page goes out by SendSecondPageData and the
    // method ends. With 0x7 the bit is there and the page is stored in shared data and announced.
    if (!(devices & kShareBit)) {
        SendSecondPageData(doc, page, picture);
        return 1;
    }
    // The picture is stored before the page is announced, because a receiver may ask for the block
    // as soon as the announcement arrives.
    SendShareData(doc->GetID(), page->GetImgBlockID(), picture.GetArchiveSize(),
                  picture.GetBuffer(), 1);
    // The block is recorded as first share data only if this very page is on screen here. Ids are
    // compared for both document and page, since a page id alone may occur in several documents.
    CDSPage* shown = m_pCurrentDoc ? m_pCurrentDoc->GetCurrentPage() : nullptr;
    if (m_pCurrentDoc && m_pCurrentDoc->GetID() == doc->GetID() && shown &&
        shown->GetID() == page->GetID())
        SetFirstShareData(doc->GetID(), page->GetImgBlockID());

    CEMMemArchive info(kGrowBy);
    page->SerializeInfoToArchive(info);
    CDsPduPDPageV25 announce(kPageAppend, page->GetID(), page->GetImgBlockID(), doc->GetID(),
                             page->GetWidth(), page->GetHeight(), 0);
    announce.SetUserNodeID(LocalNodeID());
    // The info is passed as a pointer into its archive, so that archive has to stay alive until
    // announce has been serialized.
    announce.SetDependsDataInfo(info.GetBuffer(), info.GetArchiveSize(), 0);
    CEMMemArchive archive(kGrowBy);
    announce.SerializeToArchive(archive);
    RT_INFO_TRACE("CDSDocManager::PageData() pageid: " << page->GetID()
                                                       << ",docid:" << doc->GetID());
    SendPdu(archive);

    // The local roster entry is fetched on first use: as long as its node id is not valid it is
    // asked for again, and after that the stored entry is used.
    if (!CBrenSID(m_RosterInfo.GetNodeId()).IsValid() && m_pConfData)
        m_pConfData->GetRosterInfo(m_dwUserID, m_RosterInfo);
    // Sync goes out only from the presenter and only for page 1. A host who does not present sends
    // none.
    if (m_RosterInfo.IsPresentor() && page->GetID() == 1) SendSyncSet(doc, page);
    return 1;
}

void CDSDocManager::SendSyncSet(CDSDocment* doc, CDSPage* page) {
    CDsPduSyncV25 sync(2, doc->GetID(), 1, 1);
    sync.SetAngle(static_cast<unsigned>(page->PageCircum()));
    sync.SetHScrollBar(0);
    sync.SetVScrollBar(0);
    // The zoom is a percentage, so a factor of 1 gives 100, but a fit mode overrides it: mode 2
    // sends 0 and mode 1 sends 1. Received documents start in mode 1 if they are PPT and in mode 2
    // otherwise, so a real percentage is sent only when some other mode has been set. Keep 0 and 1
    // reserved for the fit modes.
    int zoom = page->PageZoomFactor() * 100;
    if (doc->GetFitMode() == 2)
        zoom = 0;
    else if (doc->GetFitMode() == 1)
        zoom = 1;
    sync.SetZoomFactor(zoom);
    sync.SetPageType(0);
    CEMMemArchive archive(kGrowBy);
    sync.SerializeToArchive(archive);
    SendPdu(archive);
}

// Takes the answer to an earlier retrieval. The block id leads to the page, and the picture is
// handed out only if that page is on screen at this moment, as the user may have moved on while
// the data was under way. Afterwards the page's objects are pushed to the client, so annotations
// follow their picture.
void CDSDocManager::OnRetrieveShareDataConfirm(unsigned docId, unsigned blockId,
                                               unsigned char* data, unsigned length) {
    RT_WARNING_TRACE("void CDSDocManager::OnRetrieveShareDataConfirm() start:");
    CDSDocment* doc = FindDoc(docId);
    if (!doc) {
        RT_WARNING_TRACE("CDSDocManager::OnRetrieveShareDataConfirm, cann't find doc.");
        return;
    }
    CDSPage* page = doc->GetPageByBlockID(blockId);
    if (!page) {
        RT_WARNING_TRACE("CDSDocManager::OnRetrieveShareDataConfirm, cann't find page.");
        return;
    }
    bool onScreen = m_pCurrentDoc == doc && doc->GetCurrentPage() == page;
    bool refused = false;
    // A page can own an image block and one block for each step. On a whiteboard every block
    // counts as the page picture.
    if (blockId == page->GetImgBlockID() || doc->GetDocType() == CDSDocment::DOC_TYPE_WHITEBOARD) {
        if (onScreen) HandOutPicture(doc, page, false, data, length, refused);
    } else if (onScreen && page->IsCurrentStep(blockId)) {
        HandOutPicture(doc, page, true, data, length, refused);
    }
    // Set when the data was not a known picture object. The page's objects are then not pushed
    // either.
    if (refused) return;
    page->PushPageAllObjectsToUI();
    RT_INFO_TRACE("void CDSDocManager::OnRetrieveShareDataConfirm() end:");
}

void CDSDocManager::HandOutPicture(CDSDocment* doc, CDSPage* page, bool step, unsigned char* data,
                                   unsigned length, bool& refused) {
    // Both commands are built but one is used. The reference lets the shared settings and the
    // final OnCommand treat a step like a page, while Init differs because a step also carries its
    // step id.
    CDSCmdPageData pageCmd;
    CDSCmdPageStepData stepCmd;
    CDSCmdPageData& cmd = step ? stepCmd : pageCmd;
    std::unique_ptr<CDsIDObject> object;
    // Freed with delete[] at the end, so every case below must leave it null or pointing to an
    // array from new[] that nothing else owns.
    unsigned char* bits = nullptr;
    unsigned bitsLength = 0;
    // Null data is not an error: the client still gets the command, with null bits, length 0 and
    // no picture type set. That differs from data that no object can be made from, which sets
    // refused and sends nothing.
    if (data) {
        CEMMemArchive archive(data, length, 0);
        object.reset(CDsIDObject::CreateObject(archive));
        if (!object) {
            RT_ERROR_TRACE(
                " CDSDocManager::OnRetrieveShareDataConfirm. Unknown Object Data "
                "Retrieved");
            refused = true;
            return;
        }
        switch (object->GetObjType()) {
            case CDsIDObject::OBJ_TYPE_JPEG:
                RT_INFO_TRACE(" CDSDocManager::OnRetrieveShareDataConfirm.DRAWING_OBJECT_JPG ");
                object->SerializeFromArchive(archive);
                static_cast<CDsJpegObject*>(object.get())->GetJpegBits(bits, bitsLength);
                break;
            case CDsIDObject::OBJ_TYPE_PNG:
                RT_INFO_TRACE(" CDSDocManager::OnRetrieveShareDataConfirm.DRAWING_OBJECT_PNG ");
                object->SerializeFromArchive(archive);
                static_cast<CDsPngObject*>(object.get())->GetPngBits(bits, bitsLength);
                break;
            case CDsIDObject::OBJ_TYPE_EMF:
                RT_INFO_TRACE(" CDSDocManager::OnRetrieveShareDataConfirm.DRAWING_OBJECT_EMF ");
                // An EMF is not unpacked: the client gets the retrieved bytes whole. They are
                // copied because bits is deleted below while data belongs to the caller. The size
                // of at least 1 keeps the allocation from being empty; bitsLength still says 0 for
                // an empty block.
                bits = new unsigned char[length ? length : 1];
                std::copy(data, data + length, bits);
                bitsLength = length;
                break;
            // Another known type goes out with null bits and length 0, but with its type set
            // below.
            default:
                break;
        }
        RT_INFO_TRACE(" CDSDocManager::OnRetrieveShareDataConfirm. lpBits:"
                      << (const void*)bits << "dwsize:" << bitsLength);
    }
    if (step)
        stepCmd.Init(doc->GetID(), page->GetID(), page->GetCurrentStepID(), bitsLength, bits,
                     page->GetWidth(), page->GetHeight());
    else
        pageCmd.Init(doc->GetID(), page->GetID(), bitsLength, bits, page->GetWidth(),
                     page->GetHeight());
    // Both calls of this method require the page to be on screen, so the current document is the
    // same as doc here.
    cmd.SetNdfMode(m_pCurrentDoc && m_pCurrentDoc->IsPPT());
    if (object) cmd.SetPictureType(static_cast<int>(object->GetObjType()));
    OnCommand(&cmd);
    // The bits are gone once OnCommand returns, so whoever handles the command must be finished
    // with them or have made a copy by then.
    delete[] bits;
}
