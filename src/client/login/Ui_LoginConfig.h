/*
 * setupUi() builds the whole tree in one pass: the stacked widget first, then page after page
 * through addPage() and the small factories text(), picture(), button() and hline(), and last the
 * start page, the default button and the slot connections. Positions are fixed pixel rectangles
 * relative to the page, with no layouts, so a longer text or a larger font does not move its
 * neighbours. The input fields are not made here; LoginConfig holds those itself. The pointers are
 * plain views of widgets that Qt's parent chain owns, and they go stale when the dialog is
 * destroyed.
 */
#ifndef UI_LOGIN_CONFIG_H
#define UI_LOGIN_CONFIG_H

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

#include "client/dialogs/DialogLook.h"

// The widget tree of the login and join dialog: eight pages in one stacked widget. The
// dialog's slots named after the buttons' object names are connected by name at the end.
class Ui_LoginConfig {
public:
    // Like the other pointers here, it has no value until setupUi() has run.
    QStackedWidget* stackedWidget;
    // Page 0: the full join page.
    QWidget* page;
    QLabel *label, *label_6, *label_2, *label_15, *label_23;
    QPushButton *Confirm, *pushButton;
    QFrame *line_7, *line_8, *line_9;
    // Page 1: the conference password.
    QWidget* page_2;
    QLabel *label_pwderror, *label_7;
    QPushButton *ConfirmCon, *returnbtn;
    QFrame* line_10;
    // Page 2: the short join page.
    QWidget* page_3;
    QPushButton *startConf, *pushButton_2, *pushButton_3;
    QLabel *label_4, *label_9, *label_16, *label_20;
    QFrame *line, *line_2, *line_3;
    // Page 3: the site configuration.
    QWidget* page_4;
    QLabel *label_3, *label_5, *testlabel, *label_24;
    QPushButton *configCancle, *site_OK, *siteInfoconfig, *btn4_enter;
    QFrame* line_4;
    // Page 4: the join failure.
    QWidget* page_5;
    QLabel *label_11, *label_12, *label_13, *label_17, *label_22, *label_8, *label_10;
    QPushButton *cancle, *retry, *siteInfofa;
    QFrame *line_5, *line_6;
    // Page 5: loading.
    QWidget* page_6;
    QLabel* gif_lab;
    // Page 6: the user login.
    QWidget* page_7;
    QPushButton *btn_cancle, *btn_enter, *btn_back;
    QLabel *label_14, *label_18, *label_19, *lbl_address, *lbl_error;
    QFrame *line_11, *line_12, *line_13;
    // Page 7: the conference requires a login.
    QWidget* page_8;
    QLabel* label_21;
    QPushButton *btn8_cancle, *btn8_enter;

