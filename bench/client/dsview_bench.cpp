// What the document panel costs on screen, offscreen: one repaint of a 1920 x 1080 page
// carrying 1,000 annotations, and a page switch from the library's page picture to the new
// picture painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <cstring>

#include "client/ds/CMyDocViewLabel.h"
#include "client/mainwindow/Frm_Ds.h"
#include "conference/Annotation/BrenAnnotation.h"

using namespace bvkconf;

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QByteArray Jpeg(QColor paper) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    // At 1080 rows a bar every 40 gives 27 bars, each 12 high and reaching from x 100 to 1599.
    // They give the JPEG edges to encode, where a plain sheet would be almost free to decode.
    for (int y = 0; y < kHeight; y += 40) painter.fillRect(100, y, 1500, 12, QColor(60, 60, 60));
    // Ending the painter here finishes all drawing on the image before it is read for encoding.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A mix as a lively page carries it: free-hand strokes of 32 points, lines, rectangles and
// texts, with ids of their own.
QList<CBrenAntBase*> Annotations(int count) {
    QList<CBrenAntBase*> list;
    for (int i = 0; i < count; ++i) {
        // The multipliers spread the shapes and the remainders keep them on the page: i = 50 gives
        // x = 1850 % 1720 = 130 and y = 2650 % 980 = 690. The margins of 200 and 100 leave room
        // for the widest stroke (155) and the tallest rectangle (80).
        const int x = (i * 37) % (kWidth - 200), y = (i * 53) % (kHeight - 100);
        CBrenAntBase* annotation;
        // Out of every ten, seven are strokes and one each is a line, a rectangle and a text, so
        // 1,000 annotations hold 700 strokes.
        if (i % 10 < 7) {
            auto* stroke = new CBrenAntPolyline;
            stroke->SetAtnType(ANT_TYPE_POLYLINE);
            stroke->SetLineWidth(2);
            stroke->SetLineColor(0x0000FF);
            // The points step 5 to the right while y runs through offsets 0, 6, 12 and 18, which
            // makes a zigzag instead of a straight line.
            for (int p = 0; p < 32; ++p) stroke->AddPoint({x + p * 5, y + (p % 4) * 6});
            annotation = stroke;
        } else if (i % 10 == 7) {
            auto* line = new CBrenAntLine;
            line->SetAtnType(ANT_TYPE_LINE);
            line->SetLineType(2);
            line->SetLineWidth(2);
            line->AddPoint({x, y});
            line->AddPoint({x + 150, y + 60});
            annotation = line;
        } else if (i % 10 == 8) {
            auto* rect = new CBrenAntRect;
            rect->SetAtnType(ANT_TYPE_RECT);
            rect->SetLineWidth(2);
            rect->AddPoint({x, y});
            rect->AddPoint({x + 120, y + 80});
            annotation = rect;
        } else {
            auto* text = new CBrenAntText;
            text->SetAtnType(ANT_TYPE_TEXT);
            const QString words = QStringLiteral("批注 note %1").arg(i);
            // The length is given in UTF-16 units, not bytes: for i = 9 the text has 9 units in 18
            // bytes.
            text->SetText(reinterpret_cast<const unsigned char*>(words.utf16()), words.size());
            text->SetTextlen(words.size());
            text->SetPoint({x, y + 20});
            annotation = text;
        }
        // Ids start at 1, so they are unique within the list and 0 is not used.
        annotation->SetAtnObjectID(static_cast<unsigned>(i + 1));
        list.append(annotation);
    }
    return list;
}

void BM_RepaintPageWithAnnotations(benchmark::State& state) {
    QList<CBrenAntBase*> annotations = Annotations(static_cast<int>(state.range(0)));
    CMyDocViewLabel view;
    QPixmap page;
    page.loadFromData(Jpeg(QColor(250, 245, 230)));
    view.setPixmap(page);
    view.resize(kWidth, kHeight);
    view.SetScale(1.0f);
    view.SetAtn(&annotations);
    view.show();
    // Handles the events that showing the widget raised, so that they do not fall into the first
    // timed repaint.
    QApplication::processEvents();
    // repaint() paints before it returns, whereas update() would only schedule a paint and leave
    // the loop timing nothing.
    for (auto _ : state) view.repaint();
    state.SetLabel("1920x1080 page");
    // The view was given the list's address, so it is detached before the annotations are deleted;
    // the view itself lives until the function returns.
    view.SetAtn(nullptr);
    qDeleteAll(annotations);
}
BENCHMARK(BM_RepaintPageWithAnnotations)->Arg(1000)->Unit(benchmark::kMillisecond);

BrenPageInfo* Info(int doc, int page) { return new BrenPageInfo{doc, page, kWidth, kHeight}; }

// Copies the bytes into a buffer of its own, so the same encoded picture can be handed over again
// on a later turn whatever becomes of this one.
BrenImageInfo* Image(const QByteArray& bytes) {
    auto* image = new BrenImageInfo;
    image->pData = new unsigned char[bytes.size()];
    std::memcpy(image->pData, bytes.constData(), static_cast<size_t>(bytes.size()));
    image->nLength = bytes.size();
    image->nFormat = 5;
    return image;
}

// From the page picture's arrival (the view's handler, as the queued signal calls it) to the
// new picture fitted into the panel and painted.
void BM_PageSwitchToNewPicture(benchmark::State& state) {
    // Both pictures are encoded once, ahead of the loop; their paper colours differ, so each turn
    // shows something other than the last.
    const QByteArray pictures[2] = {Jpeg(QColor(250, 245, 230)), Jpeg(QColor(220, 240, 255))};
    Frm_Ds form(nullptr);
    form.resize(kWidth, kHeight);
    form.show();
    const char name[] = "bench";
    int page = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh document each turn, so that every picture is decoded and shown anew.
        auto* copy = new char[sizeof name];
        std::memcpy(copy, name, sizeof name);
        form.Cleanup();
        form.OnNewDoc(3, 1, reinterpret_cast<const unsigned char*>(copy), 0, 1);
        // Both pages are announced while the clock is paused, which leaves only the picture's
        // arrival and its painting to be timed.
        form.OnDocNewPage(3, Info(1, 1));
        form.OnDocNewPage(3, Info(1, 2));
        state.ResumeTiming();
        // Turn 0 sends the first picture to page 1, turn 1 the second to page 2, and turn 2 is
        // back at page 1.
        form.OnDocPageData(3, Info(1, 1 + page % 2), Image(pictures[page % 2]));
        form.PageView()->repaint();
        ++page;
    }
}
BENCHMARK(BM_PageSwitchToNewPicture)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable while QApplication is constructed, so it has to be set first; a
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
