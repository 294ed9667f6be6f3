/*
 * Checks the sending half of document sharing. Participants join an in-memory bus, commands go in
 * through Send, and the PDUs that collect in the participant's session.sent are compared byte for
 * byte with ones built by the dswire helpers. The bus is never pumped here, so the expectations
 * concern the sender alone: its PDUs, its document manager, its sink, its log and the blocks it
 * stores. As session.sent keeps growing during a test, expectations use either a fixed index or an
 * offset from a size saved beforehand, and a step that sends one PDU more or less shifts all later
 * ones.
 */
#include <gtest/gtest.h>

#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CDSCmdPageStepData.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSCmdZoomPage.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "conference/Ds/Component/CDs.h"
#include "conference/Ds/Component/DsBus.h"
#include "conference/Ds/Component/DsWire.h"
#include "support/LogCapture.h"

using namespace dswire;

namespace {

// Node ids leave the low bits clear, because an annotation id is the author's node id with a
// counter in its low byte.
const unsigned kA = 0x10000, kB = 0x20000;
const unsigned kPresenter = CBrenRosterInfo::ROLE_PRESENTER;

// Gives each test a fresh bus with two enrolled participants: `a` is the presenter and `b` has no
// role, so a rule about roles can be tried with the same commands on both.
class CDsCommands : public ::testing::Test {
protected:
    // Joining alone yields no file handles, and a document needs one for its id, so both are
    // enrolled before a test starts.
    CDsCommands() : a(bus.Join(kA, kPresenter)), b(bus.Join(kB, 0)) {
        bus.Enrol(a);
        bus.Enrol(b);
    }

    // Returns what Send gives back, which is the new document's id. A failure is -1, which arrives
    // here as 0xFFFFFFFF, so a caller that expects failure has to cast back to int.
    unsigned NewDoc(dsbus::Participant& who, int type, const char* title) {
        CDSCmdNewDoc cmd;
        cmd.Init(0, title, 0);
        cmd.SetDocType(type);
        return static_cast<unsigned>(who.Send(cmd));
    }
    // `second` asks for a data block beside the page's image block, so such a page uses up two
    // block numbers instead of one.
    void NewPage(dsbus::Participant& who, unsigned doc, unsigned page, int type,
                 bool second = false) {
        CDSCmdNewPage cmd;
        cmd.Init(doc, page, 800, 600);
        cmd.SetDocType(type);
        cmd.SetIsSecondData(second);
        who.Send(cmd);
    }
    CDSDocManager& Manager(dsbus::Participant& who) {
        return *who.component->GetDs()->GetDocManager();
    }

