// The document model: commands, the up-handler chain, composition, documents and pages.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/apppdu/CDsPduAnnotation.h"
#include "Common/apppdu/tagCmdPageChange.h"
#include "conference/Annotation/AnnotationWire.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdFactory.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPageStep.h"
#include "conference/Ds/CDSCmdPageStepData.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSCmdRotatePage.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSCmdZoomPage.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "support/LogCapture.h"
#include "util/h/RtDefines.h"
#include "util/h/RtString.h"

using namespace annotationwire;

namespace {
// The top of a chain, as the component is: records what reaches it.
class RecordingTop : public CDSUpHandler {
public:
    // The id given here is the one a page writes into the node field of the PDUs it sends, since
    // pages get it through GetDsRosterInfo.
    explicit RecordingTop(unsigned localNode) { m_Roster.SetUserId(CBrenSID(localNode)); }
    CBrenRosterInfo* GetDsRosterInfo() override { return &m_Roster; }
    int SendData(unsigned len, unsigned char* data) override {
        // The bytes are copied, so a recorded PDU stays readable after the sender's buffer is
        // gone.
        sent.emplace_back(data, data + len);
        return 0;
    }
    int OnCommand(CDSCmdBase* command) override {
        // The kind is noted for whatever command arrives; annotation ids are noted only for the
        // two commands that carry them.
        kinds.push_back(command->GetCmdType());
        if (auto* remove = dynamic_cast<CDSCmdRemoveAnt*>(command))
            removed.push_back(remove->m_dwAntID);
        if (auto* add = dynamic_cast<CDSCmdNewAnt*>(command)) {
            // The cast is unchecked, so the command must carry a CBrenAntBase. Its id is copied at
            // once, which keeps the record valid after a page deletes the annotation.
            auto* annotation = static_cast<bvkconf::CBrenAntBase*>(add->m_pAnnotation);
            added.push_back(annotation->GetAtnObjectID());
        }
        return 0;
    }
    int SendShareData(unsigned file, unsigned block, unsigned len, unsigned char*, int) override {
        // The sum depends on all three numbers, so a caller can tell from the result that each
        // came up the chain unchanged: 9, 2 and 3 give 14.
        return static_cast<int>(file + block + len);
    }

    std::vector<Bytes> sent;
    std::vector<int> kinds;
    std::vector<unsigned> removed;
    std::vector<unsigned> added;

private:
    CBrenRosterInfo m_Roster;
};

// Makes a pointer for ANT_TYPE_POINTER and a line for any other type. The caller owns the result
// until it inserts it into a page or list, which then deletes it.
bvkconf::CBrenAntBase* AnnotationOf(int type, unsigned id, unsigned user) {
    bvkconf::CBrenAntBase* annotation =
        type == bvkconf::ANT_TYPE_POINTER
            ? static_cast<bvkconf::CBrenAntBase*>(new bvkconf::CBrenAntPointer)
            : new bvkconf::CBrenAntLine;
    // Both ids get the same value: RecordingTop records the object id, while FindByID looks
    // objects up by the general one.
    annotation->SetAtnObjectID(id);
    annotation->SetID(id);
    annotation->SetUserID(user);
    return annotation;
}

// Counts the live objects of a class, to see what a removal deleted.
class Counted : public CDSObjBase {
public:
    explicit Counted(unsigned id) {
        SetID(id);
        ++alive;
    }
    ~Counted() override { --alive; }
    // Shared by every Counted in the program, so a test sets it to 0 before it starts counting.
    static int alive;
};
int Counted::alive = 0;

// Builds the 32 bytes expected for PDU 24: 8 up to and including the action, then six 32-bit
// values. The header's node stays 0; the participant goes in the fifth field of the body part,
// after page, document and a zero annotation id. The closing 1 is what GetParam reads back.
Bytes AnnotationPdu(unsigned char action, unsigned page, unsigned doc, unsigned node) {
    Bytes out = U8(2);
    out += U16(24);
    out += U32(0);
    out += U8(action);
    out += U32(page);
    out += U32(doc);
    out += U32(0);
    out += U32(node);
    out += U32(0);
    out += U32(1);
    return out;
}
}  // namespace

