/*
 * Checks the receiving half of document sharing. Either `a` sends commands and bus.Pump carries
 * them to the others, or a hand-built PDU is given to one participant with bus.Deliver under a
 * chosen sender id. The results are read from the receiver's sink, which records the events handed
 * up, and from its document manager, which holds the documents, pages and annotations. What `a`
 * sends has to be pumped before a receiver is examined, while a delivered PDU can be checked
 * straight away. Several rules depend on the sender's role, so hosts are joined to the bus even
 * where they send no commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "conference/Annotation/AnnotationWire.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "conference/Ds/Component/CDs.h"
#include "conference/Ds/Component/DsBus.h"
#include "conference/Ds/Component/DsWire.h"
#include "conference/Ds/NDFApi/NDFArchive.h"
#include "conference/Ds/NDFApi/NDFObject.h"
#include "conference/Ds/NDFApi/NDFPdu.h"
#include "support/LogCapture.h"

using namespace dswire;

namespace {

// kServer is used only as a sender id and never joins the bus, unlike kHost, whose role has to be
// in the roster.
const unsigned kA = 0x10000, kB = 0x20000, kC = 0x30000, kHost = 0x40000, kServer = 0x9000;
const unsigned kPresenter = CBrenRosterInfo::ROLE_PRESENTER;

// Turns an event's annotation into text, so that all its fields can be compared in one expectation
// and a difference can be read in the failure message.
std::string Dump(const dsbus::Event& event) { return annotationwire::Dump(event.annotation.get()); }

// An NDF page snapshot (PDU 151 in a PDU 44) of page 1 of `doc`: a line by each of `authors`,
// numbered in its author's ids. The record at `broken` is not an annotation embed.
Bytes PageSnapshot(unsigned doc, const std::vector<unsigned>& authors, int broken = -1) {
    // The data is a count followed by the records one after the other. Each record is first
    // written to an archive of its own, so that its first byte can be changed before it is
    // appended.
    CNDFMemArchive records;
    int count = static_cast<int>(authors.size());
    records << count;
    bvkconf::__tagPoint points[2] = {{1, 2}, {300, 200}};
    for (int i = 0; i < count; ++i) {
        bvkconf::CBrenAntLine one;
        one.SetPoints(points, 2);
        one.SetUserID(authors[i]);
        // The index in the low bits keeps ids apart even when an author occurs twice: {kA, kA}
        // gives 0x10080 and 0x10081. The late joiner test rebuilds ids with the same formula, so
        // the two must change together.
        one.SetAtnObjectID(authors[i] | static_cast<unsigned>(0x80 + i));
        CNDFAnnotEmbed embed;
        embed.SetAnnotation(&one);
        CNDFMemArchive record;
        embed.SerializeToArchive(record);
        // Overwrites the first byte of this one record, so it no longer reads as an annotation
        // embed. The count still includes it.
        if (i == broken) record.GetBuffer()[0] = 75;
        records.Write(record.GetBuffer(), record.GetArchiveSize());
    }
    CNDFPduPageAnnotations pdu(doc, 1);
    pdu.SetPageAnnotationsLength(records.GetArchiveSize());
    pdu.SetPageAnnotationsData(records.GetBuffer());
    CNDFMemArchive ndf;
    pdu.SerializeToArchive(ndf);
    // PDU 44 has seven bytes of header and a four-byte length before the NDF data, eleven bytes in
    // all.
    return Header(44, 0) + U32(ndf.GetArchiveSize()) +
           Bytes(reinterpret_cast<const char*>(ndf.GetBuffer()), ndf.GetArchiveSize());
}

// `a` is the presenter and issues the commands, while `b` has no role and is the usual receiver.
// The three annotations are members so that a test can still ask for their ids after DrawThree has
// returned.
class CDsReceive : public ::testing::Test {
protected:
    CDsReceive() : a(bus.Join(kA, kPresenter)), b(bus.Join(kB, 0)) {
        bus.Enrol(a);
        bus.Enrol(b);
    }
    unsigned NewDoc(int type, const char* title) {
        CDSCmdNewDoc cmd;
        cmd.Init(0, title, 0);
        cmd.SetDocType(type);
        return static_cast<unsigned>(a.Send(cmd));
    }
    void NewPage(unsigned doc, unsigned page, int type) {
        CDSCmdNewPage cmd;
        cmd.Init(doc, page, 640, 480);
        cmd.SetDocType(type);
        a.Send(cmd);
    }
    // Returns the id the annotation was given while being sent, so the caller's object must
    // outlive the call only if it is used again.
    unsigned Draw(unsigned doc, unsigned page, bvkconf::CBrenAntBase& annotation) {
        CDSCmdNewAnt cmd;
        cmd.Init(doc, page, &annotation);
        a.Send(cmd);
        return annotation.GetAtnObjectID();
    }
    // Gives null when the participant has no such document or page, which tests use to show that a
    // close or a discard took effect.
    CDSPage* PageOf(dsbus::Participant& who, unsigned doc, unsigned page) {
        return who.component->GetDs()->GetDocManager()->FindPage(doc, page);
    }
    // A whiteboard with a line, a labelled pointer and a CJK text.
    void DrawThree(unsigned doc) {
        bvkconf::__tagPoint points[2] = {{1, 2}, {300, 200}};
        line.SetPoints(points, 2);
        line.SetLineColor(0x00FF00);
        line.SetLineWidth(3);
        bvkconf::__tagPoint at{50, 60};
        pointer.SetPoint(at);
        std::u16string label = u"abc";
        // The length here is in bytes and includes the terminator: three letters and a zero, two
        // bytes each, make 8. The data length set next counts characters, hence 3.
        pointer.SetName(reinterpret_cast<const unsigned char*>(label.c_str()), 8);
        pointer.Setdatalength(3);
        std::u16string words = u"共享文档";
        // This length is in characters, not bytes: four characters, although they take eight bytes
        // in UTF-16.
        text.SetText(reinterpret_cast<const unsigned char*>(words.c_str()), 4);
        text.SetPoint(at);
        text.SetColor(0x0000FF);
        Draw(doc, 1, line);
        Draw(doc, 1, pointer);
        Draw(doc, 1, text);
    }

    dsbus::Bus bus;
    dsbus::Participant& a;
    dsbus::Participant& b;
    bvkconf::CBrenAntLine line;
    bvkconf::CBrenAntPointer pointer;
    bvkconf::CBrenAntText text;
};

// Everything is done twice on the same bus, plain and then ciphered, and the receiver must end up
// with the same annotations either way.
TEST_F(CDsReceive, WhiteboardAndAnnotationsReachTheOthersFieldForField) {
    for (int encrypt : {0, 1}) {
        bus.encrypt = encrypt;
        // Events from the plain pass would spoil the counts of the ciphered one.
        b.sink.events.clear();
        unsigned doc = NewDoc(5, "board");
        NewPage(doc, 1, 5);
        DrawThree(doc);
        bus.Pump();
        const dsbus::Event* newDoc = b.sink.Last(DSCMD_NEWDOC);
        ASSERT_NE(nullptr, newDoc);
        EXPECT_EQ(doc, newDoc->docId);
        EXPECT_EQ("board", newDoc->title);
        EXPECT_EQ(5, newDoc->docType);
        EXPECT_EQ(1, b.sink.Count(DSCMD_NEWPAGE));
        // Three arrive live, and the same three again with the page's (empty) picture.
        ASSERT_EQ(6, b.sink.Count(DSCMD_NEWANT)) << encrypt;
        std::vector<std::string> sent, received;
        for (bvkconf::CBrenAntBase* own : {static_cast<bvkconf::CBrenAntBase*>(&line),
                                           static_cast<bvkconf::CBrenAntBase*>(&pointer),
                                           static_cast<bvkconf::CBrenAntBase*>(&text)}) {
            // The sender's side is dumped from the annotations its page holds, in the order
            // DrawThree sent them, as the lists are compared in order.
            auto* stored = dynamic_cast<bvkconf::CBrenAntBase*>(
                PageOf(a, doc, 1)->FindByID(own->GetAtnObjectID()));
            sent.push_back(annotationwire::Dump(stored));
        }
        for (const dsbus::Event& event : b.sink.events)
            if (event.kind == DSCMD_NEWANT) received.push_back(Dump(event));
        // The first three events are the live ones and the rest came with the picture. Both halves
        // must match the sender, so a change in either path or in its order shows up.
        EXPECT_EQ(sent, std::vector<std::string>(received.begin(), received.begin() + 3));
        EXPECT_EQ(sent, std::vector<std::string>(received.begin() + 3, received.end()));

        CDSCmdRemoveAnt remove;
        remove.Init(doc, 1, pointer.GetAtnObjectID());
        a.Send(remove);
        bus.Pump();
        ASSERT_NE(nullptr, b.sink.Last(DSCMD_REMOVEANT));
        EXPECT_EQ(pointer.GetAtnObjectID(), b.sink.Last(DSCMD_REMOVEANT)->antId);
        EXPECT_EQ(nullptr, PageOf(b, doc, 1)->FindByID(pointer.GetAtnObjectID()));
        EXPECT_EQ(2u, PageOf(b, doc, 1)->GetCompostorCount());
        CDSCmdCloseDoc close;
        close.Init(doc, 0xFFFFFFFF);
        a.Send(close);
        bus.Pump();
        // With the document gone, looking up its page gives null, and the next pass starts with a
        // new document.
        EXPECT_EQ(nullptr, PageOf(b, doc, 1));
    }
}

// The cases run in order on one page of `b`: the three refused ones leave its three annotations
// alone, the host then removes one, and the author's own removal clears the two that are left.
TEST_F(CDsReceive, RemovalsAreHonouredOnlyFromTheAuthorThePresenterOrTheHost) {
    dsbus::Participant& host = bus.Join(kHost, CBrenRosterInfo::ROLE_HOST);
    bus.Enrol(host);
    unsigned doc = NewDoc(5, "board");
    NewPage(doc, 1, 5);
    DrawThree(doc);
    bus.Pump();
    unsigned id = line.GetAtnObjectID();
    struct Case {
        unsigned from;
        Bytes pdu;
        bool applied;
    } cases[] = {
        // An attendee may not remove the presenter's annotation, nor name another author.
        {kB, Annotation(2, 1, doc, id, kB, 0, 0), false},
        {kB, Annotation(3, 1, doc, 0, kA, 0, 1), false},
        {kB, Annotation(1, 1, doc, 0x20099, kA, 161, 0), false},
        // The host may remove it.
        {kHost, Annotation(2, 1, doc, id, kHost, 0, 0), true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Counting before and after makes one check fit both additions and removals, since an
        // accepted PDU changes the count either way.
        size_t before = PageOf(b, doc, 1)->GetCompostorCount();
        Bytes pdu = c.pdu;
        // Byte 7 is the action. The string is added here because the table holds only the fixed
        // part, and without it an addition could fail for a reason other than its sender.
        if (pdu[7] == 1) {  // a new annotation carries its string
            CRtString body;
            CAtnPackager::AntBaseSerializeToData(body, &line);
            pdu += Bytes(body.data(), body.size());
        }
        bus.Deliver(b, c.from, pdu);
        size_t after = PageOf(b, doc, 1)->GetCompostorCount();
        EXPECT_EQ(c.applied, after != before) << static_cast<int>(pdu[7]);
        if (!c.applied) {
            EXPECT_TRUE(log.InfoHas("dropped")) << static_cast<int>(pdu[7]);
        }
    }
    // Its author removes its own.
    bus.Deliver(b, kA, Annotation(3, 1, doc, 0, kA, 0, 1));
    // The host's removal was delivered to `b` and left two annotations there; this one PDU takes
    // both.
    EXPECT_EQ(0u, PageOf(b, doc, 1)->GetCompostorCount());
}

TEST_F(CDsReceive, PagePicturesTravelThroughSharedDataByteForByte) {
    unsigned doc = NewDoc(3, "pictures");
    NewPage(doc, 1, 3);
    NewPage(doc, 2, 3);
    // Neither signature contains a zero byte, so the literals keep their full length. The repeated
    // filler makes pictures of about 3000 and 2000 bytes, and a cut or shifted copy would no
    // longer compare equal.
    Bytes jpeg = "\xFF\xD8\xFF\xE0" + Bytes(3000, 'j') + "\xFF\xD9";
    Bytes png = "\x89PNG\r\n\x1A\n" + Bytes(2000, 'p');
    CDSCmdPageData data;
    data.Init(doc, 1, jpeg.size(), reinterpret_cast<unsigned char*>(&jpeg[0]), 640, 480);
    data.SetPictureType(5);
    a.Send(data);
    data.Init(doc, 2, png.size(), reinterpret_cast<unsigned char*>(&png[0]), 640, 480);
    data.SetPictureType(7);
    a.Send(data);
    bvkconf::CBrenAntLine drawn;
    bvkconf::__tagPoint points[2] = {{0, 0}, {9, 9}};
    drawn.SetPoints(points, 2);
    Draw(doc, 1, drawn);
    bus.Pump();
    const dsbus::Event* picture = b.sink.Last(DSCMD_PAGEDATA);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(1u, picture->pageId);
    EXPECT_EQ(5, picture->pictureType);
    EXPECT_EQ(jpeg, picture->bits);
    EXPECT_EQ(1, b.sink.Count(DSCMD_PAGEDATA));  // page 2 is not on screen

    // Page 2's picture has been stored all along. Showing the page is what makes the receiver
    // fetch it and hand it up.
    CDSCmdSwitchPage show;
    show.Init(doc, 2);
    a.Send(show);
    bus.Pump();
    picture = b.sink.Last(DSCMD_PAGEDATA);
    ASSERT_EQ(2, b.sink.Count(DSCMD_PAGEDATA));
    EXPECT_EQ(2u, picture->pageId);
    EXPECT_EQ(7, picture->pictureType);
    EXPECT_EQ(png, picture->bits);
    // The picture is the last event, so the switch must be the one before it: the receiver learns
    // of the page first and gets its contents afterwards.
    EXPECT_EQ(DSCMD_SWITCHPAGE, b.sink.events[b.sink.events.size() - 2].kind);
}

// The joiner comes after the pump and is given what was sent earlier as enrolment records, so its
// state has to be built from those alone. Later it follows the presenter's synchronisation like
// anyone else.
TEST_F(CDsReceive, ALateJoinerCatchesUpFromTheEnrolmentAndFollowsTheSync) {
    for (int encrypt : {0, 1}) {
        bus.encrypt = encrypt;
        // The records are gathered from this list, so the second pass would otherwise repeat the
        // documents of the first.
        a.session.sent.clear();
        unsigned board = NewDoc(5, "board");
        NewPage(board, 1, 5);
        NewPage(board, 2, 5);
        DrawThree(board);
        unsigned last = NewDoc(5, "last");
        NewPage(last, 1, 5);
        bus.Pump();
        Bytes documents, annotations;
        // Collects only what creates something, action 1: PDUs 40 and 41 go into the documents and
        // PDU 24 into the annotations. Switches and other actions are left out.
        for (const Bytes& pdu : a.session.sent) {
            if ((pdu[1] == 40 || pdu[1] == 41) && pdu[7] == 1) documents += pdu;
            if (pdu[1] == 24 && pdu[7] == 1) annotations += pdu;
        }
        // Each pass needs a node of its own: 0x30000 for the plain one and 0x40000 for the
        // ciphered one.
        unsigned node = kC + 0x10000 * static_cast<unsigned>(encrypt);
        dsbus::Participant& c = bus.Join(node, 0);
        bus.Enrol(c);
        // Documents go first, because the annotation records refer to pages that must already
        // exist.
        bus.Deliver(c, kServer, Enrol(1, 0, documents));
        bus.Deliver(c, kServer, Enrol(2, 0, annotations));
        EXPECT_EQ(2, c.sink.Count(DSCMD_NEWDOC));
        // Two pages on the first board and one on the last.
        EXPECT_EQ(3, c.sink.Count(DSCMD_NEWPAGE));
        EXPECT_EQ(0, c.sink.Count(DSCMD_NEWANT));  // they come with the page's picture
        CDSDocManager& manager = *c.component->GetDs()->GetDocManager();
        ASSERT_NE(nullptr, manager.GetCurrentDoc());
        EXPECT_EQ(last, manager.GetCurrentDoc()->GetID());
        // The annotations are held by the page although no event announced them, and those of the
        // ciphered pass have been deciphered.
        EXPECT_EQ(3u, PageOf(c, board, 1)->GetCompostorCount()) << encrypt;

        CDSCmdSync sync;
        sync.Init(true);
        a.Send(sync);
        CDSCmdRotatePage rotate;
        // Targets the document the joiner already shows, so only the rotation is being tested.
        rotate.Init(static_cast<int>(last), 1, 640, 480, 90);
        a.Send(rotate);
        bus.Pump();
        ASSERT_NE(nullptr, c.sink.Last(DSCMD_ROTATEPAGE));
        EXPECT_EQ(90, c.sink.Last(DSCMD_ROTATEPAGE)->angle);

        size_t retrievals = c.session.retrieved.size();
        bus.Deliver(c, kA, Sync(1, board, 2, 0, 0, 2, 1));
        ASSERT_NE(nullptr, c.sink.Last(DSCMD_SWITCHPAGE));
        EXPECT_EQ(2u, c.sink.Last(DSCMD_SWITCHPAGE)->pageId);
        EXPECT_EQ(board, c.sink.Last(DSCMD_SWITCHDOC)->docId);
        // Document and page change together here, yet only one picture is fetched: the one for the
        // page finally shown.
        EXPECT_EQ(retrievals + 1, c.session.retrieved.size());
        // An attendee cannot lead the audience.
        bus.Deliver(c, kB, Sync(1, last, 1, 0, 0, 2, 1));
        // The same kind of PDU that just moved the joiner has no effect when it comes from `b`,
        // which has no role.
        EXPECT_EQ(board, manager.GetCurrentDoc()->GetID());
        // Switched off again so that the ciphered pass starts as the plain one did.
        sync.Init(false);
        a.Send(sync);
    }
}

TEST_F(CDsReceive, PptAnnotationsTravelAsNdf) {
    // The document is given to all three participants by hand under one fixed id, so its id does
    // not come from a file handle. Type 6 is what sends its annotations as PDU 44.
    const unsigned ppt = 500;
    dsbus::Participant& c = bus.Join(kC, 0);
    bus.Enrol(c);
    for (dsbus::Participant* who : {&a, &b, &c}) {
        bus.Deliver(*who, kA, Document(1, kA, ppt, 0, 1, 6, "slides.ppt"));
        bus.Deliver(*who, kA, Page(1, kA, 1, 1, ppt, 640, 480, PageRecord(1, 1, 640, 480, 7)));
    }
    size_t before = a.session.sent.size();
    bvkconf::CBrenAntLine drawn;
    bvkconf::__tagPoint points[2] = {{3, 4}, {30, 40}};
    drawn.SetPoints(points, 2);
    unsigned lineId = Draw(ppt, 1, drawn);
    bvkconf::CBrenAntPointer pointed;
    unsigned pointerId = Draw(ppt, 1, pointed);
    ASSERT_EQ(before + 2, a.session.sent.size());
    for (size_t i = before; i < a.session.sent.size(); ++i) {
        EXPECT_EQ(44, a.session.sent[i][1]);  // never as PDU 24
        // The length field leaves out the header and itself: a PDU of 111 bytes would have 100
        // there.
        EXPECT_EQ(U32(a.session.sent[i].size() - 11), a.session.sent[i].substr(7, 4));
    }
    bus.Pump();
    // Two annotations, each reported twice.
    ASSERT_EQ(4, b.sink.Count(DSCMD_NEWANT));  // live, then again with the page's picture
    auto* received = dynamic_cast<bvkconf::CBrenAntBase*>(PageOf(b, ppt, 1)->FindByID(lineId));
    ASSERT_NE(nullptr, received);
    EXPECT_EQ(kA, received->GetUserID());
    EXPECT_EQ(annotationwire::Dump(
                  dynamic_cast<bvkconf::CBrenAntBase*>(PageOf(a, ppt, 1)->FindByID(lineId))),
              annotationwire::Dump(received));

    CDSCmdRemoveAnt remove;
    remove.Init(ppt, 1, pointerId);
    a.Send(remove);
    const Bytes& removal = a.session.sent.back();
    EXPECT_EQ(44, removal[1]);
    // The last byte of a removal tells points from other annotations, and the one removed here is
    // a pointer.
    EXPECT_EQ(1, removal.back());  // is-point
    bus.Pump();
    EXPECT_EQ(1u, PageOf(b, ppt, 1)->GetCompostorCount());
    EXPECT_NE(nullptr, PageOf(b, ppt, 1)->FindByID(lineId));

    // Every annotation of a page at once; a record that is not an embed ends the records.
    size_t held = PageOf(c, ppt, 1)->GetCompostorCount();
    bus.Deliver(c, kA, PageSnapshot(ppt, {kA, kA, kA}));
    // `c` held its annotations before the snapshot, and the three from it are added to them
    // without replacing any.
    EXPECT_EQ(held + 3, PageOf(c, ppt, 1)->GetCompostorCount());
    bus.Deliver(b, kA, PageSnapshot(ppt, {kA, kA, kA}, 1));
    // Record 1 is the broken one, so record 0 is kept and record 2 is never reached, although it
    // is intact. Together with the line that was still there this makes two.
    EXPECT_EQ(2u, PageOf(b, ppt, 1)->GetCompostorCount());  // the line and the first record
}

// A page's snapshot holds what everyone drew on it. A late joiner takes it whole from the
// presenter, a host or the conference server, and from anyone else only the sender's own.
TEST_F(CDsReceive, APageSnapshotOfThreeAuthorsReachesALateJoinerWholeFromWhoSpeaksForAll) {
    // Each case differs only in who sends the snapshot. kC is one of the authors without having
    // joined, so an author need not be present for the annotation to be kept.
    const unsigned ppt = 510;
    bus.Join(kHost, CBrenRosterInfo::ROLE_HOST);  // in the roster
    const std::vector<unsigned> authors = {kA, kB, kC};
    struct {
        const char* who;
        unsigned from;
        std::vector<unsigned> kept;
    } cases[] = {
        {"the presenter", kA, authors},
        {"a host", kHost, authors},
        {"the conference server", kServer, authors},
        {"an attendee", kB, {kB}},
    };
    // Raised before each join, so the first joiner is 0x60000. A new joiner for each case starts
    // with an empty page, and the page's count is then exactly what the snapshot brought.
    unsigned late = 0x50000;
    for (auto& c : cases) {
        dsbus::Participant& joiner = bus.Join(late += 0x10000, 0);
        bus.Enrol(joiner);
        bus.Deliver(joiner, kA, Document(1, kA, ppt, 0, 1, 6, "slides.ppt"));
        bus.Deliver(joiner, kA, Page(1, kA, 1, 1, ppt, 640, 480, PageRecord(1, 1, 640, 480, 7)));
        // Taken after the document and page have arrived, so that only events caused by the
        // snapshot are counted.
        const int before = joiner.sink.Count(DSCMD_NEWANT);
        LogCapture log;
        bus.Deliver(joiner, c.from, PageSnapshot(ppt, authors));
        CDSPage* page = PageOf(joiner, ppt, 1);
        ASSERT_NE(nullptr, page) << c.who;
        EXPECT_EQ(c.kept.size(), page->GetCompostorCount()) << c.who;
        EXPECT_EQ(static_cast<int>(c.kept.size()), joiner.sink.Count(DSCMD_NEWANT) - before)
            << c.who;
        for (size_t i = 0; i < authors.size(); ++i) {
            // The same formula as in PageSnapshot: kB at index 1 gives 0x20081.
            const unsigned id = authors[i] | static_cast<unsigned>(0x80 + i);
            auto* held = dynamic_cast<bvkconf::CBrenAntBase*>(page->FindByID(id));
            const bool kept = std::find(c.kept.begin(), c.kept.end(), authors[i]) != c.kept.end();
            EXPECT_EQ(kept, held != nullptr) << c.who << ": author " << std::hex << authors[i];
            if (held) {
                EXPECT_EQ(authors[i], held->GetUserID()) << c.who;
            }
        }
        // The message is expected only when something was left out. For the attendee one of three
        // is kept, so it must appear; for the other senders it must not.
        EXPECT_EQ(c.kept.size() != authors.size(), log.InfoHas("sent by")) << c.who;
    }
}

TEST_F(CDsReceive, CipheredBodiesLargerThanTheBufferAreDropped) {
    unsigned doc = NewDoc(5, "board");
    NewPage(doc, 1, 5);
    bus.Pump();
    // Set after the document and page have arrived, so that only the annotation is treated as
    // ciphered.
    bus.encrypt = 1;
    // The declared length matches the bytes that follow, so the PDU is complete and its size
    // alone, 16 bytes over the buffer, causes the drop.
    Bytes pdu = Annotation(1, 1, doc, kA | 0x21, kA, 161, CDSDocManager::kCryptBufSize + 16) +
                Bytes(CDSDocManager::kCryptBufSize + 16, '\x11');
    LogCapture log;
    bus.Deliver(b, kA, pdu);
    EXPECT_TRUE(log.ErrorHas("DecryptData Error"));
    EXPECT_EQ(0u, PageOf(b, doc, 1)->GetCompostorCount());
    // The same in an enrolment record: dropped, and the records after it still read.
    Bytes records = Annotation(1, 1, doc, kA | 0x22, kA, 161, 0x7FFFFFFF);
    bus.Deliver(b, kServer, Enrol(2, 0, records));
    // This record declares 0x7FFFFFFF bytes and brings none, so the length must be rejected before
    // it is used to read or decipher anything.
    EXPECT_EQ(0u, PageOf(b, doc, 1)->GetCompostorCount());
}

// The cases build on each other: each starts with the documents and the current document the
// previous one left, so their order cannot be changed freely. The checks after the loop rely on 7,
// 9, 10 and 11 being present.
TEST_F(CDsReceive, ReceivedDocumentsFollowTheirRules) {
    bus.Join(kHost, CBrenRosterInfo::ROLE_HOST);  // in the roster
    CDSDocManager& manager = *b.component->GetDs()->GetDocManager();
    struct Case {
        unsigned from;
        Bytes pdu;
        // How many more there are after this PDU, not a running total.
        int newDocs;       // CDSCmdNewDoc handed up
        unsigned current;  // the current document afterwards
        const char* log;   // a warning it logs, if any
    } cases[] = {
        {kA, Document(1, kA, 7, 0, 1, 3, "first"), 1, 7, nullptr},
        {kA, Document(1, kA, 7, 0, 1, 3, "again"), 0, 7, "DocM_New find doc. docID=7"},
        {kA, Document(1, kA, 8, 0, 1, 3, "Report.EMF"), 0, 7, "not support emf"},
        {kA, Document(1, kA, 9, 0, 1, 3, "Notes.Emf"), 1, 7, nullptr},  // an attendee's: stays
        {kHost, Document(1, kHost, 10, 0, 1, 3, "hosted"), 1, 10, nullptr},
        {kA, Document(1, kA, 11, 0, 0, 10, "Virtual"), 0, 10, nullptr},
        {kA, Document(2, kA, 9, 0, 0, 3, "odd"), 0, 10, "unexpected pdu. docID=9"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        int before = b.sink.Count(DSCMD_NEWDOC);
        bus.Deliver(b, c.from, c.pdu);
        EXPECT_EQ(c.newDocs, b.sink.Count(DSCMD_NEWDOC) - before) << c.pdu.substr(34);
        // The very first case already creates a document, so a current one must exist after every
        // case.
        ASSERT_NE(nullptr, manager.GetCurrentDoc());
        EXPECT_EQ(c.current, manager.GetCurrentDoc()->GetID()) << c.pdu.substr(34);
        if (c.log) {
            EXPECT_TRUE(log.InfoHas(c.log)) << c.log;
        }
    }
    ASSERT_NE(nullptr, manager.GetVirtualDoc());
    // The virtual document is kept apart: it was not handed up as a new document and did not
    // become the current one.
    EXPECT_EQ(11u, manager.GetVirtualDoc()->GetID());
    // A page that supports neither device is discarded; the others are added.
    bus.Deliver(b, kA, Page(1, kA, 1, 1, 7, 64, 48, PageRecord(1, 1, 64, 48, 4)));
    EXPECT_EQ(nullptr, PageOf(b, 7, 1));
    // The same page as just before, with 1 instead of 4 in the record's last field, so the earlier
    // refusal came from that field and left nothing behind that blocks this one.
    bus.Deliver(b, kA, Page(1, kA, 1, 1, 7, 64, 48, PageRecord(1, 1, 64, 48, 1)));
    EXPECT_NE(nullptr, PageOf(b, 7, 1));
    // An attendee's close removes a document that is not current and moves nothing.
    bus.Deliver(b, kB, Document(3, kB, 9, 7));
    EXPECT_EQ(nullptr, manager.FindDoc(9));
    // The attendee's close also names document 7 as the next one, but 9 was not current, so that
    // part has no effect.
    EXPECT_EQ(10u, manager.GetCurrentDoc()->GetID());
    // The host's close of the current one moves to the one it names.
    bus.Deliver(b, kHost, Document(3, kHost, 10, 7));
    // Document 10 was current, so here the named document 7 is used.
    EXPECT_EQ(7u, manager.GetCurrentDoc()->GetID());
    LogCapture log;
    bus.Deliver(b, kA, Sync(3, 7, 1, 0, 0, 0, 0));
    EXPECT_TRUE(log.InfoHas("SYNC_Request Not Implememted."));
    // An update naming a page the document lacks shows page 1 but names the page sent.
    bus.Deliver(b, kA, Sync(4, 7, 9, 0, 0, 0, 0));
    ASSERT_NE(nullptr, b.sink.Last(DSCMD_SWITCHPAGE));
    // The event repeats the 9 from the PDU, although document 7 has only page 1 to show. Code that
    // reads the event cannot assume that the page exists.
    EXPECT_EQ(9u, b.sink.Last(DSCMD_SWITCHPAGE)->pageId);
}

}  // namespace
