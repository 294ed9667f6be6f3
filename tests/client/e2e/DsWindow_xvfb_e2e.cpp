// The conference window over the real library on 127.0.0.1, the test conference server and
// the test shared-data server: a presenter in a process of its own (the ds_peer program)
// opens a whiteboard and a picture document with marks and turns its pages; the window shows
// the whiteboard and the picture with their marks, follows the page switch and saves the page
// at the picture's own size.
#include <openssl/crypto.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "client/ds/CMyDocViewLabel.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/MainForm.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"
#include "support/ParticipantProcess.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"

namespace {

const int kPatienceMs = 30000;
const QColor kRed(255, 0, 0);

// A page picture: a pale page with a dark title bar, in a colour of its own per page.
void SaveJpeg(const QString& aPath, QColor aPaper) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(aPaper);
    QPainter painter(&image);
    painter.fillRect(0, 0, 800, 60, QColor(40, 60, 90));
    painter.end();
    image.save(aPath, "JPG", 95);
}

std::string P(const std::string& aName, const std::string& aValue) {
    return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
}

// A page-unit point of the shown page in the page view's pixels.
QPoint Shown(CMyDocViewLabel* aView, int aX, int aY) {
    return QPoint(int(aX / aView->GetScale()), int(aY / aView->GetScale()));
}

QString Word(const std::string& aLine, int aIndex) {
    return QString::fromStdString(aLine).split(' ').value(aIndex);
}

// Within a few levels of each channel, as a JPEG keeps a flat colour.
bool Near(QColor aSeen, QColor aWanted) {
    return qAbs(aSeen.red() - aWanted.red()) < 8 && qAbs(aSeen.green() - aWanted.green()) < 8 &&
           qAbs(aSeen.blue() - aWanted.blue()) < 8;
}

}  // namespace

class DsWindowE2E : public QObject {
    Q_OBJECT

private slots:
    void APresentersPagesShowInTheWindowWithTheirMarks() {
        TestSDServer sd;
        TestConfServer server;
        QVERIFY(server.IsListening());
        const TransportAddress store = sd.Address();
        server.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {store}, store);

        TempSettingsFolder settings;
        settings.Open()->configMap = {{"confId", "4646"}, {"SwitchDocView", "2"}};
        initSDK();
        std::unique_ptr<MainForm> window(new MainForm(nullptr));
        window->initSDK();
        const std::string join =
            "<reply><message><confId>91</confId><ps>" + P("MeetingNo", "4646") + P("SiteID", "1") +
            P("UserID", "461") + P("UserRole", "attendee") + P("UserInfoName", "U461") +
            P("ControllerList", server.ControllerAddress().c_str()) + "</ps></message></reply>";
        ConfComponents().getConfClient()->JoinConference(join.c_str(), int(join.size()));
        // The window comes up once the server has the participant, as the login dialog shows it
        // after the join.
        QTRY_VERIFY_WITH_TIMEOUT(
            !server.Conferences().empty() && !server.Participants(server.Conferences()[0]).empty(),
            kPatienceMs);
        window->setUserName(QStringLiteral("张三"));
        window->setWindowState(Qt::WindowNoState);
        window->resize(1100, 800);
        window->show();
        window->onJoinOK();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Frm_Ds* view = window->documentView();
        CMyDocViewLabel* label = view->PageView();

        QTemporaryDir scratch;
        const QString first = scratch.filePath("page1.jpg"), second = scratch.filePath("page2.jpg");
        SaveJpeg(first, QColor(250, 245, 230));
        SaveJpeg(second, QColor(220, 240, 255));
        ParticipantProcess presenter(
            "../ds_peer",
            {"--controller", server.ControllerAddress().c_str(), "--meeting", "4646", "--user",
             "462", "--role", "host", "--saves", scratch.path().toStdString()});
        QCOMPARE(QString::fromStdString(presenter.Await("ready")), QStringLiteral("ready"));
        presenter.Tell("sync");

