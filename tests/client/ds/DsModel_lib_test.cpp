// The library's exported command and annotation classes as the client program uses them: a
// sink called on the library's thread copies what a command carries, hands the copies to the
// GUI thread through a queued signal, and the GUI paints them.
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <vector>

#include "client/support/OnOtherThread.h"
#include "client/support/Screenshot.h"
#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/h/RtString.h"

using namespace bvkconf;

namespace {
// Sends three annotations from another thread into a sink and checks the picture painted from what
// the GUI thread received. Each one is turned into bytes, decoded again, wrapped in a command and
// passed to the sink, which clones it and emits the clone over a queued connection to the page.
// From then on the page owns the clone and releases it on removal or destruction. Colours travel
// with red in the lowest byte, so 0x000000FF is red and 0x00FF0000 blue.
QColor ColorOf(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Lives on the GUI thread; OnCommend comes on the library's thread and keeps only copies.
class AnnotationSink : public QObject, public IDsSink {
    Q_OBJECT
public:
    void OnCommend(void* aCommand) override {
        auto* command = static_cast<CDSCmdBase*>(aCommand);
        // The command arrives as an untyped pointer, so its type field decides the downcast; types
        // other than these two are ignored.
        if (command->GetCmdType() == DSCMD_NEWANT) {
            auto* source =
                static_cast<CBrenAntBase*>(static_cast<CDSCmdNewAnt*>(command)->m_pAnnotation);
            // The sender releases its annotation right after the call, perhaps before the GUI
            // thread has run, so the pointer itself cannot be passed on. The clone starts as a new
            // object of the same type; if none can be created, the command is dropped.
            CBrenAntBase* copy = CAnnotationMgr::CreateAnnotation(source->GetAtnType());
            if (!copy) return;
            source->CloneObject(copy);
            emit annotationArrived(static_cast<quint32>(command->GetDocType()), copy);
        } else if (command->GetCmdType() == DSCMD_REMOVEANT) {
            emit annotationRemoved(static_cast<CDSCmdRemoveAnt*>(command)->m_dwAntID);
        }
    }

signals:
    // The namespace is spelled out because moc records the parameter type as written, and a queued
    // connection looks it up under the registered name.
    void annotationArrived(quint32 docType, bvkconf::CBrenAntBase* copy);
    void annotationRemoved(quint32 id);
};

// The GUI's page: owns the copies it was given.
class PageModel : public QObject {
    Q_OBJECT
public:
    ~PageModel() override {
        for (CBrenAntBase* annotation : annotations) annotation->ReleaseObject();
    }
    // Kept in order of arrival, which is also the painting order, so later marks cover earlier
    // ones.
    std::vector<CBrenAntBase*> annotations;
    int lastDocType = 0;

public slots:
    void add(quint32 docType, bvkconf::CBrenAntBase* copy) {
        lastDocType = static_cast<int>(docType);
        annotations.push_back(copy);
    }
    void remove(quint32 id) {
        for (auto it = annotations.begin(); it != annotations.end(); ++it) {
            if ((*it)->GetAtnObjectID() == id) {
                (*it)->ReleaseObject();
                // Erasing invalidates the iterator, so the search has to end here. An unknown id
                // runs through the loop and changes nothing.
                annotations.erase(it);
                return;
            }
        }
    }
};

QImage Paint(const std::vector<CBrenAntBase*>& annotations) {
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (CBrenAntBase* annotation : annotations) {
        if (auto* line = dynamic_cast<CBrenAntLine*>(annotation)) {
            painter.setPen(QPen(ColorOf(line->GetLineColor()), line->GetLineWidth()));
            __tagPoint* p = line->GetPoints();
            painter.drawLine(p[0].x, p[0].y, p[1].x, p[1].y);
        } else if (auto* rect = dynamic_cast<CBrenAntRect*>(annotation)) {
            painter.setPen(QPen(ColorOf(rect->GetLineColor()), rect->GetLineWidth()));
            __tagPoint* p = rect->GetPoints();
            painter.drawRect(QRect(QPoint(p[0].x, p[0].y), QPoint(p[1].x, p[1].y)));
        } else if (auto* text = dynamic_cast<CBrenAntText*>(annotation)) {
            painter.setPen(ColorOf(text->GetColor()));
            QFont font = painter.font();
            font.setPixelSize(18);
            painter.setFont(font);
            // The y coordinate is the text's baseline, not its top, and the length is given in
            // 16-bit units.
            painter.drawText(text->GetPoint().x, text->GetPoint().y,
                             QString::fromUtf16(reinterpret_cast<const char16_t*>(text->GetText()),
                                                text->GetTextlen()));
        }
    }
    return image;
}

// What a peer sends: the annotation's byte string, decoded on the library's side.
CBrenAntBase* Received(CBrenAntBase* sent) {
    CRtString wire;
    CAtnPackager::AntBaseSerializeToData(wire, sent);
    // The decoded annotation is a new object that the caller has to release.
    return CAnnotationMgr::CreateAnnotaionFromPduBuf(reinterpret_cast<unsigned char*>(&wire[0]),
                                                     static_cast<unsigned>(wire.size()));
}
}  // namespace

class DsModelLibTest : public QObject {
    Q_OBJECT
private slots:
    void copiesCrossToTheGuiThreadAndPaint() {
        // A queued call stores its arguments until the receiver's thread runs, which needs the
        // pointer type registered before the first emit.
        qRegisterMetaType<bvkconf::CBrenAntBase*>("bvkconf::CBrenAntBase*");
        AnnotationSink sink;
        PageModel page;
        connect(&sink, &AnnotationSink::annotationArrived, &page, &PageModel::add,
                Qt::QueuedConnection);
        connect(&sink, &AnnotationSink::annotationRemoved, &page, &PageModel::remove,
                Qt::QueuedConnection);

        CBrenAntLine line;
        __tagPoint ends[2] = {{10, 20}, {200, 20}};
        line.SetPoints(ends, 2);
        line.SetLineWidth(5);
        line.SetLineColor(0x000000FF);  // red
        line.NewAtnObjectID(0x01100100);
        CBrenAntRect rect;
        __tagPoint corners[2] = {{20, 40}, {100, 100}};
        rect.SetPoints(corners, 2);
        rect.SetLineWidth(3);
        rect.SetLineColor(0x00FF0000);  // blue
        rect.NewAtnObjectID(0x01100100);
        const std::u16string words = u"共享 ok";
        CBrenAntText text;
        // The pointer is to bytes but the length counts UTF-16 units, 5 here: two Chinese
        // characters, a space and two letters.
        text.SetText(reinterpret_cast<const unsigned char*>(words.data()),
                     static_cast<int>(words.size()));
        text.SetTextlen(static_cast<int>(words.size()));
        text.SetPoint(__tagPoint{120, 80});
        text.SetColor(0x00008000);
        text.NewAtnObjectID(0x01100100);

        // The id survives the byte string and the clone, so the original's id finds the page's
        // copy later.
        unsigned removedId = line.GetAtnObjectID();
        OnOtherThread([&] {
            for (CBrenAntBase* sent :
                 {static_cast<CBrenAntBase*>(&line), static_cast<CBrenAntBase*>(&rect),
                  static_cast<CBrenAntBase*>(&text)}) {
                CBrenAntBase* received = Received(sent);
                CDSCmdNewAnt command;
                command.SetDocType(5);
                command.Init(40, 1, received);
                sink.OnCommend(&command);
                received->ReleaseObject();  // the command only borrowed it
            }
        });
        // The wait runs the event loop, and that is where the queued slots get called; a plain
        // comparison would still see an empty page.
        QTRY_COMPARE_WITH_TIMEOUT(page.annotations.size(), size_t{3}, 10000);
        QCOMPARE(page.lastDocType, 5);
        // Queued calls are delivered in the order they were emitted, so index 2 is the text, sent
        // last.
        auto* copiedText = dynamic_cast<CBrenAntText*>(page.annotations[2]);
        QVERIFY(copiedText);
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(copiedText->GetText()),
                                    copiedText->GetTextlen()),
                 QString::fromUtf16(words.data(), static_cast<int>(words.size())));

        QImage picture = Paint(page.annotations);
        QVERIFY(picture.save(ScreenshotPath("ds_model_annotations")));
        // The line runs along y = 20 from x = 10 to 200, so (100, 20) is on it. (20, 70) is on the
        // rectangle's left edge, between 40 and 100. (150, 100) is right of the rectangle and well
        // below the text's baseline at 80.
        QCOMPARE(QColor(picture.pixel(100, 20)), QColor(255, 0, 0));
        QCOMPARE(QColor(picture.pixel(20, 70)), QColor(0, 0, 255));
        QCOMPARE(QColor(picture.pixel(150, 100)), QColor(Qt::white));

        OnOtherThread([&] {
            CDSCmdRemoveAnt command;
            command.Init(40, 1, removedId);
            sink.OnCommend(&command);
        });
        QTRY_COMPARE_WITH_TIMEOUT(page.annotations.size(), size_t{2}, 10000);
        QCOMPARE(QColor(Paint(page.annotations).pixel(100, 20)), QColor(Qt::white));
    }
};

QTEST_MAIN(DsModelLibTest)
#include "DsModel_lib_test.moc"
