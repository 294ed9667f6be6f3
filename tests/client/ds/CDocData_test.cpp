// The view's document and page model: pages found or added once, the current page rules,
// and annotation copies that belong to the page.
#include "client/ds/CDocData.h"

#include <QtTest>

#include "client/ds/CPageData.h"
#include "client/ds/CViewRecord.h"
#include "conference/Annotation/BrenAnnotation.h"

using namespace bvkconf;

namespace {
// The fields get values that differ from one another, so a copy that mixes up or drops one shows
// in the comparisons.
CBrenAntLine Line(unsigned id, unsigned user) {
    CBrenAntLine line;
    line.SetAtnType(ANT_TYPE_LINE);
    line.SetAtnObjectID(id);
    line.SetUserID(user);
    line.SetLineType(2);
    line.SetLineWidth(3);
    line.SetLineColor(0x123456);
    line.AddPoint({1, 2});
    line.AddPoint({3, 4});
    return line;
}
}  // namespace

class CDocDataTest : public QObject {
    Q_OBJECT

private slots:
    void PagesAreAddedOnceAndFoundByPageAndStep() {
        CDocData doc(3, 7, "名前", 4, 2);
        QCOMPARE(doc.GetName(), QString("名前"));
        CPageData* page = doc.AddPage(3, 1, 0, 100, 50, 0, 1.0f);
        // Page 1 with step 0 exists already, so the other size and scale are ignored and the
        // existing page comes back with its width of 100.
        CPageData* again = doc.AddPage(3, 1, 0, 999, 999, 1, 2.0f);
        QCOMPARE(again, page);
        QCOMPARE(page->GetWidth(), 100);
        // A page has format -1 until an image is set.
        QCOMPARE(page->GetImageFormat(), -1);
        // The step is part of the key: page 1 with step 2 is an entry of its own beside page 1
        // with step 0.
        CPageData* step = doc.AddPage(3, 1, 2, 100, 50, 0, 1.0f);
        QVERIFY(step != page);
        QCOMPARE(doc.FindPage(1, 2), step);
        QCOMPARE(doc.FindPage(2, 0), static_cast<CPageData*>(nullptr));
        // Removes just that step; page 1 with step 0 is the one left.
        doc.DeletePage(1, 2);
        QCOMPARE(doc.GetPages().size(), 1);
    }

    void CurrentPageStartsAtOneWithTheCurrentStep() {
        CDocData doc(3, 7, "d", 2, 0);
        CPageData* first = doc.AddPage(3, 1, 0, 100, 50, 0, 1.0f);
        CPageData* firstStep = doc.AddPage(3, 1, 3, 100, 50, 0, 1.0f);
        // Page number 0 asks for the current page, which is 1 in a new document, at the current
        // step.
        QCOMPARE(doc.GetCurrentPage(0, 0), first);
        QCOMPARE(doc.GetCurrentPageID(), 1);
        doc.SetCurrentPageStepID(3);
        // The same call now finds page 1 with step 3, because the step comes from the document and
        // not from the arguments.
        QCOMPARE(doc.GetCurrentPage(0, 0), firstStep);
        // A page asked for by number that was never added gives null; there is no falling back to
        // the current page.
        QCOMPARE(doc.GetCurrentPage(2, 0), static_cast<CPageData*>(nullptr));
    }

    void ScaleAndModeReachEveryPage() {
        CDocData doc(5, 7, "wb", 2, 0);
        CPageData* one = doc.AddPage(5, 1, 0, 100, 50, 0, 1.0f);
        CPageData* two = doc.AddPage(5, 2, 0, 100, 50, 0, 1.0f);
        doc.SetLocalScale(2.0f);
        doc.SetDisplayMode(1);
        QCOMPARE(one->GetScale(), 2.0f);
        QCOMPARE(two->GetScale(), 2.0f);
        QCOMPARE(two->GetDisplayMode(), 1);
        // Setting the scale through one page changes the document, which passes it on to the other
        // pages, so the view never shows two pages of a document at different scales.
        one->SetDocScale(0.5f);
        QCOMPARE(doc.GetLocalScale(), 0.5f);
        QCOMPARE(two->GetScale(), 0.5f);
        // Document type 5 is the whiteboard.
        QVERIFY(one->IsWhiteBoard());
        QVERIFY(!one->IsEmfFile());
    }

