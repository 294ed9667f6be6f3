/*
 * Exercises a page as a map from steps to data blocks, as a fixed-size information record and as
 * the owner of annotations. Annotation calls climb from the page through its document to a
 * recording top handler, which notes what was shown, removed and sent, so the tests can compare
 * order and bytes. The page must be inserted into a document, or built on one, for its removals to
 * carry a document id. The last test reads the captured log to tell a local removal from one that
 * is also sent.
 */
#include "conference/Ds/CDSPage.h"

#include <gtest/gtest.h>

#include <vector>

#include "Common/apppdu/CDsPduAnnotation.h"
#include "Common/apppdu/tagCmdPageChange.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/DsModelDoubles.h"
#include "support/LogCapture.h"

using namespace annotationwire;
using namespace dsmodel;

TEST(DsPage, StepsMapToBlocksAndTheStepIdKeepsItsLow32Bits) {
    CDSPage page;
    page.SetBlockID(11);
    EXPECT_EQ(11u, page.GetBlockIDbyStepID(5)) << "no steps yet";
    page.InsetStepInfo(5, 50);
    // A second entry for the same step is dropped: step 5 stays with block 50, and block 51
    // remains unknown to the page.
    page.InsetStepInfo(5, 51);
    EXPECT_EQ(50u, page.GetBlockIDbyStepID(5));
    // Once steps exist, step 0 still means the page's own block, while an unlisted step such as 6
    // gives 0.
    EXPECT_EQ(11u, page.GetBlockIDbyStepID(0));
    EXPECT_EQ(0u, page.GetBlockIDbyStepID(6));
    EXPECT_TRUE(page.IsBlockIDExited(50));
    EXPECT_TRUE(page.IsBlockIDExited(11));
    EXPECT_FALSE(page.IsBlockIDExited(51));

    EXPECT_EQ(nullptr, page.GetPptFrame());
    EXPECT_EQ(0, page.GetCurrentStepID());
    EXPECT_FALSE(page.IsCurrentStep(11));
    // The id is cut to 0x80000005 and read as a signed 32-bit number, which gives -2147483643.
    page.SetCurrentStepID(0x180000005L);
    EXPECT_EQ(0x80000005 - 0x100000000L, page.GetCurrentStepID());
    page.SetCurrentStepID(5);
    // The argument is a block id, not a step id: the current step 5 maps to block 50.
    EXPECT_TRUE(page.IsCurrentStep(50));
    tagCmdPageChange frame{-3, 1};
    page.SetPptFrame(&frame);
    // A frame's step takes precedence over the 5 set before.
    EXPECT_EQ(-3, page.GetCurrentStepID());
    EXPECT_EQ(1, page.GetPptFrame()->byFlag);
    // Passing null removes the frame again.
    page.SetPptFrame(nullptr);
    EXPECT_EQ(nullptr, page.GetPptFrame());
}

TEST(DsPage, TheInformationRecordIs28BytesAndItsCountIsReadAndIgnored) {
    CDSPage page;
    page.SetID(3);
    page.SetBlockID(4);
    page.SetWidth(1024);
    page.SetHeight(768);
    page.SetPageDeviceSupport(7);
    CEMMemArchive out(4096);
    EXPECT_EQ(1, page.SerializeInfoToArchive(out));
    Bytes expected = U32(3);
    expected += U32(4);
    expected += U32(1024);
    expected += U32(768);
    expected += U32(0);
    expected += U32(7);
    // A page that was never given a ppt block writes the none value here, not 0.
    expected += U32(0xFFFFFFFF);
    EXPECT_EQ(Hex(expected), Hex(Bytes(out.GetBuffer(), out.GetBuffer() + out.GetArchiveSize())));

    Bytes received(expected);
    // Byte 16 is the low byte of the fifth field. The reader must not try to load nine entries, or
    // it would eat the word appended next; Tell at 28 shows it stopped after seven fields of 4
    // bytes.
    received[16] = 9;  // a count, with nothing after it for it
    received += U32(0xABCDEF);
    CEMMemArchive in(received.data(), static_cast<unsigned>(received.size()), 0);
    CDSPage copy;
    EXPECT_EQ(1, copy.SerializeInfoFromArchive(in));
    EXPECT_EQ(28, in.Tell());
    EXPECT_EQ(3u, copy.GetID());
    EXPECT_EQ(768u, copy.GetHeight());
    EXPECT_EQ(0xFFFFFFFFu, copy.GetPptDataBlockID());
}