    // The bus has to stay declared above the two references: members are initialised in
    // declaration order, and both come from bus.Join.
    dsbus::Bus bus;
    dsbus::Participant& a;
    dsbus::Participant& b;
};

// A command kind the client may not send, built as the client would.
class RawCommand : public CDSCmdBase {
public:
    explicit RawCommand(int kind) : CDSCmdBase(kind) {}
};

TEST_F(CDsCommands, WhiteboardsPagesAndAnnotationsGoOutAsTheirBytes) {
    unsigned first = NewDoc(a, 5, "wb");
    unsigned second = NewDoc(a, 5, "wb2");
    EXPECT_EQ(100u, first);  // ids are the shared data's file handles
    EXPECT_EQ(101u, second);
    ASSERT_EQ(2u, a.session.sent.size());
    // The fourth argument is the whiteboard index, which counts separately from the handle:
    // handles 100 and 101 get indexes 1 and 2.
    EXPECT_EQ(Document(1, kA, 100, 1, 0, 5, "wb"), a.session.sent[0]);
    EXPECT_EQ(Document(1, kA, 101, 2, 0, 5, "wb2"), a.session.sent[1]);

    NewPage(a, first, 1, 5);
    ASSERT_EQ(3u, a.session.sent.size());
    EXPECT_EQ(Page(1, kA, 1, 0, 100, 800, 600, PageRecord(1, 0, 800, 600, 7)), a.session.sent[2]);

    bvkconf::CBrenAntLine line;
    bvkconf::__tagPoint points[2] = {{10, 20}, {300, 400}};
    line.SetPoints(points, 2);
    line.SetLineColor(0x0000FF);
    CDSCmdNewAnt draw;
    draw.Init(first, 1, &line);
    a.Send(draw);
    // The id is assigned while the command is sent, and can then be read from the caller's own
    // object.
    unsigned id = line.GetAtnObjectID();
    EXPECT_EQ(kA, id & 0xFFFFFF00u);  // the local node's bits and a counter
    CRtString encoded;
    CAtnPackager::AntBaseSerializeToData(encoded, &line);
    ASSERT_EQ(4u, a.session.sent.size());
    Bytes plain(encoded.data(), encoded.size());
    // The string names the local participant as its author.
    EXPECT_EQ(Annotation(1, 1, 100, id, kA, 161, 0), a.session.sent[3].substr(0, 32));
    CRtString ownEncoded;
    bvkconf::CBrenAntBase* own =
        dynamic_cast<bvkconf::CBrenAntBase*>(Manager(a).FindPage(first, 1)->FindByID(id));
    // The string is compared with the annotation the page holds, not with `line`, because the held
    // one has kA as its user id and that author is part of the encoding. The first 32 bytes of the
    // PDU are the fixed part and the string starts right after them.
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(kA, own->GetUserID());
    CAtnPackager::AntBaseSerializeToData(ownEncoded, own);
    EXPECT_EQ(Bytes(ownEncoded.data(), ownEncoded.size()), a.session.sent[3].substr(32));

    // The switch acts on the next send, so the same document now gets a ciphered annotation after
    // a plain one.
    bus.encrypt = 1;
    bvkconf::CBrenAntLine ciphered;
    ciphered.SetPoints(points, 1);
    draw.Init(first, 1, &ciphered);
    a.Send(draw);
    ASSERT_EQ(5u, a.session.sent.size());
    const Bytes& pdu = a.session.sent[4];
    own = dynamic_cast<bvkconf::CBrenAntBase*>(
        Manager(a).FindPage(first, 1)->FindByID(ciphered.GetAtnObjectID()));
    ASSERT_NE(nullptr, own);
    CRtString body;
    CAtnPackager::AntBaseSerializeToData(body, own);
    Bytes expected(body.data(), body.size());
    // The bus's cipher is an XOR with 0x5A on each byte, so a 0x00 goes out as 0x5A and the length
    // does not change. That is why body.size() also serves as the expected cipher length in the
    // header, where a plain annotation has 0.
    for (char& c : expected) c = static_cast<char>(c ^ 0x5A);
    EXPECT_EQ(Annotation(1, 1, 100, ciphered.GetAtnObjectID(), kA, 161, body.size()),
              pdu.substr(0, 32));  // the parameter is the cipher's length
    EXPECT_EQ(expected, pdu.substr(32));

    CDSCmdRemoveAnt remove;
    remove.Init(first, 1, id);
    a.Send(remove);
    ASSERT_EQ(6u, a.session.sent.size());
    // A removal is the fixed part alone: the type and the parameter are 0 and no string follows.
    EXPECT_EQ(Annotation(2, 1, 100, id, kA, 0, 0), a.session.sent[5]);
    // The sender's own sink hears of the removal too, without any PDU coming back.
    EXPECT_EQ(DSCMD_REMOVEANT, a.sink.events.back().kind);
}

// Indexes 1 and 2 are given out and 1 is closed, so the next whiteboard must get 3. Counting the
// open whiteboards and adding one would give 2 again, a duplicate of the one still open.
TEST_F(CDsCommands, TheWhiteboardIndexIsOneMoreThanTheLargest) {
    unsigned one = NewDoc(a, 5, "1");
    // This document takes handle 101 but goes out with index 0, so it does not disturb the
    // whiteboard numbering: the next whiteboard is handle 102 with index 2.
    NewDoc(a, 3, "doc");
    unsigned two = NewDoc(a, 5, "2");
    CDSCmdCloseDoc close;
    close.Init(one, 0xFFFFFFFF);
    a.Send(close);
    NewDoc(a, 5, "3");
    EXPECT_EQ(Document(1, kA, 102, 2, 0, 5, "2"), a.session.sent[2]);
    EXPECT_EQ(Document(3, kA, one, 0), a.session.sent[3]);
    EXPECT_EQ(Document(1, kA, 103, 3, 0, 5, "3"), a.session.sent[4]);
    EXPECT_EQ(Document(1, kA, 101, 0, 0, 3, "doc"), a.session.sent[1]);  // any other type is 3
    EXPECT_NE(nullptr, Manager(a).FindDoc(two));
}

// Runs the same commands as presenter and as plain attendee. Both change their own current
// document and fetch pictures, but only the presenter's switches become PDUs.
TEST_F(CDsCommands, OnlyThePresenterSendsSwitches) {
    struct Case {
        dsbus::Participant* who;
        size_t switchPdus;
    } cases[] = {{&a, 2}, {&b, 0}};
    for (const Case& c : cases) {
        dsbus::Participant& who = *c.who;
        unsigned first = NewDoc(who, 3, "one");
        NewPage(who, first, 1, 3);
        NewPage(who, first, 2, 3);
        // Creating the second document makes it current, so the switch back to the first is a real
        // change.
        unsigned second = NewDoc(who, 3, "two");
        size_t before = who.session.sent.size();
        size_t retrievals = who.session.retrieved.size();
        CDSCmdSwitchDoc switchDoc;
        switchDoc.Init(first);
        who.Send(switchDoc);
        who.Send(switchDoc);  // already current: nothing
        CDSCmdSwitchPage switchPage;
        switchPage.Init(first, 1);
        who.Send(switchPage);
        ASSERT_EQ(before + c.switchPdus, who.session.sent.size());
        // Three commands lead to two retrievals, since the repeated document switch does nothing.
        EXPECT_EQ(retrievals + 2, who.session.retrieved.size());  // the pictures all the same
        if (c.switchPdus) {
            EXPECT_EQ(Document(4, kA, first, 2), who.session.sent[before]);
            EXPECT_EQ(Page(4, 0, 1, 0, first, 0, 0, ""), who.session.sent[before + 1]);
        }
        EXPECT_EQ(first, Manager(who).GetCurrentDoc()->GetID());
        EXPECT_NE(second, first);
    }
}

// `error` tells at which level the message is expected: true looks among the errors, false among
// the information lines.
TEST_F(CDsCommands, KindsTheClientMayNotSendAreRefusedAndLogged) {
    struct Case {
        int kind;
        const char* log;
        bool error;
    } cases[] = {
        {DSCMD_BASE, "CDs::SendCommend receive a DSCMD_BASE commend is crazy!!", false},
        {DSCMD_CLOSEPAGE, "CDSDocManager::SendCommand receive a DSCMD_CLOSEPAGE commend is crazy!!",
         false},
        {DSCMD_NEWPAGESTEP, "CDs::SendCommend the cmd type is not find.!!", true},
        {DSCMD_PAGESTEPDATA, "CDs::SendCommend the cmd type is not find.!!", true},
        {99, "CDs::SendCommend the cmd type is not find.!!", true},
    };
    for (const Case& c : cases) {
        // A new capture for each case matters, because the last three share one message and an
        // earlier case's line would otherwise satisfy a later one.
        LogCapture log;
        RawCommand cmd(c.kind);
        EXPECT_EQ(0, a.Send(cmd)) << c.kind;
        EXPECT_TRUE(c.error ? log.ErrorHas(c.log) : log.InfoHas(c.log)) << c.kind;
    }
    LogCapture log;
    EXPECT_EQ(0, a.component->SendCommend(nullptr));
    EXPECT_TRUE(log.ErrorHas("CDs::SendCommend the cmd object is NULL!!"));
    // Covers the whole test: none of the refused kinds, nor the null command, put anything on the
    // wire.
    EXPECT_TRUE(a.session.sent.empty());
}

// Without a handle the manager must not keep a half-made document, neither an ordinary one nor the
// virtual one that takes annotations for unknown documents. After enrolment the same commands
// succeed.
TEST_F(CDsCommands, ADocumentWithoutAnIdLeavesNothingBehind) {
    dsbus::Participant& late = bus.Join(0x30000, kPresenter);  // not enrolled: no file handles
    unsigned shown = 0;
    EXPECT_EQ(-1, static_cast<int>(NewDoc(late, 3, "lost")));
    EXPECT_EQ(0u, Manager(late).GetCompostorCount());
    EXPECT_EQ(nullptr, Manager(late).GetCurrentDoc());
    bvkconf::CBrenAntCustom custom;
    CDSCmdNewAnt draw;
    // No document 555 exists, so the custom annotation needs the virtual document, and creating
    // that one needs a handle as well.
    draw.Init(555, 1, &custom);
    late.Send(draw);
    EXPECT_EQ(nullptr, Manager(late).GetVirtualDoc());  // the next one tries again
    bus.Enrol(late);
    shown = NewDoc(late, 3, "kept");
    late.Send(draw);
    late.Send(draw);
    ASSERT_NE(nullptr, Manager(late).GetVirtualDoc());
    unsigned virtualId = Manager(late).GetVirtualDoc()->GetID();
    // The virtual document is at index 1, right after "kept", which shows that the failed attempts
    // sent nothing.
    EXPECT_EQ(Document(1, 0x30000, virtualId, 0, 0, 10, "Virtual"), late.session.sent[1]);
    // The first draw creates the virtual document and the second reuses it, so one page holds both
    // annotations.
    EXPECT_EQ(2u, Manager(late).GetVirtualDoc()->GetCurrentPage()->GetCompostorCount());
    EXPECT_EQ(shown, Manager(late).GetCurrentDoc()->GetID());
}

TEST_F(CDsCommands, PageDataStoresTheBlockAndAnnouncesThePage) {
    unsigned doc = NewDoc(a, 3, "pictures");
    NewPage(a, doc, 1, 3);
    NewPage(a, doc, 2, 3, true);  // image block 2, data block 3
    // The literal has no zero byte, so building the string from it keeps the full length.
    Bytes jpeg = "\xFF\xD8\xFF\xE0 not a whole picture, but bytes";
    CDSCmdPageData data;
    data.Init(doc, 1, jpeg.size(), reinterpret_cast<unsigned char*>(&jpeg[0]), 800, 600);
    data.SetPictureType(5);
    size_t before = a.session.sent.size();
    a.Send(data);
    auto block = bus.blocks.find({doc, 1});
    ASSERT_NE(bus.blocks.end(), block);
    // The stored block is 20 bytes of prefix followed by the picture unchanged; the picture type
    // is in the first four bytes.
    EXPECT_EQ(12u + 8u + jpeg.size(), block->second.size());
    EXPECT_EQ(U32(5), block->second.substr(0, 4));
    EXPECT_EQ(jpeg, block->second.substr(20));
    ASSERT_EQ(before + 2, a.session.sent.size());
    EXPECT_EQ(Page(1, kA, 1, 1, doc, 800, 600, PageRecord(1, 1, 800, 600, 7)),
              a.session.sent[before]);
    EXPECT_EQ(Sync(2, doc, 1, 0, 0, 1, 0), a.session.sent[before + 1]);

    data.Init(doc, 2, jpeg.size(), reinterpret_cast<unsigned char*>(&jpeg[0]), 800, 600);
    a.Send(data);  // page 2: no synchronisation
    ASSERT_EQ(before + 3, a.session.sent.size());
    EXPECT_EQ(Page(1, kA, 2, 2, doc, 800, 600, PageRecord(2, 2, 800, 600, 7, 3)),
              a.session.sent[before + 2]);

    data.SetSupportDevice(3);  // not shared: nothing stored or sent
    // Emptied first, so that a block left from the earlier sends cannot be taken for a new one.
    bus.blocks.clear();
    a.Send(data);
    EXPECT_TRUE(bus.blocks.empty());
    EXPECT_EQ(before + 3, a.session.sent.size());
}

// Zoom and rotation share one PDU form, with the angle in the fourth argument and the zoom in the
// fifth.
TEST_F(CDsCommands, RotationsGoOutOnlyWhileSynchronising) {
    unsigned doc = NewDoc(a, 3, "doc");
    NewPage(a, doc, 1, 3);
    size_t before = a.session.sent.size();
    CDSCmdZoomPage zoom;
    zoom.Init(static_cast<int>(doc), 1, 800, 600, 150);
    a.Send(zoom);
    EXPECT_EQ(before, a.session.sent.size());
    CDSCmdSync sync;
    sync.Init(true);
    a.Send(sync);
    a.Send(zoom);
    CDSCmdRotatePage rotate;
    rotate.Init(static_cast<int>(doc), 1, 800, 600, 90);
    zoom.Init(static_cast<int>(doc), 1, 800, 600, 1);
    a.Send(zoom);
    // Two PDUs for two zooms: turning synchronisation on sends nothing by itself.
    ASSERT_EQ(before + 2, a.session.sent.size());
    EXPECT_EQ(Sync(5, doc, 1, 0, 150, 2, 1), a.session.sent[before]);
    EXPECT_EQ(Sync(5, doc, 1, 0, 0, 2, 1), a.session.sent[before + 1]);  // 1 goes out as 0
    // The local fit mode keeps the 1 that the wire shows as 0.
    EXPECT_EQ(1u, Manager(a).GetCurrentDoc()->GetFitMode());
    a.Send(rotate);
    EXPECT_EQ(Sync(5, doc, 1, 90, 0, 2, 1), a.session.sent.back());
}

TEST_F(CDsCommands, DetachClearsEverything) {
    unsigned doc = NewDoc(a, 3, "doc");
    NewPage(a, doc, 1, 3);
    EXPECT_EQ(0, a.component->Detach(0));
    EXPECT_EQ(0u, Manager(a).GetCompostorCount());
    EXPECT_EQ(nullptr, Manager(a).GetCurrentDoc());
    EXPECT_EQ(0, a.component->GetDs()->DsEnrolled());
    EXPECT_EQ(0u, a.component->GetDs()->GetDsChanUserTop());
    EXPECT_EQ(1, a.session.detaches);
    size_t before = a.session.sent.size();
    // A direct send after the detach must be harmless, as the component has given up its session
    // by then.
    a.component->GetDs()->SendData(1, reinterpret_cast<unsigned char*>(const_cast<char*>("x")));
    EXPECT_EQ(before, a.session.sent.size());  // no session, no channel
}

TEST_F(CDsCommands, RemovalsOfAUserOrAPageAndStepSwitchesGoOutAsTheirBytes) {
    unsigned doc = NewDoc(a, 3, "doc");
    NewPage(a, doc, 1, 3);
    NewPage(a, doc, 2, 3);
    bvkconf::CBrenAntLine line;
    CDSCmdNewAnt draw;
    draw.Init(doc, 1, &line);
    a.Send(draw);
    // Sending the same command again adds a second annotation, which the two removal events below
    // depend on.
    a.Send(draw);
    size_t before = a.session.sent.size();
    CDSCmdRemoveMyAnt mine;
    mine.Init(doc, 1, kA);
    a.Send(mine);
    // One removal PDU clears both lines on the page, while the local sink still gets an event for
    // each.
    EXPECT_EQ(0u, Manager(a).FindPage(doc, 1)->GetCompostorCount());
    EXPECT_EQ(2, a.sink.Count(DSCMD_REMOVEANT));  // each one reported
    CDSCmdRemoveAllAnt all;
    all.Init(doc, 2);
    // Page 2 holds no annotations, yet its removal is sent all the same.
    a.Send(all);
    CDSCmdSwitchPageStep step;
    step.Init(doc, 1, 3);
    a.Send(step);
    ASSERT_EQ(before + 3, a.session.sent.size());
    // The page's removals name the local participant and carry 1 as their parameter.
    EXPECT_EQ(Annotation(3, 1, doc, 0, kA, 0, 1), a.session.sent[before]);
    EXPECT_EQ(Annotation(7, 2, doc, 0, kA, 0, 1), a.session.sent[before + 1]);
    // The step record: i32 step id, its flag and three bytes without meaning, sent as zeros.
    EXPECT_EQ(Page(4, 0, 1, 0, doc, 0, 0, U32(3) + U8(0) + Bytes(3, '\0')),
              a.session.sent[before + 2]);
}

}  // namespace
