// The document-sharing sink: commands from the library's thread become queued signals that
// carry the receiver's own copies, and the view's requests become commands, sent without the
// list lock held.
#include "client/mainwindow/CDsImpl.h"

#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <cstring>

#include "client/fakesdk/FakeDs.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/support/OnOtherThread.h"
#include "client/support/QtMessageLog.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"

using namespace bvkconf;

namespace {
// A command of a kind no class has.
class UnknownCommand : public CDSCmdBase {
public:
    // Passes the kind straight to the base, so a test can send a number without building a real
    // command.
    explicit UnknownCommand(int kind) : CDSCmdBase(kind) {}
};

// Receives the sink's signals in the GUI thread and frees what they carry.
class Receiver : public QObject {
    Q_OBJECT
public:
    // The receiver owns what the signals carry, so each list is freed here in the way its items
    // were allocated. A name is an array and needs delete[].
    ~Receiver() override {
        for (auto& doc : docs) delete[] doc.second;
        qDeleteAll(pages);
        for (CAnt_Action* action : actions) {
            // nValue holds a pointer only for an added annotation. For a removal by user it is the
            // user's number, and deleting that would crash.
            if (action->nActionType == ANT_ACTION_ADD)
                delete reinterpret_cast<CBrenAntBase*>(static_cast<uintptr_t>(action->nValue));
            delete action;
        }
        for (BrenImageInfo* image : images) {
            // The pixels are a separate array and must go before the struct that points to them.
            delete[] image->pData;
            delete image;
        }
    }
    QList<QPair<int, const unsigned char*>> docs;  // type, name
    QList<BrenPageInfo*> pages;
    QList<CAnt_Action*> actions;
    QList<BrenImageInfo*> images;
    QList<int> types;

    // Takes every record the sink hands on, as the view does.
    void Attach(CDsImpl& sink) {
        // The default connection type compares threads at each emit: a signal from another thread
        // is queued and reaches these slots only when this thread's event loop runs.
        connect(&sink, &CDsImpl::sgl_OnNewDoc, this, &Receiver::onNewDoc);
        connect(&sink, &CDsImpl::sgl_OnDocNewPage, this, &Receiver::onPage);
        connect(&sink, &CDsImpl::sgl_OnCommendAnnotationAction, this, &Receiver::onAction);
        connect(&sink, &CDsImpl::sgl_OnDocPageData, this, &Receiver::onPageData);
    }

public slots:
    bool onNewDoc(int type, int, const unsigned char* name, int, int) {
        docs.append({type, name});
        return true;
    }
    bool onPage(int type, BrenPageInfo* page) {
        types.append(type);
        pages.append(page);
        return true;
    }
    bool onAction(int, BrenPageInfo* page, CAnt_Action* action) {
        pages.append(page);
        actions.append(action);
        return true;
    }
    bool onPageData(int, BrenPageInfo* page, BrenImageInfo* image) {
        pages.append(page);
        images.append(image);
        return true;
    }
};

// Opens a document as the library would, from a thread other than the GUI's. On return the sink
// has its record, but the signal is still queued until an event loop runs. The command lives on
// this stack, so nothing may keep a pointer to it.
void NewDoc(CDsImpl& sink, unsigned id, const char* title, int type = 3) {
    CDSCmdNewDoc cmd;
    cmd.Init(id, title, 2);
    cmd.SetDocType(type);
    OnOtherThread([&] { sink.OnCommend(&cmd); });
}
}  // namespace

class CDsImplTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The fake is registered by address, and the assignment after it resets the object in
        // place, so the registration stays good. The reset also drops the send hook of an earlier
        // test, which refers to that test's destroyed sink.
        FakeSdk::SetDs(&m_ds);
        m_ds = FakeDs();
    }
    void cleanup() { FakeSdk::SetDs(nullptr); }

    void CommandsBecomeQueuedSignalsWithOwnedCopies() {
        CDsImpl sink;
        Receiver receiver;
        receiver.Attach(sink);

        // Written on the other thread and read on this one, hence atomic.
        std::atomic<bool> emittedBeforeDelivery{false};
        OnOtherThread([&] {
            char title[] = "Plan 计划";
            CDSCmdNewDoc doc;
            doc.Init(7, title, 3);
            doc.SetDocType(11);  // unknown types reach the view as 0
            sink.OnCommend(&doc);
            // Spoils the title but leaves its final NUL, so a sink that kept the pointer would
            // deliver a string of x.
            std::memset(title, 'x', sizeof title - 1);  // the library reuses its memory

            CDSCmdNewPage page;
            page.Init(7, 1, 1000, 500);
            page.SetDocType(5);
            sink.OnCommend(&page);

            CBrenAntLine line;
            line.SetAtnType(ANT_TYPE_LINE);
            line.SetAtnObjectID(0x1002C);
            line.SetLineColor(0x0000FF);
            line.AddPoint({10, 20});
            line.AddPoint({30, 40});
            CDSCmdNewAnt ant;
            ant.Init(7, 1, &line);
            sink.OnCommend(&ant);

            unsigned char bytes[] = {1, 2, 3, 4};
            CDSCmdPageData data;
            data.Init(7, 1, sizeof bytes, bytes, 1000, 500);
            data.SetPictureType(5);
            sink.OnCommend(&data);
            // As with the title: the image delivered later must still begin with 1.
            bytes[0] = 99;
            // The GUI thread is waiting for this function to end and runs no event loop, so a
            // document already in the list would mean that a slot was called directly on this
            // thread.
            emittedBeforeDelivery = receiver.docs.isEmpty();
        });  // the library's objects are gone here

        QVERIFY(emittedBeforeDelivery);
        // Queued signals reach one receiver in the order they were sent. The image was sent last,
        // so once it is here the document, the page and the annotation are here too.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.images.size(), 1, 10000);
        QCOMPARE(receiver.docs.size(), 1);
        QCOMPARE(receiver.docs[0].first, 0);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(receiver.docs[0].second)),
                 QString("Plan 计划"));
        // The page brings its own type: it stays 5 although its document came in as 0.
        QCOMPARE(receiver.types.value(0), 5);
        QCOMPARE(receiver.pages[0]->nWidth, 1000);
        QCOMPARE(receiver.pages[0]->nHeight, 500);
        QCOMPARE(receiver.actions.size(), 1);
        QCOMPARE(receiver.actions[0]->nActionType, int(ANT_ACTION_ADD));
        // The annotation travels as an integer in nValue. It must be turned back into the base
        // pointer it was stored as before it is cast down to a line.
        auto* copy =
            reinterpret_cast<CBrenAntBase*>(static_cast<uintptr_t>(receiver.actions[0]->nValue));
        auto* copiedLine = dynamic_cast<CBrenAntLine*>(copy);
        QVERIFY(copiedLine);
        QCOMPARE(copiedLine->GetAtnObjectID(), 0x1002Cu);
        QCOMPARE(copiedLine->GetPointCount(), 2);
        QCOMPARE(copiedLine->GetPoints()[1].y, 40);
        QCOMPARE(copiedLine->GetLineColor(), 0x0000FFu);
        QCOMPARE(receiver.images[0]->nLength, 4);
        QCOMPARE(receiver.images[0]->pData[0], (unsigned char)1);
        QCOMPARE(receiver.images[0]->nFormat, 5);
        // The sink keeps its own records beside the ones it handed on.
        QVERIFY(sink.FindDocById(7));
        QVERIFY(sink.FindPageById(7, 1));
        // Frees the sink's records only. What the receiver got is separate and is freed by its
        // destructor, so neither side deletes the other's memory.
        sink.Cleanup();
        QCOMPARE(sink.DocCount(), 0);
        QCOMPARE(sink.PageCount(), 0);
    }

    // Types 1 to 10 pass through unchanged and others become 0. The rows take both ends of the
    // range and the first value outside each.
    void RecordsFollowTheirRules_data() {
        QTest::addColumn<int>("docType");
        QTest::addColumn<int>("expectedType");
        QTest::newRow("whiteboard") << 5 << 5;
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("last") << 10 << 10;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("eleven") << 11 << 0;
    }
    void RecordsFollowTheirRules() {
        QFETCH(int, docType);
        QFETCH(int, expectedType);
        CDsImpl sink;
        Receiver receiver;
        receiver.Attach(sink);
        NewDoc(sink, 3, "", docType);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.docs.size(), 1, 10000);
        QCOMPARE(receiver.docs[0].first, expectedType);
        QCOMPARE(receiver.docs[0].second[0], (unsigned char)0);  // the empty name is its NUL
    }

    void UnknownAndIgnoredKindsEmitNothing() {
        CDsImpl sink;
        QSignalSpy anything(&sink, &CDsImpl::sgl_OnNewDoc);
        QtMessageLog log;
        UnknownCommand eighteen(18), zero(0), five(5);
        OnOtherThread([&] {
            sink.OnCommend(&eighteen);
            sink.OnCommend(&zero);
            sink.OnCommend(&five);
            sink.OnCommend(nullptr);
        });
        // Kind 18 is reported, while 0, 5 and a null command are passed over in silence, so the
        // count below is 1 and not more.
        QVERIFY(log.Contains("int CConfDs::OnCommend unknow command type= 18"));
        QCOMPARE(log.Count("unknow command type="), 1);
        QCOMPARE(anything.count(), 0);
    }

    void AnnotationOfUnknownTypeIsCopiedAsNull() {
        CBrenAntLine line;
        // The object is a line, but the copy is chosen by the type number, and no class goes with
        // 171.
        line.SetAtnType(171);
        QCOMPARE(CDsImpl::CopyAtn(&line), static_cast<CBrenAntBase*>(nullptr));
        QCOMPARE(CDsImpl::CopyAtn(nullptr), static_cast<CBrenAntBase*>(nullptr));
    }

    void SwitchingAPageSendsTheDocumentFirst() {
        CDsImpl sink;
        sink.slot_OnSwitchPage(3, 7, 2);
        sink.slot_OnSwitchPageStep(3, 7, 2, -1);
        // Switching a page sends two commands, the document and then the page; switching a step
        // sends one.
        QCOMPARE(int(m_ds.m_sent.size()), 3);
        QCOMPARE(m_ds.m_sent[0].kind, int(DSCMD_SWITCHDOC));
        QCOMPARE(m_ds.m_sent[0].docId, 7u);
        QCOMPARE(m_ds.m_sent[1].kind, int(DSCMD_SWITCHPAGE));
        QCOMPARE(m_ds.m_sent[1].pageId, 2u);
        QCOMPARE(m_ds.m_sent[2].kind, int(DSCMD_SWITCHPAGESTEP));
        // Widened without its sign, -1 would arrive as 4294967295 where long has 64 bits.
        QCOMPARE(m_ds.m_sent[2].stepId, -1L);  // sign-extended
    }

    void ClosingChoosesTheNextDocument() {
        CDsImpl sink;
        Receiver receiver;
        receiver.Attach(sink);
        // With no document open there is nothing to close, and the library must not hear of it.
        sink.slot_OnCloseDoc(3, 1, -1);  // not open: nothing sent
        QCOMPARE(int(m_ds.m_sent.size()), 0);
        NewDoc(sink, 1, "a");
        NewDoc(sink, 2, "b");
        NewDoc(sink, 3, "c");
        sink.slot_OnCloseDoc(3, 3, -1);  // the last: the one before it
        sink.slot_OnCloseDoc(3, 1, -1);  // the first: the one after it
        sink.slot_OnCloseDoc(3, 2, -1);  // the only one: -1
        QCOMPARE(int(m_ds.m_sent.size()), 3);
        // The list shrinks with each close. From 1, 2, 3 closing 3 leads to 2; from 1, 2 closing 1
        // leads to 2 again; closing 2 leaves nothing, and -1 shows as 0xFFFFFFFF in the unsigned
        // field.
        QCOMPARE(m_ds.m_sent[0].nextDocId, 2u);
        QCOMPARE(m_ds.m_sent[1].nextDocId, 2u);
        QCOMPARE(m_ds.m_sent[2].nextDocId, 0xFFFFFFFFu);
        // The fake sends no close command back here, so the records went with the request itself.
        QCOMPARE(sink.DocCount(), 0);
        // Lets the queued signals arrive. A receiver destroyed before that would never get the
        // names, and nobody would free them.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.docs.size(), 3, 10000);
    }

    // The library handles a command synchronously and may call the sink back meanwhile, on
    // its own thread; the list lock held across the send would deadlock both.
    void TheListLockIsNotHeldAcrossASend() {
        CDsImpl sink;
        Receiver receiver;
        receiver.Attach(sink);
        NewDoc(sink, 1, "a");
        NewDoc(sink, 2, "b");
        // Runs during each send and calls back into the sink, first on the document list and then
        // on the page list. From the second send on, document 1 is already gone, and closing it
        // again must change nothing.
        m_ds.m_duringSend = [&sink] {
            CDSCmdCloseDoc closed;
            closed.Init(1, 2);
            sink.OnCommend(&closed);  // takes the list lock
            CDSCmdNewPage page;
            page.Init(2, 1, 100, 100);
            sink.OnCommend(&page);
        };
        sink.slot_OnCloseDoc(3, 1, -1);
        sink.slot_OnSwitchPage(3, 2, 1);
        QVERIFY(m_ds.m_allSendsFinished);
        // One command for the close and two for the page switch.
        QCOMPARE(int(m_ds.m_sent.size()), 3);
        QCOMPARE(sink.DocCount(), 1);
        // The page was announced three times, and each announcement is signalled, even though the
        // page is known after the first.
        QVERIFY(sink.FindPageById(2, 1));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.pages.size(), 3, 10000);  // one per send
    }

    void RemovingAUsersAnnotationsCarriesTheUser() {
        CDsImpl sink;
        Receiver receiver;
        receiver.Attach(sink);
        CDSCmdRemoveMyAnt cmd;
        // Document 4 was never opened in this sink; the signal goes out all the same, since it
        // depends on the command and not on the records.
        cmd.Init(4, 2, 0x30000);
        OnOtherThread([&] { sink.OnCommend(&cmd); });
        QTRY_COMPARE_WITH_TIMEOUT(receiver.actions.size(), 1, 10000);
        QCOMPARE(receiver.actions[0]->nActionType, int(ANT_ACTION_REMOVE_USER));
        // A plain number here, not a pointer, which is why the receiver looks at the action type
        // before it deletes.
        QCOMPARE(receiver.actions[0]->nValue, uint64_t(0x30000));
        QCOMPARE(receiver.pages[0]->nPageID, 2);
    }

private:
    // Shared by the tests and reset before each; it outlives the sinks, which are local to the
    // test functions.
    FakeDs m_ds;
};

QTEST_MAIN(CDsImplTest)
#include "CDsImpl_test.moc"