TEST(DsCommand, EveryKindReportsItselfWithDocumentTypeZero) {
    // Kind 1 has two rows because the constructor's argument must not change the kind reported.
    // Kind 5 has no row.
    struct {
        int kind;
        std::unique_ptr<CDSCmdBase> command;
    } rows[] = {
        {0, std::make_unique<CDSCmdBase>()},
        {1, std::make_unique<CDSCmdNewDoc>()},
        {1, std::make_unique<CDSCmdNewDoc>(true)},
        {2, std::make_unique<CDSCmdNewPage>()},
        {3, std::make_unique<CDSCmdSwitchDoc>()},
        {4, std::make_unique<CDSCmdSwitchPage>()},
        {6, std::make_unique<CDSCmdCloseDoc>()},
        {7, std::make_unique<CDSCmdNewAnt>()},
        {8, std::make_unique<CDSCmdRemoveAnt>()},
        {9, std::make_unique<CDSCmdRemoveMyAnt>()},
        {10, std::make_unique<CDSCmdPageData>()},
        {11, std::make_unique<CDSCmdRemoveAllAnt>()},
        {12, std::make_unique<CDSCmdRotatePage>()},
        {13, std::make_unique<CDSCmdZoomPage>()},
        {14, std::make_unique<CDSCmdSync>()},
        {15, std::make_unique<CDSCmdNewPageStep>()},
        {16, std::make_unique<CDSCmdSwitchPageStep>()},
        {17, std::make_unique<CDSCmdPageStepData>()},
    };
    for (auto& row : rows) {
        EXPECT_EQ(row.kind, row.command->GetCmdType());
        EXPECT_EQ(0, row.command->GetDocType());
    }
    CDSCmdPageStepData step;
    // The arguments are all different, so one stored in the wrong field would show: 3 is the step,
    // 4 the data length, 6 the height.
    step.Init(1, 2, 3, 4, nullptr, 5, 6);
    CDSCmdPageData& asData = step;  // handled wherever page data is
    EXPECT_EQ(4u, asData.m_dwDataLen);
    EXPECT_EQ(6u, asData.m_dwHeight);
    EXPECT_EQ(3, step.m_lStepID);
    // Seen through its base the command still answers 17 and not 10, so a handler of page data can
    // tell a step's data apart.
    EXPECT_EQ(17, asData.GetCmdType());
    CDSCmdNewPageStep pageStep;
    // A negative step id must survive, so the field has to stay signed.
    pageStep.Init(1, 2, -5, 640, 480);
    CDSCmdNewPage& asPage = pageStep;
    EXPECT_EQ(640u, asPage.m_dwWidth);
    EXPECT_EQ(-5, pageStep.m_lStepID);
    EXPECT_EQ(15, asPage.GetCmdType());
}

TEST(DsCommand, TheFactoryMakesOnlyTheKindsCallersFill) {
    // Some of these kinds, such as 1, 2 and 7, do have classes, yet the factory answers null for
    // them too. A caller has to check the result or construct such a command itself.
    for (int kind : {1, 2, 5, 7, 15, 16, 18, -1})
        EXPECT_EQ(nullptr, CDSCmdFactory::CreateCmd(kind));
    // The factory returns a plain pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CDSCmdBase> bare(CDSCmdFactory::CreateCmd(0));
    EXPECT_EQ(0, bare->GetCmdType());
    std::unique_ptr<CDSCmdBase> data(CDSCmdFactory::CreateCmd(10));
    // The cast to a reference throws if the factory made another class, which fails the test. 7 is
    // the value the factory's page data starts with, before any Init.
    EXPECT_EQ(7, dynamic_cast<CDSCmdPageData&>(*data).m_nSupportDevice);
    std::unique_ptr<CDSCmdBase> step(CDSCmdFactory::CreateCmd(17));
    auto& stepData = dynamic_cast<CDSCmdPageStepData&>(*step);
    EXPECT_EQ(7, stepData.m_nSupportDevice);
    EXPECT_EQ(0, stepData.m_lStepID);
}

