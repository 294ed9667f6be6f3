#ifndef DIALOG_LOOK_H
#define DIALOG_LOOK_H

#include <QFont>
#include <QString>

// The look the client's dialogs share: their blue buttons and their text font.
class DialogLook {
public:
    static QString BlueButtonStyle() {
        return QStringLiteral(
            "QPushButton{background-color:#50a1ff;color:white;border-radius:5px;border:0px "
            "groove gray;border-style:outset;}QPushButton:hover{background-color:#4490f7;color:"
            "white;}QPushButton:pressed{background-color:#50a1ff;border-style:inset;}");
    }
    static QString LinkButtonStyle() {
        return QStringLiteral(
            "QPushButton{background-color:white;color:#50a1ff;border-radius:5px;border:0px "
            "groove gray;border-style:no}");
    }
    // The dialogs were laid out on a desktop of 72 logical dots per inch, where a point is a
    // pixel; sizes in points are therefore given as pixels, or the texts outgrow their boxes on
    // a desktop of 96.
    // "PingFang SC" of that size, extra light.
    static QFont TextFont(int points) {
        QFont font(QStringLiteral("PingFang SC"));
        font.setPixelSize(points);
        font.setWeight(12);
        return font;
    }
    // The same font as a style sheet declaration.
    static QString FontStyle(int points) {
        return QStringLiteral("font: 12 %1px \"PingFang SC\";").arg(points);
    }
};

#endif
