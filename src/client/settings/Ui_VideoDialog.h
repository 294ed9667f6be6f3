/*
 * Arranges the camera chooser on top, the preview area in the middle and four check boxes in two
 * columns below. The preview area consists of two widgets with the same rectangle: a black label
 * and, created after it and therefore stacked above it, the host for the live picture. The dialog
 * that is passed in owns the widgets. Slots are matched at the end of setupUi, so the values set
 * while building run none of them.
 */
#ifndef CLIENT_SETTINGS_UI_VIDEODIALOG_H
#define CLIENT_SETTINGS_UI_VIDEODIALOG_H

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

// The video page's form; the slots are connected by name. The preview's host is a plain widget:
// the tile paints itself with a painter, which needs no GL context.
class Ui_VideoDialog {
public:
    QLabel* selectCamera = nullptr;
    QComboBox* comCamera = nullptr;
    QCheckBox* usingImage = nullptr;
    QCheckBox* joinCloseVideo = nullptr;
    QCheckBox* alwayshowName = nullptr;
    QCheckBox* autoVideoQuality = nullptr;
    QLabel* label = nullptr;
    QWidget* openGLWidget = nullptr;

    void setupUi(QDialog* page) {
        if (page->objectName().isEmpty()) page->setObjectName("VideoDialog");
        page->resize(600, 390);
        QFont font;
        font.setPointSize(14);
        selectCamera = new QLabel(page);
        selectCamera->setObjectName("selectCamera");
        selectCamera->setGeometry(100, 32, 81, 25);
        selectCamera->setFont(font);
        selectCamera->setText(QString::fromUtf8("摄像头选择:"));
        // Right-aligned text ends at 100 + 81 = 181, just where the combo box begins.
        selectCamera->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        comCamera = new QComboBox(page);
        comCamera->setObjectName("comCamera");
        comCamera->setGeometry(181, 29, 319, 30);
        comCamera->setFont(font);
        usingImage =
            box(page, "usingImage", QRect(100, 325, 181, 20), "对我的视频启用镜像效果", font);
        joinCloseVideo =
            box(page, "joinCloseVideo", QRect(334, 325, 171, 20), "在加入会议时关闭视频", font);
        alwayshowName =
            box(page, "alwayshowName", QRect(100, 360, 161, 20), "总在视频窗口显示名字", font);
        autoVideoQuality =
            box(page, "autoVideoQuality", QRect(334, 360, 141, 20), "自动调整视频质量", font);
        // The black background of the preview. Its rectangle must stay equal to that of
        // openGLWidget below, or a black edge would show or the picture would stick out.
        label = new QLabel(page);
        label->setObjectName("label");
        label->setGeometry(100, 83, 400, 224);
        label->setStyleSheet("background-color: rgb(0, 0, 0);");
        openGLWidget = new QWidget(page);
        openGLWidget->setObjectName("openGLWidget");
        openGLWidget->setGeometry(100, 83, 400, 224);
        page->setWindowTitle("Dialog");
        QMetaObject::connectSlotsByName(page);
    }

private:
    // Font and UTF-8 text are set here for the four options. The name is also part of the slot's
    // name, as in on_usingImage_stateChanged, so it can't be changed alone.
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