TEST(DsUpHandler, AChainWithoutItsTopAnswersFailureAndNoRoster) {
    // The page hands its calls to the document, where the chain ends, so each call below must come
    // back with a failure and not crash.
    CDSDocment document;  // no document manager above it
    CDSPage page(&document);
    CDSCmdSync command;
    unsigned file = 0, outLen = 0;
    unsigned char byte = 0;
    EXPECT_EQ(nullptr, page.GetDsRosterInfo());
    EXPECT_EQ(RT_ERROR_FAILURE, page.SendData(1, &byte));
    EXPECT_EQ(RT_ERROR_FAILURE, page.OnCommand(&command));
    EXPECT_EQ(RT_ERROR_FAILURE, page.GetOption(1, nullptr));
    EXPECT_EQ(RT_ERROR_FAILURE, page.EncryptData(&byte, 1, &byte, outLen));
    EXPECT_EQ(RT_ERROR_FAILURE, page.DecryptData(&byte, 1, &byte, outLen));
    EXPECT_EQ(RT_ERROR_FAILURE, page.SetFirstShareData(1, 1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.AllocFileHandle(file, CRtString("x"), 1, 1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.SendShareData(1, 1, 1, &byte, 1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.RetrieveShareData(1, 1, 1, 0, 0));
    EXPECT_EQ(RT_ERROR_FAILURE, page.CancelAllShareData(1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.CancelAllRetriveData(1, 1));

    // With the top in place the page's call reaches it through the document.
    RecordingTop top(0x01100100);
    // The page itself is not touched: it goes through the document at each call, so a top set
    // later is found as well.
    document.SetUpHandler(&top);
    EXPECT_EQ(0, page.OnCommand(&command));
    EXPECT_EQ(9 + 2 + 3, page.SendShareData(9, 2, 3, &byte, 1));
    EXPECT_EQ(0x01100100u, static_cast<unsigned>(page.GetDsRosterInfo()->GetNodeId()));
    // One entry only: the command that failed before the top was set was not kept for later
    // delivery.
    EXPECT_EQ(std::vector<int>{14}, top.kinds);
}

TEST(DsCompostion, LookupsAndRemovalsTakeTheFirstMatchInInsertionOrder) {
    Counted::alive = 0;
    {
        // The inner scope destroys the list before the last count of live objects is taken.
        CDSCompostion list;
        auto* first = new Counted(5);
        auto* second = new Counted(5);
        list.Insert(new Counted(1));
        list.Insert(first);
        // A null is ignored, so four insertions leave three children.
        list.Insert(nullptr);
        list.Insert(second);
        EXPECT_EQ(3u, list.GetCompostorCount());
        EXPECT_EQ(first, list.FindByID(5));
        EXPECT_EQ(nullptr, list.FindByID(6));
        EXPECT_EQ(1u, list.First()->GetID());

        // An outsider with a child's id takes that child with it and is itself untouched.
        Counted outsider(5);
        // Removal goes by id and not by address: the first child with id 5 is deleted, and the
        // pointer to it must not be used after this.
        list.Remove(&outsider);
        EXPECT_EQ(2u, list.GetCompostorCount());
        EXPECT_EQ(second, list.FindByID(5));
        // The three are the child with id 1, the second child with id 5, and the outsider on the
        // stack.
        EXPECT_EQ(3, Counted::alive);
        list.RemoveByID(5);
        EXPECT_EQ(nullptr, list.FindByID(5));
        // An id that no child has changes nothing.
        list.RemoveByID(42);
        EXPECT_EQ(1u, list.GetCompostorCount());
    }
    EXPECT_EQ(0, Counted::alive) << "the list deletes what it holds";

    CDSCompostion page;
    page.Insert(new Counted(7));  // not an annotation, though its id matches
    page.Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 7, 100));
    page.Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 7, 200));
    // The two-argument lookup passes over the Counted object and the line of user 100, although
    // both have id 7, and stops at the line of user 200.
    auto* found = dynamic_cast<bvkconf::CBrenAntBase*>(page.FindByID(7, 200));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(200u, found->GetUserID());
    EXPECT_EQ(nullptr, page.FindByID(7, 300));
    EXPECT_NE(nullptr, dynamic_cast<Counted*>(page.FindByID(7)));
    page.Clear();
    EXPECT_EQ(0u, page.GetCompostorCount());
    EXPECT_EQ(nullptr, page.First());
}

