/*
 * Creates the window's row of icon buttons and the coloured band of its top 60 pixels. A helper
 * turns a name, an x position and an image file into a flat button, so the buttons differ in just
 * these three. The dialog owns them as their parent, and the names given here are what the closing
 * call matches to the dialog's slots.
 */
#ifndef CLIENT_SETTINGS_UI_SETDIALOG_H
#define CLIENT_SETTINGS_UI_SETDIALOG_H

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

// The settings window's form: a strip of icon buttons over a grey band; the slots are
// connected by name.
class Ui_SetDialog {
public:
    QPushButton* audioSet = nullptr;
    QPushButton* videoSet = nullptr;
    QPushButton* documentSet = nullptr;
    QPushButton* aboutSet = nullptr;
    QPushButton* recordSet = nullptr;
    QPushButton* limitSet = nullptr;
    QLabel* titleBackColour = nullptr;

    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) dialog->setObjectName("SetDialog");
        dialog->resize(600, 500);
        dialog->setModal(false);
        dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // Positions step by 59 pixels, a 50 pixel button and a gap of 9: 14, 73, 132, 191, 250.
        // documentSet and recordSet are both given 132.
        audioSet = button(dialog, "audioSet", 14, "audiooff.png");
        videoSet = button(dialog, "videoSet", 73, "videooff.png");
        documentSet = button(dialog, "documentSet", 132, "documentoff.png");
        aboutSet = button(dialog, "aboutSet", 191, "aboutoff.png");
        recordSet = button(dialog, "recordSet", 132, "recordoff.png");
        limitSet = button(dialog, "limitSet", 250, "poweroff.png");
        titleBackColour = new QLabel(dialog);
        titleBackColour->setObjectName("titleBackColour");
        titleBackColour->setGeometry(0, 0, 600, 60);
        titleBackColour->setStyleSheet("background-color: rgb(211, 211, 212);");
        dialog->setWindowTitle("Dialog");
        QMetaObject::connectSlotsByName(dialog);
    }

private:
    static QPushButton* button(QDialog* dialog, const char* name, int x, const char* image) {
        QPushButton* push = new QPushButton(dialog);
        push->setObjectName(name);
        push->setGeometry(x, 10, 50, 50);
        push->setFlat(true);
        push->setIconSize(QSize(50, 50));
        // Focus comes by mouse click; the Tab key passes the button over.
        push->setFocusPolicy(Qt::ClickFocus);
        // The image name is appended to a fixed resource folder, so the pictures must be compiled
        // into the program's Qt resources under that path.
        push->setIcon(QIcon(QStringLiteral(":/src/skin/set/") + QLatin1String(image)));
        return push;
    }
};

#endif
