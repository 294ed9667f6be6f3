/*
 * Builds the speaker group, the microphone group and two start-up options below them. Small
 * helpers make the captions, lists, meters, buttons, sliders and check boxes; positions inside a
 * group count from that group's corner, not from the page's. Controls in a group inherit its font
 * unless they are given another one. The connecting call comes last and also searches inside the
 * groups, so the starting values set before it reach no slot.
 */
#ifndef CLIENT_SETTINGS_UI_AUDIODIALOG_H
#define CLIENT_SETTINGS_UI_AUDIODIALOG_H

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

// The audio page's form; the slots are connected by name.
class Ui_audioDialog {
public:
    QGroupBox* loudSpeaker = nullptr;
    QLabel* label = nullptr;
    QComboBox* LoudSpeakerList = nullptr;
    QProgressBar* OutputGrade = nullptr;
    QLabel* label_6 = nullptr;
    QPushButton* btnTestAudio = nullptr;
    QSlider* OutputVolume = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* prompt = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QComboBox* MicroList = nullptr;
    QPushButton* btnInputTest = nullptr;
    QProgressBar* InputGrade = nullptr;
    QLabel* label_4 = nullptr;
    QSlider* InputVolume = nullptr;
    QLabel* label_5 = nullptr;
    QCheckBox* autoMicrophone = nullptr;
    QCheckBox* StartOutputAudio = nullptr;
    QCheckBox* DisableMicro = nullptr;

