#include <QMovie>
#include <QtTest>

#include "client/dialogs/OutConf.h"
#include "client/dialogs/OverConf.h"
#include "client/support/LoginDialogFixture.h"
#include "client/support/Screenshot.h"

namespace {
// The brightness of the darkest grey pixel: how dark a text is drawn, whatever its
// anti-aliasing, leaving out the field's blue underline.
int Darkest(const QImage& image) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool grey = qAbs(qRed(p) - qGreen(p)) < 24 && qAbs(qGreen(p) - qBlue(p)) < 24;
            if (grey) darkest = qMin(darkest, qGray(p));
        }
    }
    return darkest;
}

// A field as the dialog draws it, over the page behind it.
QImage Drawn(QWidget* field) {
    QWidget* dialog = field->window();
    return dialog->grab(QRect(field->mapTo(dialog, QPoint(0, 0)), field->size())).toImage();
}
}  // namespace

// Pictures of every page of the login and join dialog and of both notices, on a real X server,
// for a person to look at; each must come out as the dialog's own size.
class LoginPagesTest : public QObject {
    Q_OBJECT

private slots:
    void EveryPageIsDrawn_data() {
        QTest::addColumn<int>("page");
        for (int page = 0; page < 8; ++page) {
            QTest::addRow("page %d", page) << page;
        }
    }
    void EveryPageIsDrawn() {
        QFETCH(int, page);
        LoginDialogFixture fixture(
            QByteArray("site:meet.example\nconfId:1234 5678\n"
                       "username:张三\ndefaultSite:meet.example\n"));
        QVERIFY(QTest::qWaitForWindowExposed(fixture.Dialog()));
        fixture.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(page);
        if (page == 0) {
            fixture.Type("siteEdit", "meet.example");
            fixture.Type("confIdEdit", "1234 5678");
        }
        if (page == 1) {
            fixture.Type("confPwdEdit", "secret");
            fixture.Click("ConfirmCon");  // wrong: shows the error line
        }
        QMovie* loading = fixture.Label("gif_lab")->movie();
        QTRY_VERIFY(loading && !loading->currentPixmap().isNull());
        const QImage shot = fixture.Dialog()->grab().toImage();
        QCOMPARE(shot.size(), QSize(520, 290));
        QVERIFY(SaveScreenshot(fixture.Dialog(), QStringLiteral("login_page_%1").arg(page)));
    }

    // What is filled in is drawn dark, what only suggests an entry light grey, so that a field
    // the settings filled does not look empty.
    void FilledFieldsLookFilledAndEmptyOnesShowTheirHint() {
        LoginDialogFixture fixture(
            QByteArray("site:meet.example\nconfId:1234 5678\nusername:张三\n"));
        QVERIFY(QTest::qWaitForWindowExposed(fixture.Dialog()));
        auto* pages = fixture.Dialog()->findChild<QStackedWidget*>("stackedWidget");
        pages->setCurrentIndex(2);
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenshot(fixture.Dialog(), QStringLiteral("login_fields_filled")));
        for (const char* name : {"shortConfIdEdit", "shortNickEdit"}) {
            CLineEdit* field = fixture.Field(name);
            QVERIFY(!field->text().isEmpty());
            const int darkest = Darkest(Drawn(field));
            QVERIFY2(darkest < 90, qPrintable(QStringLiteral("%1 \"%2\" drawn no darker than %3")
                                                  .arg(name, field->text())
                                                  .arg(darkest)));
        }
        pages->setCurrentIndex(0);
        fixture.Field("nickEdit")->setFocus();  // the text cursor away from the empty field
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenshot(fixture.Dialog(), QStringLiteral("login_fields_hint")));
        CLineEdit* empty = fixture.Field("siteEdit");
        QVERIFY(empty->text().isEmpty() && !empty->placeholderText().isEmpty());
        QVERIFY(!empty->hasFocus());
        QVERIFY(Darkest(Drawn(empty)) > 170);
    }

    void TheGreetingIsDrawnBesideTheLoginButton() {
        LoginDialogFixture fixture(QByteArray("site:meet.example\n"));
        QVERIFY(QTest::qWaitForWindowExposed(fixture.Dialog()));
        fixture.Click("pushButton_3");
        fixture.Type("loginUserEdit", "bob");
        fixture.Type("loginPwdEdit", "pw");
        fixture.Click("btn_enter");
        QCOMPARE(fixture.Page(), 2);
        QVERIFY(SaveScreenshot(fixture.Dialog(), QStringLiteral("login_logged_in")));
    }

    void BothNoticesAreDrawn() {
        OutConf removed(nullptr);
        removed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&removed));
        QCOMPARE(removed.grab().size(), QSize(400, 168));
        QVERIFY(SaveScreenshot(&removed, QStringLiteral("notice_removed")));
        OverConf ended(nullptr);
        ended.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ended));
        QVERIFY(SaveScreenshot(&ended, QStringLiteral("notice_ended")));
    }
};

QTEST_MAIN(LoginPagesTest)
#include "LoginPages_xvfb_test.moc"