TEST(DsDocment, PagesAreFoundByTheirBlocksButNeverByTheNoneBlock) {
    CDSDocment document;
    EXPECT_EQ(1, document.CloseStatus());
    // Block ids are handed out by a counter in the document that starts at 1.
    EXPECT_EQ(1, document.GetNewDataBlockID());
    EXPECT_EQ(2, document.GetNewDataBlockID());
    auto* first = new CDSPage(&document);
    first->SetID(1);
    // 0xFFFFFFFF marks a page without a block. Both lookups below must refuse it, or they would
    // return whichever page happens to lack one.
    first->SetBlockID(0xFFFFFFFF);
    first->InsetStepInfo(3, 30);
    auto* second = new CDSPage(&document);
    second->SetID(2);
    second->SetBlockID(20);
    second->SetPptDataBlockID(0xFFFFFFFF);
    // From here the document owns both pages and deletes them, so they are made with new and not
    // deleted here.
    document.Insert(first);
    document.Insert(second);
    EXPECT_EQ(&document, first->GetOwnerDoc());
    EXPECT_EQ(nullptr, document.GetPageByBlockID(0xFFFFFFFF));
    EXPECT_EQ(nullptr, document.GetPageByPptBlockID(0xFFFFFFFF));
    EXPECT_EQ(second, document.GetPageByImgBlockID(20));
    // The page's own block is the none value; it is found through step 3, which was registered
    // with block 30.
    EXPECT_EQ(first, document.GetPageByBlockID(30)) << "a step's block finds its page";
    first->SetPptDataBlockID(77);
    EXPECT_EQ(first, document.GetPageByPptBlockID(77));

    EXPECT_EQ(nullptr, document.GetCurrentPage());
    document.SetCurrentPage(second);
    EXPECT_EQ(second, document.GetCurrentPage());
    CDSPage stranger;
    stranger.SetID(9);
    // A page that was not inserted into the document cannot become current, so the second page,
    // number 2, stays so.
    document.SetCurrentPage(&stranger);
    EXPECT_EQ(2, document.GetCurrentPageNo());
    EXPECT_EQ(nullptr, stranger.GetOwnerDoc());

    document.SetDocType(CDSDocment::DOC_TYPE_PPT);
    EXPECT_TRUE(document.IsPPT());
    // With 0 as the second argument the flags add up: 0x4 and then 0x1 give 0x5.
    document.ModifyDocInServerStatus(0x4, 0);
    document.ModifyDocInServerStatus(0x1, 0);
    EXPECT_EQ(0x5u, document.GetDocInServerStatus());
    document.ClearDocInServerStatus();
    EXPECT_EQ(0u, document.GetDocInServerStatus());
}