    void setupUi(QDialog* page) {
        if (page->objectName().isEmpty()) page->setObjectName("audioDialog");
        page->resize(600, 490);
        QFont font;
        font.setPointSize(14);
        QFont listFont;
        listFont.setPointSize(13);
        loudSpeaker = new QGroupBox(page);
        loudSpeaker->setObjectName("loudSpeaker");
        loudSpeaker->setGeometry(45, 30, 510, 181);
        // The captions, buttons and check box made inside the group take this font by inheritance,
        // which is why their helpers have no font parameter.
        loudSpeaker->setFont(font);
        loudSpeaker->setTitle(QString::fromUtf8("扬声器"));
        label = caption(loudSpeaker, "label", QRect(70, 35, 75, 20), "选择扬声器：");
        LoudSpeakerList = list(loudSpeaker, "LoudSpeakerList", QRect(150, 32, 284, 28), listFont);
        OutputGrade = level(loudSpeaker, "OutputGrade", QRect(150, 92, 284, 25));
        label_6 = caption(loudSpeaker, "label_6", QRect(82, 93, 65, 20), "输出级别：");
        // This text doubles as the test's state: the page's click slot compares it to decide
        // whether to start or stop. Change it here and in the slot together.
        btnTestAudio = button(loudSpeaker, "btnTestAudio", QRect(374, 61, 60, 25), "检测");
        OutputVolume = volume(loudSpeaker, "OutputVolume", QRect(150, 118, 284, 30));
        label_7 = caption(loudSpeaker, "label_7", QRect(82, 122, 61, 20), "输出音量：");
        prompt = hint(loudSpeaker, "prompt", 150,
                      "如未听到任何声音，请检查系统是否静音或扬声器设备是否正常");
        // Grey text. The page hides this hint at the start and shows it when the speaker test is
        // started.
        prompt->setStyleSheet("color: rgb(136, 136, 136);");
        groupBox = new QGroupBox(page);
        groupBox->setObjectName("groupBox");
        // The second group begins 4 pixels under the first, which ends at 30 + 181 = 211.
        groupBox->setGeometry(45, 215, 510, 211);
        groupBox->setFont(font);
        groupBox->setTitle(QString::fromUtf8("麦克风"));
        label_2 = hint(groupBox, "label_2", 35,
                       "请对着您的麦克风说话，如听不到声音，则请检查或更换麦克风");
        // The two sentences are wider than their group box in this machine's fonts at the
        // group's size.
        QFont sentence;
        sentence.setPointSize(12);
        // A font set on the label itself takes precedence over the one inherited from the group
        // box, so the two sentences shrink and the rest of the group stays at 14 points.
        label_2->setFont(sentence);
        prompt->setFont(sentence);
        label_3 = caption(groupBox, "label_3", QRect(70, 60, 70, 20), "选择麦克风：");
        MicroList = list(groupBox, "MicroList", QRect(150, 58, 284, 28), font);
        // As with the speaker button, the click slot reads its next step from this text, so
        // recording can start only while it stands here.
        btnInputTest = button(groupBox, "btnInputTest", QRect(374, 90, 60, 25), "开始");
        InputGrade = level(groupBox, "InputGrade", QRect(150, 120, 284, 25));
        label_4 = caption(groupBox, "label_4", QRect(80, 120, 61, 20), "输入级别：");
        InputVolume = volume(groupBox, "InputVolume", QRect(150, 150, 284, 30));
        label_5 = caption(groupBox, "label_5", QRect(80, 150, 61, 20), "输入音量：");
        autoMicrophone =
            check(groupBox, "autoMicrophone", QRect(45, 180, 121, 20), "自动调整麦克风");
        StartOutputAudio =
            check(page, "StartOutputAudio", QRect(45, 435, 241, 20), "加入会议时自动启动扬声器");
        // This box and the next are children of the page, not of a group, so they don't inherit
        // the groups' font and need it set.
        StartOutputAudio->setFont(font);
        DisableMicro =
            check(page, "DisableMicro", QRect(45, 460, 181, 20), "加入会议时不开启麦克风");
        DisableMicro->setFont(font);
        page->setWindowTitle("Dialog");
        QMetaObject::connectSlotsByName(page);
    }

private:
    // A sentence across its group box, clear of the box's border on both sides.
    static QLabel* hint(QGroupBox* box, const char* name, int y, const char* words) {
        // The width is read from the box at this moment, so the box needs its geometry before this
        // call: 510 - 2 * 10 gives 490 pixels.
        QLabel* label =
            text(box, name, QRect(kHintMargin, y, box->width() - 2 * kHintMargin, 20), words);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    // Pixels kept free on the left and on the right of a hint.
    static constexpr int kHintMargin = 10;

    // A control's caption, ending where the control begins.
    static QLabel* caption(QWidget* parent, const char* name, const QRect& at, const char* words) {
        // The right edge is what matters to the eye: the speaker list's caption ends at 70 + 75 =
        // 145, 5 pixels before its list at 150.
        QLabel* label = text(parent, name, at, words);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    }
    // Shared by hint and caption, which then set their own alignment. No font is set, so the
    // parent's applies.
    static QLabel* text(QWidget* parent, const char* name, const QRect& at, const char* words) {
        QLabel* label = new QLabel(parent);
        label->setObjectName(name);
        label->setGeometry(at);
        label->setText(QString::fromUtf8(words));
        return label;
    }
    static QComboBox* list(QWidget* parent, const char* name, const QRect& at, const QFont& font) {
        QComboBox* combo = new QComboBox(parent);
        combo->setObjectName(name);
        combo->setGeometry(at);
        combo->setFont(font);
        // Without focus the list can't be reached by the Tab key and is worked with the mouse.
        combo->setFocusPolicy(Qt::NoFocus);
        return combo;
    }
    static QProgressBar* level(QWidget* parent, const char* name, const QRect& at) {
        QProgressBar* bar = new QProgressBar(parent);
        bar->setObjectName(name);
        bar->setGeometry(at);
        // A new bar has no value yet; 0 gives it one. The range stays at Qt's 0 to 100, which the
        // code that fills the meters relies on.
        bar->setValue(0);
        return bar;
    }
    static QPushButton* button(QWidget* parent, const char* name, const QRect& at,
                               const char* words) {
        QPushButton* push = new QPushButton(parent);
        push->setObjectName(name);
        push->setGeometry(at);
        push->setFocusPolicy(Qt::NoFocus);
        push->setText(QString::fromUtf8(words));
        return push;
    }
    static QSlider* volume(QWidget* parent, const char* name, const QRect& at) {
        QSlider* slider = new QSlider(Qt::Horizontal, parent);
        slider->setObjectName(name);
        slider->setGeometry(at);
        // The range comes before the value, because a slider clamps its value to the range it has.
        // The page divides by 100.0 to get Qt's volume, so this range and that divisor belong
        // together.
        slider->setRange(0, 100);
        // Matches the default under which the page loads both volumes.
        slider->setValue(50);
        // Reports values while the handle is being dragged, not just on release, so a volume
        // change is heard at once.
        slider->setTracking(true);
        slider->setTickPosition(QSlider::TicksAbove);
        slider->setFocusPolicy(Qt::NoFocus);
        return slider;
    }
    // Sets no font: a box in a group inherits one, a box on the page has to be given it by the
    // caller.
    static QCheckBox* check(QWidget* parent, const char* name, const QRect& at, const char* words) {
        QCheckBox* box = new QCheckBox(parent);
        box->setObjectName(name);
        box->setGeometry(at);
        box->setFocusPolicy(Qt::NoFocus);
        box->setText(QString::fromUtf8(words));
        return box;
    }
};

#endif
