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
    // "PingFang SC" in points, extra light.
    static QFont TextFont(int points) {
        QFont font(QStringLiteral("PingFang SC"));
        font.setPointSize(points);
        font.setWeight(12);
        return font;
    }
};

#endif