        // The whiteboard: a white page with a red rectangle.
        presenter.Tell("board");
        const QString board = Word(presenter.Await("made "), 1);
        QVERIFY(!board.isEmpty());
        presenter.Tell(
            QStringLiteral("rect %1 1 400 400 2000 1400 0x0000FF").arg(board).toStdString());
        presenter.Tell(QStringLiteral("switch %1 1").arg(board).toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(view->GetCurrentDocID(), int(board.toUInt()), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(label->GetAtn() && label->GetAtn()->size() == 1, kPatienceMs);
        QImage page = label->grab().toImage();
        QCOMPARE(page.pixelColor(Shown(label, 1200, 400)), kRed);  // the rectangle's top edge
        QCOMPARE(page.pixelColor(Shown(label, 1200, 900)), QColor(Qt::white));
        QVERIFY(SaveScreenshot(window.get(), "e2e_ds_whiteboard"));

        // A picture document of two JPEG pages, a red rectangle on the first; its picture comes
        // through shared data.
        presenter.Tell(("pictures 1600 1200 " + first + " " + second).toStdString());
        const QString doc = Word(presenter.Await("made "), 1);
        QVERIFY(!doc.isEmpty());
        presenter.Tell(
            QStringLiteral("rect %1 1 200 300 1400 900 0x0000FF").arg(doc).toStdString());
        // A new document is already the presenter's own current one: it turns to it from the
        // whiteboard, as a presenter brings a document up for the others.
        presenter.Tell(QStringLiteral("switch %1 1").arg(board).toStdString());
        presenter.Tell(QStringLiteral("switch %1 1").arg(doc).toStdString());
        QTRY_COMPARE_WITH_TIMEOUT(view->GetCurrentDocID(), int(doc.toUInt()), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(!label->pixmap(Qt::ReturnByValue).isNull(), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(label->GetAtn() && label->GetAtn()->size() == 1, kPatienceMs);
        const bool paper = QTest::qWaitFor(
            [&] {
                return Near(label->grab().toImage().pixelColor(Shown(label, 800, 1100)),
                            QColor(250, 245, 230));
            },
            kPatienceMs);
        page = label->grab().toImage();
        if (!paper) SaveScreenshot(window.get(), "e2e_ds_picture_failed");
        QVERIFY2(paper, qPrintable(QStringLiteral("seen %1 at scale %2")
                                       .arg(page.pixelColor(Shown(label, 800, 1100)).name())
                                       .arg(label->GetScale())));
        QCOMPARE(page.pixelColor(Shown(label, 800, 300)), kRed);
        QVERIFY(Near(page.pixelColor(Shown(label, 800, 60)), QColor(40, 60, 90)));
        QVERIFY(SaveScreenshot(window.get(), "e2e_ds_picture"));

        // Saving writes the picture's own 800 x 600 pixels with the mark at its place.
        const QString saved = scratch.filePath("saved.png");
        view->m_askSaveFileName = [saved] { return saved; };
        view->slot_OnDocSave();
        const QImage written(saved);
        QCOMPARE(written.size(), QSize(800, 600));
        QCOMPARE(written.pixelColor(400, 150), kRed);  // (800, 300) in page units
        QVERIFY(Near(written.pixelColor(400, 550), QColor(250, 245, 230)));  // (800, 1100)

        // The presenter turns to page 2: the window follows and shows its picture, unmarked.
        presenter.Tell(QStringLiteral("switch %1 2").arg(doc).toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(
            Near(label->grab().toImage().pixelColor(Shown(label, 800, 900)), QColor(220, 240, 255)),
            kPatienceMs);
        QVERIFY(!label->GetAtn() || label->GetAtn()->isEmpty());
        QVERIFY(SaveScreenshot(window.get(), "e2e_ds_page_two"));

        presenter.CloseInput();
        QVERIFY(presenter.Wait(std::chrono::milliseconds(kPatienceMs)) == 0);
        ConfComponents().getConfClient()->LeaveConference(0);
        window->onLeaveOK();
        window->hide();
        window->releaseSDK();
        releaseSDK();
        window.reset();
    }
};

int main(int argc, char** argv) {
    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    QApplication app(argc, argv);
    DsWindowE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "DsWindow_xvfb_e2e.moc"
