/*
 * Tests the document-sharing PDUs, which are written to and read from a CEMMemArchive instead of a
 * message block. AllTypes() supplies senders, empty receivers and hand-written wire images, which
 * the table tests use for round trips and for cutting the data at each length. The remaining tests
 * cover lengths beyond the data, accessors, who owns attached data, cloning and logging. The
 * serialise calls return 1 for success and 0 for failure, the opposite sense to the 0-for-success
 * calls of the message-block PDUs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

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
#include "support/LogCapture.h"
#include "support/WireBytes.h"

namespace {
typedef std::vector<unsigned char> Bytes;
// Returns the base type, so that tables can mix PDU classes; a fresh object comes from each call,
// and no state carries over between tests.
typedef std::function<std::unique_ptr<CDsPduBase>()> Maker;

// The common header is 1 + 2 + 4 = 7 bytes: version 2, the type, then the user node id, which
// stays 0 unless a row sets it.
WireBytes Header(unsigned type, unsigned userNodeId = 0) {
    return WireBytes().u8(2).u16(type).u32(userNodeId);
}

// Copies the bytes out before the archive is destroyed, up to the archive size rather than the
// 4096 it was created with.
Bytes Serialize(CDsPduBase& pdu) {
    CEMMemArchive ar(4096);
    EXPECT_EQ(1, pdu.SerializeToArchive(ar));
    return Bytes(ar.GetBuffer(), ar.GetBuffer() + ar.GetArchiveSize());
}

// Reads from an exact-size heap copy, so the sanitiser build catches any read past the data.
int Deserialize(CDsPduBase& pdu, const Bytes& bytes, size_t length) {
    // A zero length still allocates one byte but skips the copy. The buffer and the archive are
    // both gone on return, so a test that looks at the PDU afterwards also checks that the PDU
    // keeps its own data.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[length ? length : 1]);
    if (length) memcpy(copy.get(), bytes.data(), length);
    CEMMemArchive ar(copy.get(), static_cast<unsigned>(length), 0);
    return pdu.SerializeFromArchive(ar);
}

int Deserialize(CDsPduBase& pdu, const Bytes& bytes) {
    return Deserialize(pdu, bytes, bytes.size());
}

// Eight bytes that read as a tagCmdPageChange with nStepID 4 and byFlag 1.
unsigned char kStep[8] = {4, 0, 0, 0, 1, 0, 0, 0};
// 24 bytes is the length a new page of type 41 accepts without logging an error. The values all
// differ, so a shifted or repeated byte changes the result.
unsigned char kPageInfo[24] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

struct PduCase {
    const char* name;
    Maker build;  // the PDU as a sender builds it; null for types built with defaults only
    Maker empty;  // the object a receiver reads into
    WireBytes wire;
};

// Wire images for the PDU types, with the actions that change the layout in rows of their own.
// Builders that call setters need a named object first and then move it into a base pointer; the
// others return the new object directly.
std::vector<PduCase> AllTypes() {
    std::vector<PduCase> cases;
    // The two bytes after the header are the data type, 1, and the attention value, 7. The info
    // length of 3 comes just before its data.
    cases.push_back({"21 enrolment",
                     [] {
                         auto pdu = std::make_unique<CDsPduEnrollServerInfo>(7, 1, 0x11, 0x22);
                         pdu->SetInfoData((unsigned char*)"xyz", 3, 1);
                         return std::unique_ptr<CDsPduBase>(std::move(pdu));
                     },
                     [] { return std::make_unique<CDsPduEnrollServerInfo>(); },
                     Header(21).u8(1).u8(7).u32(0x11).u32(0x22).u32(3).raw("xyz")});
    // Opening a document sends the document type, then a signed 32-bit title length and the title
    // without a terminator.
    cases.push_back({"22 document with title",
                     [] { return std::make_unique<CDsPduPDDocument>(1, 9, 5, 6, 3, "abc"); },
                     [] { return std::make_unique<CDsPduPDDocument>(); },
                     Header(22, 9).u8(1).u32(5).u32(6).i32(3).i32(3).raw("abc")});
    // With action 3 the PDU ends after the two ids: neither a document type nor a title length
    // follows.
    cases.push_back(
        {"22 document closed", [] { return std::make_unique<CDsPduPDDocument>(3, 9, 5, 6); },
         [] { return std::make_unique<CDsPduPDDocument>(); }, Header(22, 9).u8(3).u32(5).u32(6)});
    // The constructor's last argument, 7, goes out after a field that stays 0. The attached data
    // is borrowed, which works because kStep has static storage.
    cases.push_back(
        {"23 page",
         [] {
             auto pdu = std::make_unique<CDsPduPDPage>(1, 2, 3, 4, 640, 480, 7);
             pdu->SetDependsDataInfo(kStep, sizeof(kStep), 0);
             return std::unique_ptr<CDsPduBase>(std::move(pdu));
         },
         [] { return std::make_unique<CDsPduPDPage>(); },
         Header(23).u8(1).u32(2).u32(3).u32(4).u32(640).u32(480).u32(0).u32(7).u32(8).raw(
             std::string((const char*)kStep, 8))});
    // The constructor takes the annotation type first, but the wire sends it second to last, so
    // the 5 follows the 6. That 6 is the PDU's own user node field, separate from the header's
    // node id, which stays 0.
    cases.push_back({"24 annotation",
                     [] { return std::make_unique<CDsPduAnnotation>(5, 1, 2, 3, 4, 6, 0); },
                     [] { return std::make_unique<CDsPduAnnotation>(); },
                     Header(24).u8(1).u32(2).u32(3).u32(4).u32(6).u32(5).u32(0)});
    cases.push_back({"25 viewing", [] { return std::make_unique<CDsPduPDViewing>(1, 2, 3, 4); },
                     [] { return std::make_unique<CDsPduPDViewing>(); },
                     Header(25).u8(1).u32(2).u32(3).u32(4)});
    // The constructor's last argument, 9, is the final field here, after three zeros.
    cases.push_back({"26 sync", [] { return std::make_unique<CDsPduSync>(2, 5, 6, 9); },
                     [] { return std::make_unique<CDsPduSync>(); },
                     Header(26).u8(2).u32(5).u32(6).i32(0).u32(0).u32(0).u32(9)});
    cases.push_back({"27 privilege", [] { return std::make_unique<CDsPduPrivilege>(1, 2, 3, 4); },
                     [] { return std::make_unique<CDsPduPrivilege>(); },
                     Header(27).u8(1).u32(2).u32(3).u32(4)});
    // Nearly the same fields as type 26, but the 9 now comes straight after the signed field, with
    // the two zeros behind it. The two layouts cannot be swapped.
    cases.push_back({"39 extended sync", [] { return std::make_unique<CDsPduSyncEx>(2, 5, 6, 9); },
                     [] { return std::make_unique<CDsPduSyncEx>(); },
                     Header(39).u8(2).u32(5).u32(6).i32(0).u32(9).u32(0).u32(0)});
    // The fifth 32-bit field is the length of the attached data, 0 here. The document type and the
    // title come after it, so a reader must consume any attached data first.
    cases.push_back(
        {"40 new document",
         [] {
             auto pdu = std::make_unique<CDsPduPDDocumentV25>(1, 9, 5, 1, 5, "abc");
             pdu->SetPageTotalCount(3);
             return std::unique_ptr<CDsPduBase>(std::move(pdu));
         },
         [] { return std::make_unique<CDsPduPDDocumentV25>(); },
         Header(40, 9).u8(1).u32(5).u32(1).u32(3).u32(0).u32(0).i32(5).i32(3).raw("abc")});
    // A close ends at the attached-data length and carries no document type or title.
    cases.push_back({"40 document closed",
                     [] { return std::make_unique<CDsPduPDDocumentV25>(3, 9, 5, 0); },
                     [] { return std::make_unique<CDsPduPDDocumentV25>(); },
                     Header(40, 9).u8(3).u32(5).u32(0).u32(0).u32(0).u32(0)});
    // The header is spelled out as raw bytes to pin the byte order without relying on the helpers:
    // type 41 goes out as 29 00 and node id 0x0A0B0C0D as 0D 0C 0B 0A.
    cases.push_back({"41 new page",
                     [] {
                         auto pdu = std::make_unique<CDsPduPDPageV25>(1, 2, 3, 4, 640, 480, 7);
                         pdu->SetUserNodeID(0x0A0B0C0D);
                         pdu->SetPageDataSize(100);
                         pdu->SetPptBlockID(8);
                         pdu->SetDependsDataInfo(kPageInfo, sizeof(kPageInfo), 1);
                         return std::unique_ptr<CDsPduBase>(std::move(pdu));
                     },
                     [] { return std::make_unique<CDsPduPDPageV25>(); },
                     WireBytes()
                         .raw(std::string("\x02\x29\x00\x0D\x0C\x0B\x0A", 7))
                         .u8(1)
                         .u32(2)
                         .u32(3)
                         .u32(4)
                         .u32(640)
                         .u32(480)
                         .u32(100)
                         .u32(8)
                         .u32(0)
                         .u32(7)
                         .u32(24)
                         .raw(std::string((const char*)kPageInfo, 24))});
    // There is no builder, so only the read and the rewrite are checked. The 2 is a count,
    // followed by that many 32-bit values, 7 and 8; the strings use the form with a two-byte
    // length.
    cases.push_back({"42 sub-conference transfer", nullptr,
                     [] { return std::make_unique<CDsPduSubConfTransferV25>(); },
                     Header(42)
                         .u8(1)
                         .u32(0x10)
                         .u32(0x20)
                         .u32(2)
                         .u32(7)
                         .u32(8)
                         .str("one")
                         .u16(256)
                         .u16(3)
                         .str("")
                         .u16(4)
                         .u16(0)});
    // The setters give nearly every field its own value, so swapped fields show up, and the zoom
    // of -150 checks that the sign survives. The constructor's last argument, 1, follows the two
    // scroll bar positions.
    cases.push_back({"43 page sync",
                     [] {
                         auto pdu = std::make_unique<CDsPduSyncV25>(2, 5, 6, 1);
                         pdu->SetAngle(90);
                         pdu->SetZoomFactor(-150);
                         pdu->SetHScrollBar(10);
                         pdu->SetVScrollBar(20);
                         pdu->SetPageType(3);
                         pdu->SetDependsDataInfo(kStep, sizeof(kStep), 1);
                         return std::unique_ptr<CDsPduBase>(std::move(pdu));
                     },
                     [] { return std::make_unique<CDsPduSyncV25>(); },
                     Header(43)
                         .u8(2)
                         .u32(5)
                         .u32(6)
                         .i32(90)
                         .i32(-150)
                         .u32(10)
                         .u32(20)
                         .u32(1)
                         .u32(0)
                         .u32(0)
                         .u32(3)
                         .u32(8)
                         .raw(std::string((const char*)kStep, 8))});
    return cases;
}
}  // namespace

TEST(DsPdu, EveryTypeWritesItsFieldListAndReadsBackToTheSameBytes) {
    for (const PduCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        // A row without a builder skips the sender check but still takes the round trip below.
        if (c.build) {
            EXPECT_EQ(c.wire.Bytes(), Serialize(*c.build()));
        }
        std::unique_ptr<CDsPduBase> read = c.empty();
        EXPECT_EQ(1, Deserialize(*read, c.wire.Bytes()));
        // Writing the object again compares all its fields at once, including those that have no
        // accessor.
        EXPECT_EQ(c.wire.Bytes(), Serialize(*read));
    }
}

// A plain CDsPduBase reads just the 7 header bytes, which is enough to learn the type and pick the
// right class. The extra byte 4 stands for a body and must stay unread, so the position ends at 7.
TEST(DsPdu, ReceiverPeeksTheTypeFromTheHeaderAlone) {
    Bytes wire = Header(41, 0x0A0B0C0D).u8(4).Bytes();
    CEMMemArchive ar(wire.data(), static_cast<unsigned>(wire.size()), 0);
    CDsPduBase header;
    EXPECT_EQ(1, header.SerializeFromArchive(ar));
    EXPECT_EQ(41, header.GetPduType());
    EXPECT_EQ(2, header.GetVersion());
    EXPECT_EQ(0x0A0B0C0Du, header.GetUserNodeID());
    EXPECT_EQ(7, ar.Tell());
}

TEST(DsPdu, EveryTruncationOfEveryTypeIsRefused) {
    for (const PduCase& c : AllTypes()) {
        // Cut 0 is included: unlike the conference factory, which returns 0 for an empty block, an
        // empty archive counts as a failure here.
        for (size_t cut = 0; cut < c.wire.Size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            std::unique_ptr<CDsPduBase> read = c.empty();
            EXPECT_EQ(0, Deserialize(*read, c.wire.Bytes(), cut));
        }
    }
}

// Each row claims more data than follows it, or a negative length. Some values target 32-bit
// arithmetic: 0x40000000 values of 4 bytes multiply to 0 once wrapped, and 0xFFFFFFF0 added to
// offset 28 wraps to 12, which is inside the 30-byte input. The type 41 row is off by one, with 25
// claimed and 24 present. Bounds checks therefore have to compare against the remaining bytes
// without overflowing.
TEST(DsPdu, LengthsAndCountsBeyondTheDataAreRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        Maker empty;
        WireBytes wire;
    } cases[] = {
        {"21 info length", [] { return std::make_unique<CDsPduEnrollServerInfo>(); },
         Header(21).u8(1).u8(0).u32(0).u32(0).u32(0xFFFFFFFF).raw("xyz")},
        {"23 depends length", [] { return std::make_unique<CDsPduPDPage>(); },
         Header(23).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0x7FFFFFFF)},
        {"22 negative title length", [] { return std::make_unique<CDsPduPDDocument>(); },
         Header(22).u8(1).u32(0).u32(0).i32(0).i32(-1).raw("abc")},
        {"22 title beyond the data", [] { return std::make_unique<CDsPduPDDocument>(); },
         Header(22).u8(2).u32(0).u32(0).i32(0).i32(1000).raw("abc")},
        {"40 depends length", [] { return std::make_unique<CDsPduPDDocumentV25>(); },
         Header(40).u8(3).u32(0).u32(0).u32(0).u32(0).u32(0xFFFFFFF0).raw("ab")},
        {"40 negative title length", [] { return std::make_unique<CDsPduPDDocumentV25>(); },
         Header(40).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).i32(0).i32(-2147483647 - 1)},
        {"41 depends length", [] { return std::make_unique<CDsPduPDPageV25>(); },
         Header(41)
             .u8(1)
             .u32(0)
             .u32(0)
             .u32(0)
             .u32(0)
             .u32(0)
             .u32(0)
             .u32(0)
             .u32(0)
             .u32(0)
             .u32(25)
             .raw(std::string(24, 'p'))},
        {"42 value count", [] { return std::make_unique<CDsPduSubConfTransferV25>(); },
         Header(42).u8(1).u32(0).u32(0).u32(0x40000000).u32(1)},
        {"43 depends length", [] { return std::make_unique<CDsPduSyncV25>(); },
         Header(43).u8(2).u32(0).u32(0).i32(0).i32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(
             0x80000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDsPduBase> read = c.empty();
        EXPECT_EQ(0, Deserialize(*read, c.wire.Bytes()));
    }
}

TEST(DsPdu, ReadTitleStopsAtItsFirstZeroByte) {
    // The length says 4, but the third byte is zero, so the title reads as "ab". The type field
    // sits before the title length and must come back unchanged as 2.
    Bytes title = Header(40)
                      .u8(1)
                      .u32(5)
                      .u32(0)
                      .u32(0)
                      .u32(0)
                      .u32(0)
                      .i32(2)
                      .i32(4)
                      .raw(std::string("ab\0d", 4))
                      .Bytes();
    CDsPduPDDocumentV25 document;
    ASSERT_EQ(1, Deserialize(document, title));
    EXPECT_EQ("ab", document.GetTitle());
    EXPECT_EQ(2, document.GetDocType());

    // Without an accessor, the older document PDU shows it when written again: the length stays,
    // the bytes after the cut go out as zeros.
    Bytes older = Header(22).u8(1).u32(5).u32(0).i32(2).i32(4).raw(std::string("ab\0d", 4)).Bytes();
    CDsPduPDDocument oldDocument;
    ASSERT_EQ(1, Deserialize(oldDocument, older));
    EXPECT_EQ(Header(22).u8(1).u32(5).u32(0).i32(2).i32(4).raw(std::string("ab\0\0", 4)).Bytes(),
              Serialize(oldDocument));
}

TEST(DsPdu, DocumentTypeIsReportedForNewDocumentsOnly) {
    struct Case {
        unsigned char action;
        // The sender is always given type 5, but only action 1 delivers it; for the others the
        // receiver reports 0.
        int expected;
    } cases[] = {{1, 5}, {2, 0}, {3, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        CDsPduPDDocumentV25 sent(c.action, 9, 5, 0, 5, "abc");
        CDsPduPDDocumentV25 received;
        ASSERT_EQ(1, Deserialize(received, Serialize(sent)));
        EXPECT_EQ(c.expected, received.GetDocType());
        // The title travels with actions 1 and 2, so action 2 delivers a title without a document
        // type.
        EXPECT_EQ(c.action <= 2 ? "abc" : "", received.GetTitle());
    }
}

TEST(DsPdu, AccessorsReturnTheFieldsAsReceived) {
    // The fields hold 12 to 17 in wire order, so an accessor that returns its neighbour's field
    // fails. The header's node id is 6, which also shows that GetUserNodID returns the body field,
    // 15.
    CDsPduAnnotation annotation;
    ASSERT_EQ(1, Deserialize(
                     annotation,
                     Header(24, 6).u8(2).u32(12).u32(13).u32(14).u32(15).u32(16).u32(17).Bytes()));
    EXPECT_EQ(2, annotation.GetAction());
    EXPECT_EQ(12u, annotation.GetPageID());
    EXPECT_EQ(13u, annotation.GetDocID());
    EXPECT_EQ(14u, annotation.GetAnnoID());
    EXPECT_EQ(15u, annotation.GetUserNodID());
    EXPECT_EQ(16u, annotation.GetAnnoType());
    EXPECT_EQ(17u, annotation.GetParam());

    CDsPduSyncV25 sync;
    // The angle is negative this time and the zoom positive, the reverse of the table row, so both
    // fields are checked for sign.
    ASSERT_EQ(1, Deserialize(sync, Header(43)
                                       .u8(2)
                                       .u32(5)
                                       .u32(6)
                                       .i32(-90)
                                       .i32(150)
                                       .u32(0)
                                       .u32(0)
                                       .u32(1)
                                       .u32(0)
                                       .u32(0)
                                       .u32(3)
                                       .u32(8)
                                       .raw(std::string((const char*)kStep, 8))
                                       .Bytes()));
    EXPECT_EQ(5u, sync.GetDocumentID());
    EXPECT_EQ(6u, sync.GetPageNo());
    EXPECT_EQ(-90, sync.GetAngle());
    EXPECT_EQ(150, sync.GetZoomFactor());
    // The pointer can be null when no full step record is attached, so it is asserted before the
    // fields are read.
    ASSERT_NE(nullptr, sync.GetDependsData());
    EXPECT_EQ(4, sync.GetDependsData()->nStepID);
    EXPECT_EQ(1, sync.GetDependsData()->byFlag);

    CDsPduEnrollServerInfo enrolment;
    ASSERT_EQ(
        1, Deserialize(enrolment, Header(21).u8(2).u8(0).u32(0).u32(0).u32(2).raw("hi").Bytes()));
    EXPECT_EQ(2, enrolment.GetDataType());
    EXPECT_EQ(0, enrolment.GetAttention());
    // The length is asserted first, because the memcmp reads two bytes from the data.
    ASSERT_EQ(2u, enrolment.GetDataLength());
    EXPECT_EQ(0, memcmp("hi", enrolment.GetInfoData(), 2));
}

TEST(DsPdu, StepRecordIsOnlyHandedOutWhenTheDataHoldsOne) {
    // Without attached data there is no record to hand out. Five bytes are too few and also give
    // null, while eight give a pointer straight to the attached bytes, with no copy in between.
    // Callers must test the result before use.
    CDsPduSyncV25 sync(2, 5, 6, 1);
    EXPECT_EQ(nullptr, sync.GetDependsData());
    sync.SetDependsDataInfo(kStep, 5, 0);
    EXPECT_EQ(nullptr, sync.GetDependsData());
    sync.SetDependsDataInfo(kStep, 8, 0);
    EXPECT_EQ(reinterpret_cast<tagCmdPageChange*>(kStep), sync.GetDependsData());
}

TEST(DsPdu, DependsDataIsBorrowedOrCopiedAsAsked) {
    CDsPduPDPage page(1, 2, 3, 4, 5, 6, 7);
    // A third argument of 0 borrows the caller's buffer, which then has to outlive its use by the
    // PDU; 1 makes a private copy. Moving from borrowed to copied must not free kStep, which is a
    // static array.
    page.SetDependsDataInfo(kStep, sizeof(kStep), 0);
    EXPECT_EQ(kStep, page.GetDependsData());
    page.SetDependsDataInfo(kStep, sizeof(kStep), 1);
    EXPECT_NE(kStep, page.GetDependsData());
    EXPECT_EQ(0, memcmp(kStep, page.GetDependsData(), sizeof(kStep)));
    // A null pointer clears the data whatever length is passed, so the stored length falls to 0
    // rather than staying at 8. That keeps a later write from reading through null.
    page.SetDependsDataInfo(nullptr, 8, 1);
    EXPECT_EQ(nullptr, page.GetDependsData());
    EXPECT_EQ(0u, page.GetDependsDataLength());
    page.SetDependsDataInfo(kStep, 0, 1);
    EXPECT_EQ(0u, page.GetDependsDataLength());
}

TEST(DsPdu, PageCloneOwnsItsDataWhileDocumentCloneBorrows) {
    auto page = std::make_unique<CDsPduPDPageV25>(1, 2, 3, 4, 640, 480, 7);
    page->SetUserNodeID(77);
    page->SetDependsDataInfo(kPageInfo, sizeof(kPageInfo), 1);
    // Taken while the original still exists, to compare with the clone afterwards.
    Bytes pageBytes = Serialize(*page);
    std::unique_ptr<CDsPduPDPageV25> pageClone(page->Clone());
    EXPECT_NE(page->GetDependsData(), pageClone->GetDependsData());
    // Destroying the original first proves that the clone's data does not point into it.
    page.reset();
    EXPECT_EQ(pageBytes, Serialize(*pageClone));

    CDsPduPDDocumentV25 document(1, 9, 5, 1, 5, "abc");
    document.SetDependsDataInfo(kStep, sizeof(kStep), 1);
    std::unique_ptr<CDsPduPDDocumentV25> documentClone(document.Clone());
    // The document clone shares the original's pointer, so the original has to stay alive while
    // the clone's data is in use. Here it does: locals are destroyed in reverse order, and the
    // clone goes first.
    EXPECT_EQ(document.GetDependsData(), documentClone->GetDependsData());
    EXPECT_EQ(Serialize(document), Serialize(*documentClone));
}

TEST(DsPdu, SerialisingReportsAnArchiveThatFailedAWrite) {
    // 4096 is only a starting size, since the 40000-byte title below must still be written
    // successfully.
    CEMMemArchive ar(4096);
    // A title carries its own 32-bit length, so a long one goes out whole.
    CDsPduPDDocumentV25 document(1, 9, 5, 1, 5, std::string(40000, 't'));
    EXPECT_EQ(1, document.SerializeToArchive(ar));
    ar << CRtString(std::string(40000, 's'));  // too long for the archive's string form
    CDsPduAnnotation annotation(5, 1, 2, 3, 4, 6, 0);
    // The annotation itself is valid; it fails because the archive remembers the earlier failed
    // write. One refused write therefore makes later PDUs on the same archive report failure too.
    EXPECT_EQ(0, annotation.SerializeToArchive(ar));
}

TEST(DsPdu, NewPageWithADescriptionOtherThan24BytesIsLoggedAndStillSent) {
    // The page record peers send is 28 bytes; its count field sits at byte 16.
    unsigned char record[28] = {0};
    record[16] = 3;
    // Created before the page, so that it is in place when SetDependsDataInfo logs its line.
    LogCapture log;
    CDsPduPDPageV25 page(1, 2, 3, 4, 640, 480, 7);
    // The record is borrowed, so it is declared before the page and outlives it.
    page.SetDependsDataInfo(record, sizeof(record), 0);
    EXPECT_TRUE(log.InfoHas("SetDependsDataInfo, Length = 28, Count = 3"));
    Bytes bytes = Serialize(page);
    // The log text is matched letter by letter, spelling included. Both the sender and the
    // receiver log the odd length, but neither refuses the PDU, and all 28 bytes arrive.
    EXPECT_TRUE(log.ErrorHas("CDsPduPDPageV25::SerializeToArchive, lenght: 28"));
    CDsPduPDPageV25 received;
    EXPECT_EQ(1, Deserialize(received, bytes));
    EXPECT_TRUE(log.ErrorHas("CDsPduPDPageV25::SerializeFromArchive, lenght: 28"));
    EXPECT_EQ(28u, received.GetDependsDataLength());

    // Dropping the last byte leaves the stated length at 28 with 27 bytes to read. Unlike an
    // unusual length, this is a failure, and the log names the 27 bytes found.
    bytes.resize(bytes.size() - 1);
    CDsPduPDPageV25 cut;
    EXPECT_EQ(0, Deserialize(cut, bytes));
    EXPECT_TRUE(log.ErrorHas("CDsPduPDPageV25::SerializeFromArchive, Read error: 27"));
}