TEST(DsPage, StepsMapToBlocksAndTheStepIdKeepsItsLow32Bits) {
    CDSPage page;
    page.SetBlockID(11);
    // While a page has no steps, any step id answers with the page's own block.
    EXPECT_EQ(11u, page.GetBlockIDbyStepID(5)) << "no steps yet";
    page.InsetStepInfo(5, 50);
    // The first block registered for a step wins: step 5 keeps 50, and 51 is not stored, as the
    // last check of this group shows.
    page.InsetStepInfo(5, 51);
    EXPECT_EQ(50u, page.GetBlockIDbyStepID(5));
    EXPECT_EQ(11u, page.GetBlockIDbyStepID(0));
    // Once steps exist, an unknown step gives 0, while step 0 still means the page's own block.
    EXPECT_EQ(0u, page.GetBlockIDbyStepID(6));
    EXPECT_TRUE(page.IsBlockIDExited(50));
    EXPECT_TRUE(page.IsBlockIDExited(11));
    EXPECT_FALSE(page.IsBlockIDExited(51));

    EXPECT_EQ(nullptr, page.GetPptFrame());
    EXPECT_EQ(0, page.GetCurrentStepID());
    // With no step set the current step reads 0, yet the page's own block does not count as the
    // current step.
    EXPECT_FALSE(page.IsCurrentStep(11));
    // The value needs more than 32 bits. Its low half, 0x80000005, is read as a signed number,
    // giving -2147483643.
    page.SetCurrentStepID(0x180000005L);
    EXPECT_EQ(0x80000005 - 0x100000000L, page.GetCurrentStepID());
    page.SetCurrentStepID(5);
    EXPECT_TRUE(page.IsCurrentStep(50));
    tagCmdPageChange frame{-3, 1};
    page.SetPptFrame(&frame);
    // The frame's first field takes over as the current step, replacing the 5 set above.
    EXPECT_EQ(-3, page.GetCurrentStepID());
    EXPECT_EQ(1, page.GetPptFrame()->byFlag);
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
    // Serializing answers 1 for success, unlike the chain's calls, where success is 0.
    EXPECT_EQ(1, page.SerializeInfoToArchive(out));
    Bytes expected = U32(3);
    expected += U32(4);
    expected += U32(1024);
    expected += U32(768);
    // This zero is the record's count. It sits after four 32-bit values, at byte 16.
    expected += U32(0);
    expected += U32(7);
    // The page's second block was not set, so the none value is written.
    expected += U32(0xFFFFFFFF);
    EXPECT_EQ(Hex(expected), Hex(Bytes(out.GetBuffer(), out.GetBuffer() + out.GetArchiveSize())));

    Bytes received(expected);
    received[16] = 9;  // a count, with nothing after it for it
    // Four extra bytes follow the record. The reader must stop at 28 of the 32, or it would eat
    // into whatever comes next in a real message.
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
    // The ids show the owner: 0x1.. belongs to user 100 and 0x2.. to user 200. Lines and pointers
    // are mixed so that order, type and user can each be checked.
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 0x101, 100));
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_POINTER, 0x102, 100));
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_POINTER, 0x201, 200));
    page->Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 0x103, 100));

    page->PushPageAllObjectsToUI();
    EXPECT_EQ((std::vector<unsigned>{0x101, 0x102, 0x201, 0x103}), top.added);
    // An object that is not an annotation produces no command.
    Counted notAnnotation(1);
    page->PushPageObjectsToUI(&notAnnotation);
    EXPECT_EQ(4u, top.added.size());

    // Takes only the user's pointers: 0x102 goes, while the lines and the other user's pointer
    // stay. The top is told, but nothing is sent.
    page->RemovePointByuserId(100);
    EXPECT_EQ(std::vector<unsigned>{0x102}, top.removed);
    EXPECT_TRUE(top.sent.empty());
    // The second argument, 1, asks for a PDU. Both remaining lines of user 100 go, with one
    // command each to the top but a single PDU for the two.
    page->RemoveAntByUserID(100, 1);
    EXPECT_EQ((std::vector<unsigned>{0x102, 0x101, 0x103}), top.removed);
    EXPECT_EQ(1u, page->GetCompostorCount());
    ASSERT_EQ(1u, top.sent.size());
    // The PDU names the local participant, whoever's annotations went.
    EXPECT_EQ(Hex(AnnotationPdu(3, 2, 40, localNode)), Hex(top.sent[0]));

    page->SendRemoveAllAnnotation();
    ASSERT_EQ(2u, top.sent.size());
    // Action 7 is the request to remove everything, where action 3 above concerned one
    // participant.
    EXPECT_EQ(Hex(AnnotationPdu(7, 2, 40, localNode)), Hex(top.sent[1]));
    EXPECT_EQ(1u, page->GetCompostorCount()) << "the page's own annotations stay";

    // The top can be reached from here, but there is no document whose id the PDU could name, so
    // neither call sends anything.
    CDSPage orphan(&top);  // made without a document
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
TEST(DsDocment, ATitleTravelsUpToTheStringLimitAndNotAtIt) {
    const std::string cjk = "共享文档";  // whole UTF-8 characters of 3 bytes
    // The two lengths sit on either side of the limit: 32766 bytes still fit, 32767 do not.
    for (size_t length : {size_t{0x7FFE}, size_t{0x7FFF}}) {
        std::string text;
        while (text.size() + cjk.size() <= length) text += cjk;
        // Pads with single-byte letters to reach the exact length without cutting a character:
        // 2730 repeats of 12 bytes make 32760, leaving 6 for the shorter title and 7 for the
        // longer.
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
            // The two extra bytes are the length prefix, so 32768 bytes are written, well past the
            // 4096 the archive was made with.
            EXPECT_EQ(length + 2, out.GetArchiveSize());
            EXPECT_EQ(text, std::string(title));
        } else {
            EXPECT_TRUE(out.WriteFailed());
            // A refused string leaves not even its length prefix behind, so the reader finds an
            // empty archive and the title keeps its earlier value.
            EXPECT_EQ(0u, out.GetArchiveSize());
            EXPECT_EQ("kept", std::string(title));
        }
    }
}

TEST(DsPage, RemovalsAndTheChainLogInTheirOwnWords) {
    // The capture has to exist before the calls whose log lines it is to hold.
    LogCapture log;
    RecordingTop top(0x02100300);
    CDSDocment document(&top);
    CDSPage page(&document);
    page.Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 0x301, 100));
    // With 0 as the second argument the annotation is removed without a PDU, so no line about
    // sending may appear.
    page.RemoveAntByUserID(100, 0);
    CDSCmdSync command;
    // A handler with nothing above it, so the command stops here and the base class logs its own
    // line.
    CDSUpHandler loose;
    loose.OnCommand(&command);
    // The id is logged in decimal: 0x301 is 769.
    EXPECT_TRUE(log.InfoHas("void CDSPage::RemoveAntByUserID userid:100,Annoid:769"));
    EXPECT_TRUE(log.InfoHas("CDSUpHandler::OnCommand(CDSCmdBase* pNewCmd)"));
    EXPECT_FALSE(log.InfoHas("send Ann")) << "nothing sent without being asked";
}
