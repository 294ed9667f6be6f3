// What the conference window opens over itself, on a real X server with the fake library, as a
// person meets it: the "新建" menu, the close box's leave question, the page-save dialog and the
// chat window's recipient. Each is photographed into test-artifacts/.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "client/chat/ChatDlg.h"
#include "client/dialogs/LeaveDialog.h"
#include "client/fakesdk/FakeChat.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeDs.h"
#include "client/login/ClientLanguage.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/support/LibraryDocuments.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/PopupMenu.h"
#include "client/toolbar/PopupMenuButton.h"
#include "client/toolbar/ToolBarWidget.h"

using namespace LibraryDocuments;

namespace {

const int kPatienceMs = 10000;

template <typename T>
T* ShownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) return window;
    }
    return nullptr;
}

// Runs check on the first modal dialog of type T that shows while the caller blocks in its
// exec(), from that dialog's own event loop. Gives up after the deadline.
template <typename T>
class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void(T*)> check) : m_check(std::move(check)) {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_waitedMs += 20;
            T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                m_timer.stop();
                QCoreApplication::processEvents();
                m_check(dialog);
                m_seen = true;
            } else if (m_waitedMs > kPatienceMs) {
                m_timer.stop();
            }
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(T*)> m_check;
    QTimer m_timer;
    int m_waitedMs = 0;
    bool m_seen = false;
};

bool HasChinese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// The face of a piece of a text box: its most common colour.
QRgb Face(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) std::tie(face, most) = std::make_pair(it.key(), it.value());
    return face;
}

// How far the text stands out of its face: the largest difference in brightness, whatever
// the text's anti-aliasing.
int Contrast(const QImage& image) {
    const int face = qGray(Face(image));
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = qMax(most, qAbs(qGray(image.pixel(x, y)) - face));
    return most;
}

QString ContrastText(const QImage& image) {
    return QStringLiteral("text stands out of its face %1 by %2 only")
        .arg(QColor(Face(image)).name())
        .arg(Contrast(image));
}

}  // namespace

class WindowDialogsXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ClientLanguage::Install()); }

    void TheNewMenuTakesTheKeyboardAndEscapeClosesIt() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& window = *fixture.form;
        window.resize(1100, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.toolBar(), Qt::LeftButton, Qt::NoModifier,
                          window.newButton()->rect().center());
        PopupMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = ShownWindow<PopupMenu>()), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), menu, kPatienceMs);
        QVERIFY(SaveScreenPicture("new_menu_open", {&window, menu}));
        QPointer<PopupMenu> open = menu;
        // As a key pressed on the keyboard arrives: at the window that has the focus. (Its
        // release would go to whatever window has the focus once the menu has gone.)
        QTest::keyPress(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!open, kPatienceMs);  // closed and freed
        QVERIFY(SaveScreenPicture("new_menu_after_escape", {&window}));
    }

    void TheWindowOpensCentredOnItsScreen() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& window = *fixture.form;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(SaveScreenPicture("window_opened", {&window}));
        const QRect area = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        // Centred along each side the window fits in; along one it does not (the offscreen
        // screen of the thread-sanitizer run is 800x600), it starts at the screen's edge.
        auto placed = [](int start, int length, int areaStart, int areaLength) {
            if (length > areaLength) return start == areaStart;
            return qAbs(start + length / 2 - (areaStart + areaLength / 2)) <= 1;
        };
        QVERIFY2(placed(frame.x(), frame.width(), area.x(), area.width()) &&
                     placed(frame.y(), frame.height(), area.y(), area.height()),
                 qPrintable(QStringLiteral("the window at %1,%2 %3x%4 on a screen of %5,%6 %7x%8")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
    }

    void TheCloseBoxAsksOverItsWindow() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& window = *fixture.form;
        window.setGeometry(560, 380, 700, 560);  // well away from the screen's centre
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QRect asked;
        QWidget* owner = nullptr;
        WhenShown<LeaveDialog> answer([&](LeaveDialog* dialog) {
            asked = dialog->frameGeometry();
            owner = dialog->parentWidget();
            SaveScreenPicture("leave_from_close_box", {&window, dialog});
            dialog->on_canclebtn_clicked();
        });
        window.close();
        QVERIFY(answer.seen());
        QVERIFY(window.isVisible());  // cancelled: the window stays
        // Its window's own: a window manager keeps it over that window and Qt centres it there.
        QCOMPARE(owner, &window);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;  // a screen of 800 x 600 that the window does not fit: nothing to place by
        const QRect over = window.frameGeometry();
        QVERIFY2(over.contains(asked) && qAbs(asked.center().x() - over.center().x()) <= 20,
                 qPrintable(QStringLiteral("the question at %1,%2 %3x%4, its window at %5,%6 %7x%8")
                                .arg(asked.x())
                                .arg(asked.y())
                                .arg(asked.width())
                                .arg(asked.height())
                                .arg(over.x())
                                .arg(over.y())
                                .arg(over.width())
                                .arg(over.height())));
    }

    void ThePageSaveDialogSpeaksChineseAndNamesThePage_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("picture document")
            << 3 << QStringLiteral("季度报告 Quarterly report_第2页.jpg");
        QTest::newRow("whiteboard") << 5 << QStringLiteral("白板 Whiteboard_第2页.jpg");
    }
    void ThePageSaveDialogSpeaksChineseAndNamesThePage() {
        QFETCH(int, type);
        QFETCH(QString, proposed);
        MainFormFixture fixture({{"confId", "12345678"}, {"SwitchDocView", "2"}});
        FakeDs ds;
        FakeSdk::SetDs(&ds);
        fixture.Join();
        MainForm& window = *fixture.form;
        window.resize(1100, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (type == 5) {
            NewDoc(100, 5, "白板 Whiteboard");
            NewPage(100, 5, 2, 4000, 3000);
        } else {
            NewDoc(100, 3, "季度报告 Quarterly report.pdf");
            NewPage(100, 3, 2, 1600, 1200);
            PageData(100, 2, Jpeg(800, 600, QColor(250, 245, 230)), 1600, 1200);
        }
        SwitchPage(100, type, 2);
        Frm_Ds* view = window.documentView();
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible() && view->GetCurrentDocID() == 100, kPatienceMs);

        QString name, title, accept, cancel, nameLabel, date, expectedDate;
        int dateRoom = 0, dateWidth = 0;
        WhenShown<QFileDialog> answer([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
            if (auto* label = dialog->findChild<QLabel*>("fileNameLabel"))
                nameLabel = label->text();
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox")) {
                for (QAbstractButton* button : buttons->buttons()) {
                    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        accept = button->text();
                    else if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
                        cancel = button->text();
                }
            }
            // The listing's dates as China writes them, whole in their column.
            auto* files = dialog->findChild<QTreeView*>("treeView");
            auto* model = files ? qobject_cast<QFileSystemModel*>(files->model()) : nullptr;
            if (model && QTest::qWaitFor([&] { return model->rowCount(files->rootIndex()) > 0; },
                                         kPatienceMs)) {
                const QModelIndex row = model->index(0, 3, files->rootIndex());
                date = row.data().toString();
                expectedDate = QLocale(QLocale::Chinese, QLocale::China)
                                   .toString(model->lastModified(row), QLocale::ShortFormat);
                // As far as the view shows the column, without scrolling.
                dateRoom = std::min(
                    files->header()->sectionSize(3),
                    files->viewport()->width() - files->header()->sectionViewportPosition(3));
                QStyleOptionViewItem option;
                option.initFrom(files->viewport());
                // The date's text with the margins the view draws it in.
                dateWidth = files->itemDelegate()->sizeHint(option, row).width();
            }
            SaveScreenshot(dialog, "page_save_dialog_" + QString::number(type));
            dialog->reject();
        });
        view->slot_OnDocSave();
        QVERIFY(answer.seen());
        QCOMPARE(name, proposed);
        QCOMPARE(title, QStringLiteral("保存页面"));
        for (const QString& text : {accept, cancel, nameLabel})
            QVERIFY2(HasChinese(text), qPrintable("not in Chinese: " + text));
        QVERIFY(!expectedDate.isEmpty());
        QCOMPARE(date, expectedDate);
        QVERIFY2(dateWidth <= dateRoom,
                 qPrintable(QStringLiteral("%1 px of date in %2").arg(dateWidth).arg(dateRoom)));
        FakeSdk::SetDs(nullptr);
    }

    void TheChosenChatRecipientIsReadable() {
        FakeConfClient client;
        client.SetSelfId(1);
        FakeChat chat;
        FakeSdk::SetConfClient(&client);
        FakeSdk::SetChat(&chat);
        MainFormFixture fixture;
        fixture.Join();
        ChatDlg* chatWindow = fixture.form->chatWindow();
        chatWindow->OnAddUser(2, QStringLiteral("李四"), 0);
        chatWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(chatWindow));
        auto* recipients = chatWindow->findChild<QComboBox*>("userComList");
        QVERIFY(recipients);

        // The list opened with the mouse, the pointer on the other participant's name.
        QTest::mouseClick(recipients, Qt::LeftButton);
        QAbstractItemView* list = recipients->view();
        QTRY_VERIFY(list->isVisible());
        const QRect row = list->visualRect(recipients->model()->index(1, 0));
        QTest::mouseMove(list->viewport(), row.center());
        QTRY_COMPARE(list->currentIndex().row(), 1);
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenPicture("chat_recipient_list", {chatWindow, list->window()}));
        // The entry as far as the open list shows it.
        const QRect shown(list->viewport()->mapTo(list->window(), row.topLeft()), row.size());
        const QImage hovered =
            list->window()
                ->grab(shown.intersected(list->window()->rect()).adjusted(3, 3, -3, -3))
                .toImage();
        QVERIFY2(Contrast(hovered) >= 60, qPrintable(ContrastText(hovered)));

        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(recipients->currentText(), QStringLiteral("李四"));
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenshot(chatWindow, "chat_recipient_chosen"));
        const QImage chosen =
            recipients->grab(recipients->rect().adjusted(3, 3, -32, -3)).toImage();
        QVERIFY2(Contrast(chosen) >= 60, qPrintable(ContrastText(chosen)));
        FakeSdk::SetConfClient(nullptr);
        FakeSdk::SetChat(nullptr);
    }
};

int main(int argc, char* argv[]) {
    // The file dialog keeps its own settings where the first settings of the process went,
    // which would be the first test's settings folder, made again after that test removed it.
    QTemporaryDir dialogSettings;
    ClientLanguage::PrepareSystemLocale();  // before the application, as the client does
    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dialogSettings.path());
    WindowDialogsXvfbTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "WindowDialogs_xvfb_test.moc"
