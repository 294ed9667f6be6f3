/*
 * Lays out a heading, a rule and a two by two block of check boxes on the caller's dialog. setupUi
 * creates the heading and rule itself and leaves the boxes to one helper, which sets name, place,
 * font and text alike. The dialog owns the widgets as their parent; the pointers are null until
 * setupUi has run.
 */
#ifndef CLIENT_SETTINGS_UI_LIMITDIALOG_H
#define CLIENT_SETTINGS_UI_LIMITDIALOG_H

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>

// The attendees' permission page's form; the slots are connected by name.
class Ui_LimitDialog {
public:
    QLabel* limitSet = nullptr;
    QFrame* line = nullptr;
    QCheckBox* isShareDoc = nullptr;
    QCheckBox* isNote = nullptr;
    QCheckBox* switchDocORWhite = nullptr;
    QCheckBox* saveDocORWhite = nullptr;

    void setupUi(QDialog* page) {
        if (page->objectName().isEmpty()) page->setObjectName("LimitDialog");
        page->resize(600, 210);
        QFont font;
        font.setPointSize(14);
        limitSet = new QLabel(page);
        limitSet->setObjectName("limitSet");
        limitSet->setGeometry(45, 34, 100, 20);
        limitSet->setFont(font);
        limitSet->setText(QString::fromUtf8("参会人共享权限"));
        line = new QFrame(page);
        line->setObjectName("line");
        line->setGeometry(45, 62, 510, 2);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        // The block's columns start at x 45 and 175, its rows at y 74 and 109. A left box ends at
        // 45 + 90 = 135, which leaves 40 pixels before the right column.
        isShareDoc = box(page, "isShareDoc", QRect(45, 74, 90, 20), "共享文档", font);
        isNote = box(page, "isNote", QRect(45, 109, 90, 20), "自由批注", font);
        switchDocORWhite =
            box(page, "switchDocORWhite", QRect(175, 74, 120, 20), "切换文档/白板", font);
        saveDocORWhite =
            box(page, "saveDocORWhite", QRect(175, 109, 120, 20), "保存文档/白板", font);
        page->setWindowTitle("Dialog");
        QMetaObject::connectSlotsByName(page);
    }

private:
    // The box's parent deletes it, so the caller keeps a plain pointer. The text is read as UTF-8.
    static QCheckBox* box(QDialog* page, const char* name, const QRect& at, const char* text,
                          const QFont& font) {
        QCheckBox* check = new QCheckBox(page);
        check->setObjectName(name);
        check->setGeometry(at);
        check->setFont(font);
        check->setText(QString::fromUtf8(text));
        return check;
    }
};

#endif
