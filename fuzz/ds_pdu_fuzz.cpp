// Feeds arbitrary bytes to the document-sharing PDU readers the way a receiver does: peek the
// header, seek back, read the whole PDU with the class of its type; whatever is read is written
// again, cloned where the class can be, and an enrolment's info data is walked as PDUs too.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Common/apppdu/CDsPduAnnotation.h"
#include "Common/apppdu/CDsPduEnrollServerInfo.h"
#include "Common/apppdu/CDsPduPDDocument.h"
#include "Common/apppdu/CDsPduPDDocumentV25.h"
#include "Common/apppdu/CDsPduPDPage.h"
#include "Common/apppdu/CDsPduPDPageV25.h"
#include "Common/apppdu/CDsPduPDViewing.h"
#include "Common/apppdu/CDsPduPrivilege.h"
#include "Common/apppdu/CDsPduSubConfTransferV25.h"
#include "Common/apppdu/CDsPduSync.h"
#include "Common/apppdu/CDsPduSyncEx.h"
#include "Common/apppdu/CDsPduSyncV25.h"
#include "conference/Ds/CEMMemArchive.h"

namespace {
// Limits one ReadPdus call, not the whole input: each nested info block starts its own count.
const int kMaxNestedPdus = 64;
// With fewer bytes than this left, ReadPdus stops and ignores the tail.
const unsigned kHeaderLength = 7;

// Types 28 to 38, like any other without a case, give null; ReadOne then returns false, which ends
// the walk around it.
std::unique_ptr<CDsPduBase> MakeByType(unsigned short type) {
    switch (type) {
        case 21:
            return std::make_unique<CDsPduEnrollServerInfo>();
        case 22:
            return std::make_unique<CDsPduPDDocument>();
        case 23:
            return std::make_unique<CDsPduPDPage>();
        case 24:
            return std::make_unique<CDsPduAnnotation>();
        case 25:
            return std::make_unique<CDsPduPDViewing>();
        case 26:
            return std::make_unique<CDsPduSync>();
        case 27:
            return std::make_unique<CDsPduPrivilege>();
        case 39:
            return std::make_unique<CDsPduSyncEx>();
        case 40:
            return std::make_unique<CDsPduPDDocumentV25>();
        case 41:
            return std::make_unique<CDsPduPDPageV25>();
        case 42:
            return std::make_unique<CDsPduSubConfTransferV25>();
        case 43:
            return std::make_unique<CDsPduSyncV25>();
        default:
            return nullptr;
    }
}

void WriteAgain(CDsPduBase& pdu) {
    CEMMemArchive out(4096);
    pdu.SerializeToArchive(out);
}

// ReadOne and ReadPdus call each other, with depth bounding the recursion.
void ReadPdus(CEMMemArchive& ar, int depth);

// Reads one PDU at the archive's position; false when nothing more can be read.
bool ReadOne(CEMMemArchive& ar, int depth) {
    int start = ar.Tell();
    CDsPduBase header;
    if (!header.SerializeFromArchive(ar)) return false;
    // Back to the remembered start rather than to 0, since this PDU may follow others in the same
    // archive.
    ar.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, start);
    std::unique_ptr<CDsPduBase> pdu = MakeByType(header.GetPduType());
    if (!pdu || !pdu->SerializeFromArchive(ar)) return false;
    WriteAgain(*pdu);
    if (auto* document = dynamic_cast<CDsPduPDDocumentV25*>(pdu.get())) {
        // The clone is owned here and destroyed apart from the original, so a buffer owned by both
        // would be freed twice and show up.
        std::unique_ptr<CDsPduPDDocumentV25> clone(document->Clone());
        if (clone) WriteAgain(*clone);
        document->GetDocType();
        document->GetTitle();
    } else if (auto* page = dynamic_cast<CDsPduPDPageV25*>(pdu.get())) {
        std::unique_ptr<CDsPduPDPageV25> clone(page->Clone());
        if (clone) WriteAgain(*clone);
    } else if (auto* sync = dynamic_cast<CDsPduSyncV25*>(pdu.get())) {
        // Reads a field through the pointer so that a bad one is touched; null is a valid answer.
        if (tagCmdPageChange* step = sync->GetDependsData()) (void)step->nStepID;
    } else if (auto* enrolment = dynamic_cast<CDsPduEnrollServerInfo*>(pdu.get())) {
        // From depth 0, info data is opened at depth 1 and again at depth 2, where a further
        // enrolment is read but its info data is not.
        if (enrolment->GetInfoData() && depth < 2) {
            CEMMemArchive info(enrolment->GetInfoData(), enrolment->GetDataLength(), 0);
            ReadPdus(info, depth + 1);
        }
    }
    return true;
}

void ReadPdus(CEMMemArchive& ar, int depth) {
    // Stops at the first failure, because the position of a following PDU is then unknown.
    for (int i = 0; i < kMaxNestedPdus && ar.BytesLeft() >= kHeaderLength; ++i) {
        if (!ReadOne(ar, depth)) return;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CEMMemArchive ar(const_cast<unsigned char*>(data), static_cast<unsigned>(size), 0);
    ReadOne(ar, 0);
    // Carries on where the first PDU stopped, even if it failed. Starting at depth 1, enrolments
    // in this tail get one level of nesting less than the first PDU.
    ReadPdus(ar, 1);
    return 0;
}