TEST(DsPage, AnnotationsAreReplayedAndRemovedByUserWithTheirPdus) {
    const unsigned localNode = 0x02100300;
    RecordingTop top(localNode);
    CDSDocment document(&top);
    document.SetID(40);
    auto* page = new CDSPage(&document);
    page->SetID(2);
    document.Insert(page);
    // Lines and pointers of two users are mixed, so that the removals below must filter by kind
    // and by user.
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 0x101, 100));
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_POINTER, 0x102, 100));
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_POINTER, 0x201, 200));
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 0x103, 100));

    page->PushPageAllObjectsToUI();
    EXPECT_EQ((std::vector<unsigned>{0x101, 0x102, 0x201, 0x103}), top.added);
    Counted notAnnotation(1);
    // An object that is not an annotation is skipped, so the list of added ids stays at four.
    page->PushPageObjectsToUI(&notAnnotation);
    EXPECT_EQ(4u, top.added.size());

    // Takes the pointer 0x102 of user 100 but leaves that user's lines and the pointer of user
    // 200, and sends nothing.
    page->RemovePointByuserId(100);
    EXPECT_EQ(std::vector<unsigned>{0x102}, top.removed);
    EXPECT_TRUE(top.sent.empty());
    // The second argument asks for a PDU as well. One PDU covers both removed lines, since it
    // names the page and document rather than single annotations.
    page->RemoveAntByUserID(100, 1);
    EXPECT_EQ((std::vector<unsigned>{0x102, 0x101, 0x103}), top.removed);
    EXPECT_EQ(1u, page->GetCompostorCount());
    ASSERT_EQ(1u, top.sent.size());
    // The PDU names the local participant, whoever's annotations went.
    EXPECT_EQ(Hex(AnnotationPdu(3, 2, 40, localNode)), Hex(top.sent[0]));

    page->SendRemoveAllAnnotation();
    ASSERT_EQ(2u, top.sent.size());
    // The action is 7 here and 3 above; page 2, document 40 and the local node are the same.
    EXPECT_EQ(Hex(AnnotationPdu(7, 2, 40, localNode)), Hex(top.sent[1]));
    EXPECT_EQ(1u, page->GetCompostorCount()) << "the page's own annotations stay";

    CDSPage orphan(&top);  // made without a document
    // Without a document there is no document id to put in the PDU, so neither call sends one.
    orphan.SendRemoveMyAnnotation(100);
    orphan.SendRemoveAllAnnotation();
    EXPECT_EQ(2u, top.sent.size());

    // What was sent decodes as the annotation PDU.
    CEMMemArchive in(top.sent[0].data(), static_cast<unsigned>(top.sent[0].size()), 0);
    CDsPduAnnotation pdu;
    ASSERT_EQ(1, pdu.SerializeFromArchive(in));
    EXPECT_EQ(3, pdu.GetAction());
    EXPECT_EQ(localNode, pdu.GetUserNodID());
    EXPECT_EQ(1u, pdu.GetParam());
}

// Titles travel as archive strings: a u16 length below 0x7FFF and the bytes.

TEST(DsPage, RemovalsAndTheChainLogInTheirOwnWords) {
    LogCapture log;
    RecordingTop top(0x02100300);
    CDSDocment document(&top);
    CDSPage page(&document);
    page.Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 0x301, 100));
    // With 0 the annotation is removed locally and the send step is skipped.
    page.RemoveAntByUserID(100, 0);
    CDSCmdSync command;
    CDSUpHandler loose;
    // This handler has nothing above it, so the log line is the visible effect of the call.
    loose.OnCommand(&command);
    // Ids are logged in decimal: 0x301 is 769.
    EXPECT_TRUE(log.InfoHas("void CDSPage::RemoveAntByUserID userid:100,Annoid:769"));
    EXPECT_TRUE(log.InfoHas("CDSUpHandler::OnCommand(CDSCmdBase* pNewCmd)"));
    EXPECT_FALSE(log.InfoHas("send Ann")) << "nothing sent without being asked";
}
