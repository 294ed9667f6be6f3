/*
 * Checks a document's bookkeeping: block ids, page lookup by block, the current page, status bits
 * and the title. Pages are allocated, given ids and blocks, and inserted; the lookups then search
 * the inserted pages by their current values, so a block set after insertion is found too. The
 * title test passes text through a memory archive on both sides of the length limit.
 */
#include "conference/Ds/CDSDocment.h"

#include <gtest/gtest.h>

#include <string>

#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "util/h/RtString.h"

TEST(DsDocment, PagesAreFoundByTheirBlocksButNeverByTheNoneBlock) {
    CDSDocment document;
    EXPECT_EQ(1, document.CloseStatus());
    EXPECT_EQ(1, document.GetNewDataBlockID());
    EXPECT_EQ(2, document.GetNewDataBlockID());
    auto* first = new CDSPage(&document);
    first->SetID(1);
    // 0xFFFFFFFF marks a page without a block. Both pages carry it in one field or the other, so a
    // plain comparison would wrongly match them in the lookups below.
    first->SetBlockID(0xFFFFFFFF);
    first->InsetStepInfo(3, 30);
    auto* second = new CDSPage(&document);
    second->SetID(2);
    second->SetBlockID(20);
    second->SetPptDataBlockID(0xFFFFFFFF);
    document.Insert(first);
    document.Insert(second);
    EXPECT_EQ(&document, first->GetOwnerDoc());
    EXPECT_EQ(nullptr, document.GetPageByBlockID(0xFFFFFFFF));
    EXPECT_EQ(nullptr, document.GetPageByPptBlockID(0xFFFFFFFF));
    EXPECT_EQ(second, document.GetPageByImgBlockID(20));
    EXPECT_EQ(first, document.GetPageByBlockID(30)) << "a step's block finds its page";
    first->SetPptDataBlockID(77);
    EXPECT_EQ(first, document.GetPageByPptBlockID(77));

    EXPECT_EQ(nullptr, document.GetCurrentPage());
    document.SetCurrentPage(second);
    EXPECT_EQ(second, document.GetCurrentPage());
    CDSPage stranger;
    stranger.SetID(9);
    // A page that was never inserted is ignored: page 2 stays current and the stranger gets no
    // owner.
    document.SetCurrentPage(&stranger);
    EXPECT_EQ(2, document.GetCurrentPageNo());
    EXPECT_EQ(nullptr, stranger.GetOwnerDoc());

    document.SetDocType(CDSDocment::DOC_TYPE_PPT);
    EXPECT_TRUE(document.IsPPT());
    // Status bits add up: 0x4 and then 0x1 give 0x5, until the clear call drops them.
    document.ModifyDocInServerStatus(0x4, 0);
    document.ModifyDocInServerStatus(0x1, 0);
    EXPECT_EQ(0x5u, document.GetDocInServerStatus());
    document.ClearDocInServerStatus();
    EXPECT_EQ(0u, document.GetDocInServerStatus());
}

// Titles travel as archive strings: a u16 length below 0x7FFF and the bytes.
TEST(DsDocment, ATitleTravelsUpToTheStringLimitAndNotAtIt) {
    const std::string cjk = "共享文档";  // whole UTF-8 characters of 3 bytes
    for (size_t length : {size_t{0x7FFE}, size_t{0x7FFF}}) {
        std::string text;
        while (text.size() + cjk.size() <= length) text += cjk;
        // The phrase takes 12 bytes, so 2730 copies fill 32760 and 6 or 7 'x' bytes bring the text
        // to the exact length.
        text.resize(length, 'x');
        CDSDocment document;
        document.SetDocTitle(CRtString(text));
        CEMMemArchive out(4096);
        out << document.GetDocTitle();
        CEMMemArchive in(out.GetBuffer(), out.GetArchiveSize(), 0);
        CRtString title("kept");
        in >> title;
        if (length < 0x7FFF) {
            EXPECT_FALSE(out.WriteFailed());
            EXPECT_EQ(length + 2, out.GetArchiveSize());
            EXPECT_EQ(text, std::string(title));
        } else {
            EXPECT_TRUE(out.WriteFailed());
            EXPECT_EQ(0u, out.GetArchiveSize());
            // The refused title left an empty archive, so the read finds no length and the target
            // keeps its old text.
            EXPECT_EQ("kept", std::string(title));
        }
    }
}