    void ImagesAreCopied() {
        CDocData doc(3, 7, "d", 1, 0);
        doc.AddPage(3, 1, 0, 100, 50, 0, 1.0f);
        unsigned char bytes[] = {9, 8, 7};
        BrenBuffer buffer{bytes, 3};
        // The page exists but has no image yet, and that does not count as valid data.
        QVERIFY(!doc.IsPageDataValid(1, 0));
        doc.SetPageImage(1, 0, 5, &buffer);
        doc.SetPageImage(2, 0, 5, &buffer);  // no such page: nothing
        // Changes the caller's buffer after the call. The page must still hold 9, which it can do
        // only with bytes of its own.
        bytes[0] = 0;
        CPageData* page = doc.FindPage(1, 0);
        QVERIFY(doc.IsPageDataValid(1, 0));
        QCOMPARE(page->GetImageData().pData[0], (unsigned char)9);
        QCOMPARE(page->GetImageFormat(), 5);

        CViewRecord record(3, 7, 2, &buffer);
        // The id alone decides: 99 is not the record's type, yet document 7 matches.
        QVERIFY(record.IsMeByDocID(99, 7));
        QVERIFY(record.IsMeByViewIndex(2));
        QCOMPARE(record.GetImageData().nLength, 3);
        QVERIFY(record.GetImageData().pData != bytes);
        // A null buffer is accepted and leaves an empty image.
        CViewRecord empty(3, 8, 0, nullptr);
        QCOMPARE(empty.GetImageData().nLength, 0);
    }

    void AnnotationsAreThePagesOwnCopies() {
        CDocData doc(3, 7, "d", 1, 0);
        CPageData* page = doc.AddPage(3, 1, 0, 100, 50, 0, 1.0f);
        {
            // The line dies at the end of this block, so the checks after it would read freed
            // memory if the page had kept the caller's pointer.
            CBrenAntLine line = Line(0x1002C, 0x10000);
            doc.AddAtn(1, &line);
            doc.AddAtn(1, &line);  // the same id again: not added
            doc.AddAtn(2, &line);  // no such page
            doc.AddAtn(1, nullptr);
        }
        QCOMPARE(page->GetAtnList()->size(), 1);
        // The list holds base pointers. The cast succeeds only if the copy was made as the derived
        // class, with its line fields, and not cut down to the base.
        auto* copy = dynamic_cast<CBrenAntLine*>(page->GetAtnList()->first());
        QVERIFY(copy);
        QCOMPARE(copy->GetLineType(), (unsigned char)2);
        QCOMPARE(copy->GetLineWidth(), 3);
        QCOMPARE(copy->GetLineColor(), 0x123456u);
        QCOMPARE(copy->GetPoints()[1].y, 4);
        QCOMPARE(copy->GetUserID(), 0x10000u);
        QVERIFY(page->IsAtnExsit(0x1002C));

        CBrenAntText text;
        text.SetAtnType(ANT_TYPE_TEXT);
        text.SetAtnObjectID(0x1002D);
        text.SetUserID(0x20000);
        const QString words = QStringLiteral("标注 note");
        text.SetText(reinterpret_cast<const unsigned char*>(words.utf16()), words.size());
        text.SetTextlen(words.size());
        text.SetTextlen(1000);  // a length beyond the text is never read past it
        page->AddAtn(&text);
        auto* textCopy = dynamic_cast<CBrenAntText*>(page->GetAtnList()->last());
        QVERIFY(textCopy);
        // Reads back just the real length, since the stored length is not what is tested here.
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(textCopy->GetText()),
                                    words.size()),
                 words);

        // Only the line belongs to user 0x10000; the text was added for 0x20000 and stays until it
        // is erased by its own id.
        doc.EraseUserAtn(1, 0x10000);
        QCOMPARE(page->GetAtnList()->size(), 1);
        doc.EraseSingleAtn(1, 0x1002D);
        QVERIFY(!page->IsHaveAtnData());
        CBrenAntLine again = Line(0x1002E, 1);
        page->AddAtn(&again);
        doc.EraseAllAtn(1);
        QVERIFY(!page->IsHaveAtnData());
    }
};

QTEST_MAIN(CDocDataTest)
#include "CDocData_test.moc"