    // Meant to run once for a dialog: a second call would build another stack over the first and
    // overwrite every pointer. The dialog must be the object that declares the on_..._clicked
    // slots, because the connection by name at the end searches it for them.
    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) {
            dialog->setObjectName(QStringLiteral("LoginConfig"));
        }
        dialog->resize(520, 290);
        dialog->setStyleSheet(QString());
        stackedWidget = new QStackedWidget(dialog);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        stackedWidget->setGeometry(0, 0, 521, 291);
        // The rule has no selector, so it reaches the pages and their children too; a widget
        // needing another background, such as the blue lines, sets its own sheet.
        stackedWidget->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));

        // The order of the addPage() calls fixes the page indexes: page gets 0, page_2 gets 1, and
        // so on to page_8 with 7. Inserting or moving a page shifts every later number used to
        // select one.
        page = addPage("page");
        label = text(page, "label", {78, 80, 101, 20}, "服务器地址：", 18, "#2b2b2b");
        label_6 = text(page, "label_6", {78, 130, 101, 20}, "会  议   号 ：", 18, "#2b2b2b");
        label_2 = text(page, "label_2", {78, 180, 101, 20}, "昵         称：", 18, "#2b2b2b");
        Confirm = button(page, "Confirm", {120, 220, 311, 51}, "加入会议");
        pushButton = button(page, "pushButton", {460, 20, 41, 21}, "登录");
        label_15 = picture(page, "label_15", {20, 10, 101, 51}, ":/src/skin/set/logo.png");
        // The rule starts where the label's row ends: the label covers y 80 to 100 and the line
        // lies at y 100, from x 200 to 420.
        line_7 = hline(page, "line_7", {200, 100, 220, 3});
        line_8 = hline(page, "line_8", {200, 150, 220, 3});
        line_9 = hline(page, "line_9", {200, 200, 220, 3});
        label_23 = text(page, "label_23", {370, 20, 81, 21}, "", 0, nullptr);

        page_2 = addPage("page_2");
        // Starts without words but already styled red, so showing an error takes only setText().
        // label_5 and lbl_error are set up the same way.
        label_pwderror = text(page_2, "label_pwderror", {190, 220, 181, 21}, "", 18, "#e80000");
        label_7 = text(page_2, "label_7", {70, 90, 101, 20}, "会 议 密 码：", 18, "#2b2b2b");
        ConfirmCon = button(page_2, "ConfirmCon", {130, 150, 311, 51}, "加入会议");
        returnbtn = button(page_2, "returnbtn", {20, 10, 41, 21}, "返回");
        // With auto-default off, receiving focus does not make this the dialog's default button;
        // it gets that role explicitly through setDefault() at the end.
        returnbtn->setAutoDefault(false);
        line_10 = hline(page_2, "line_10", {190, 110, 230, 3});

        page_3 = addPage("page_3");
        startConf = button(page_3, "startConf", {130, 190, 281, 51}, "加入会议");
        startConf->setMaximumWidth(301);
        // Neither a click nor Tab moves the focus onto this button, so a field being edited keeps
        // it; mouse clicks still work.
        startConf->setFocusPolicy(Qt::NoFocus);
        label_4 = text(page_3, "label_4", {120, 86, 59, 20}, "会议号：", 18, "#2b2b2b");
        label_9 = text(page_3, "label_9", {120, 139, 61, 21}, "昵   称：", 18, "#2b2b2b");
        pushButton_2 = button(page_3, "pushButton_2", {480, 20, 31, 21}, "配置");
        pushButton_2->setFocusPolicy(Qt::NoFocus);
        // Built directly because hline() would force a height of 1 pixel. It stands at x 460 to
        // 476, between the buttons that begin at 420 and 480.
        line = new QFrame(page_3);
        line->setObjectName(QStringLiteral("line"));
        line->setGeometry(460, 20, 16, 21);
        line->setStyleSheet(QStringLiteral("color: #e7e7e7;"));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setLineWidth(1);
        pushButton_3 = button(page_3, "pushButton_3", {420, 20, 41, 21}, "登录");
        pushButton_3->setFocusPolicy(Qt::NoFocus);
        pushButton_3->setLayoutDirection(Qt::LeftToRight);
        label_16 = picture(page_3, "label_16", {20, 10, 101, 51}, ":/src/skin/set/logo.png");
        line_2 = hline(page_3, "line_2", {200, 160, 200, 3});
        // Setting a sheet replaces the widget's earlier one entirely, so the background colour has
        // to be repeated here.
        line_2->setStyleSheet(QStringLiteral("background-color: #50A3FF; border: 1px;"));
        line_3 = hline(page_3, "line_3", {200, 110, 200, 3});
        label_20 = text(page_3, "label_20", {328, 20, 81, 21}, "", 0, nullptr);

        page_4 = addPage("page_4");
        label_3 = text(page_4, "label_3", {40, 110, 101, 20}, "服务器地址：", 18, "#2b2b2b");
        configCancle = button(page_4, "configCancle", {300, 240, 71, 31}, "取消");
        site_OK = button(page_4, "site_OK", {380, 230, 121, 51}, "确定");
        label_5 = text(page_4, "label_5", {170, 140, 141, 20}, "", 18, "#e80000");
        line_4 = hline(page_4, "line_4", {160, 130, 300, 3});
        testlabel = text(page_4, "testlabel", {40, 190, 201, 41}, "", 0, nullptr);
        siteInfoconfig = button(page_4, "siteInfoconfig", {20, 240, 121, 21}, "如何获取服务器地址");
        btn4_enter = button(page_4, "btn4_enter", {460, 20, 51, 21}, "登录");
        label_24 = text(page_4, "label_24", {378, 20, 81, 21}, "", 0, nullptr);

        page_5 = addPage("page_5");
        label_11 = text(page_5, "label_11", {160, 60, 271, 21}, "请检查站点名称和会议号是否正确",
                        18, "#e80000");
        label_12 = text(page_5, "label_12", {48, 130, 101, 20}, "服务器地址：", 18, "#2b2b2b");
        label_13 = text(page_5, "label_13", {48, 190, 101, 20}, "会   议   号：", 18, "#2b2b2b");
        cancle = button(page_5, "cancle", {320, 240, 51, 31}, "取消");
        retry = button(page_5, "retry", {382, 230, 121, 51}, "重试");
        label_17 = picture(page_5, "label_17", {70, 30, 71, 51}, ":/src/skin/login/remind.gif");
        label_22 = text(page_5, "label_22", {160, 30, 191, 21}, "加会失败了。。。", 22, "#e80000");
        line_5 = hline(page_5, "line_5", {160, 150, 290, 3});
        line_6 = hline(page_5, "line_6", {160, 210, 290, 3});
        siteInfofa = button(page_5, "siteInfofa", {20, 240, 131, 21}, "如何获取服务器地址");
        label_8 = text(page_5, "label_8", {50, 190, 271, 41}, "", 0, nullptr);
        label_10 =
            text(page_5, "label_10", {160, 90, 271, 21}, "以及会议是否已开始", 18, "#e80000");

        page_6 = addPage("page_6");
        gif_lab = text(page_6, "gif_lab", {200, 100, 59, 41}, "", 0, nullptr);

        page_7 = addPage("page_7");
        btn_cancle = button(page_7, "btn_cancle", {260, 230, 61, 31}, "取消");
        btn_enter = button(page_7, "btn_enter", {350, 230, 113, 41}, "确定");
        label_14 = text(page_7, "label_14", {70, 100, 91, 21}, "用   户  名", 18, "#2b2b2b");
        label_18 = text(page_7, "label_18", {90, 150, 71, 20}, "密    码", 18, "#2b2b2b");
        btn_back = button(page_7, "btn_back", {0, 10, 61, 21}, "返回");
        label_19 = text(page_7, "label_19", {60, 50, 91, 21}, "服务器地址", 18, "#2b2b2b");
        lbl_address = text(page_7, "lbl_address", {200, 40, 231, 31}, "", 0, nullptr);
        line_11 = hline(page_7, "line_11", {200, 120, 231, 16});
        line_12 = hline(page_7, "line_12", {200, 170, 231, 16});
        lbl_error = text(page_7, "lbl_error", {90, 190, 341, 31}, "", 18, "#e80000");
        line_13 = hline(page_7, "line_13", {200, 70, 231, 16});

        page_8 = addPage("page_8");
        label_21 = text(page_8, "label_21", {130, 100, 251, 31}, "本会议要求用户登录，请登录！", 18,
                        "#e80000");
        btn8_cancle = button(page_8, "btn8_cancle", {250, 210, 51, 21}, "取消");
        btn8_cancle->setAutoDefault(false);
        btn8_enter = button(page_8, "btn8_enter", {330, 201, 113, 41}, "确定");

        dialog->setWindowTitle(QStringLiteral("LoginConfig"));
        // Overrides the stacked widget's own choice, the first page added, so the dialog opens on
        // page_4, the site configuration.
        stackedWidget->setCurrentIndex(3);
        returnbtn->setDefault(true);
        // Must come last, since only children that already exist are found. Matching goes by
        // object name: the button "retry" is tied to on_retry_clicked(). Renaming an object or its
        // slot alone still compiles but leaves the click unconnected, so spellings such as
        // "cancle" have to agree on both sides.
        QMetaObject::connectSlotsByName(dialog);
    }

