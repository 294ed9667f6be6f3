/*
 * Runs one exact comparison on PageFileName::Propose per table row: QtTest pairs the test slot
 * with the _data slot of the same name and calls it once for each row.
 */
#include "client/ds/PageFileName.h"

#include <QtTest>

// The name the page-save dialog proposes, from whatever name the sharer gave the document.
class PageFileNameTest : public QObject {
    Q_OBJECT

private slots:
    void ProposesAPlainNameOfTheDocumentAndPage_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("the shared file's suffix goes")
            << "季度报告 Quarterly report.pdf" << 2 << "季度报告 Quarterly report_第2页.jpg";
        QTest::newRow("a whiteboard") << "白板 Whiteboard" << 1 << "白板 Whiteboard_第1页.jpg";
        // The text after the last dot, "2 plan", is kept, so cutting at the last dot would fail
        // here.
        QTest::newRow("a dot inside stays") << "v1.2 plan" << 1 << "v1.2 plan_第1页.jpg";
        // Page 0 leaves out the page part altogether.
        QTest::newRow("no page") << "议程.docx" << 0 << "议程.jpg";
        // Each slash becomes "_" and the leading dots go, while the inner ".." stays.
        QTest::newRow("folders cannot be named")
            << "../../etc/passwd" << 3 << "_.._etc_passwd_第3页.jpg";
        QTest::newRow("backslashes too") << "C:\\temp\\x.ppt" << 1 << "C:_temp_x_第1页.jpg";
        QTest::newRow("control characters") << "a\nb\tc\x7f.ppt" << 4 << "a_b_c__第4页.jpg";
        QTest::newRow("no hidden file") << ".profile" << 1 << "profile_第1页.jpg";
        QTest::newRow("only dots") << "..." << 1 << "未命名_第1页.jpg";
        QTest::newRow("no name") << "" << 1 << "未命名_第1页.jpg";
        QTest::newRow("blank") << "   " << 0 << "未命名.jpg";
        QTest::newRow("a long name is cut")
            << QString(100, QChar(0x957F)) << 9 << QString(60, QChar(0x957F)) + "_第9页.jpg";
        // The emoji takes two UTF-16 units, 60 and 61, so the 60-unit cut drops it whole instead
        // of leaving a lone surrogate.
        QTest::newRow("never half a character") << QString(59, 'a') + QString::fromUtf8("😀 end")
                                                << 1 << QString(59, 'a') + "_第1页.jpg";
    }
    void ProposesAPlainNameOfTheDocumentAndPage() {
        QFETCH(QString, document);
        QFETCH(int, page);
        QFETCH(QString, proposed);
        QCOMPARE(PageFileName::Propose(document, page), proposed);
    }
};

QTEST_MAIN(PageFileNameTest)
#include "PageFileName_test.moc"