private:
    // The page is made without a parent; addWidget() hands it to the stacked widget, which
    // therefore has to exist first. From then on it is deleted with the dialog.
    QWidget* addPage(const char* name) {
        QWidget* w = new QWidget();
        w->setObjectName(QString::fromLatin1(name));
        stackedWidget->addWidget(w);
        return w;
    }
    // With points at 0 the label gets no sheet of its own and colour is not read, which is why
    // callers may pass nullptr for it. The words are decoded as UTF-8, so the source has to stay
    // in that encoding.
    static QLabel* text(QWidget* page, const char* name, QRect at, const char* words, int points,
                        const char* colour) {
        QLabel* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(at);
        l->setText(QString::fromUtf8(words));
        if (points > 0) {
            // The arg() call binds to the second string alone, so a "%" in the font part is left
            // as it is; "#e80000" appends "color: #e80000;".
            l->setStyleSheet(DialogLook::FontStyle(points) +
                             QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        }
        return l;
    }
    static QLabel* picture(QWidget* page, const char* name, QRect at, const char* resource) {
        QLabel* l = text(page, name, at, "", 0, nullptr);
        // The image is drawn by the style sheet, not held as a pixmap, so replacing this label's
        // sheet also removes the picture.
        l->setStyleSheet(QStringLiteral("image: url(%1);").arg(QLatin1String(resource)));
        return l;
    }
    static QPushButton* button(QWidget* page, const char* name, QRect at, const char* words) {
        QPushButton* b = new QPushButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        b->setText(QString::fromUtf8(words));
        return b;
    }
    static QFrame* hline(QWidget* page, const char* name, QRect at) {
        QFrame* f = new QFrame(page);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(at);
        f->setStyleSheet(QStringLiteral("background-color: #50A3FF;"));
        // Overrides whatever height the rectangle asked for: {200, 120, 231, 16} ends up 231 wide
        // and 1 high, with its top still at y 120. A thicker line needs this call changed, not the
        // caller's rectangle.
        f->setFixedHeight(1);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
};

#endif
