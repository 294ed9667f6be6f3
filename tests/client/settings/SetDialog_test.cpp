/*
 * Exercises the settings window and its pages against a fake audio library, a fake camera source
 * and a temporary settings folder. A change on a page lands in g_pAppConfig->configMap; depending
 * on the option it also becomes a signal of the window or a call on the engine, which the tests
 * read back through FakeSdk::CallsNamed. Pages read the stored settings while they are built, so a
 * test must fill configMap and the device lists before constructing one. The camera holder is a
 * single object that lives across tests, which is why init closes and empties it.
 */
#include "client/settings/SetDialog.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "client/fakesdk/FakeMedia.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/mainwindow/ConfigLoader.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/settings/DocDialog.h"
#include "client/settings/LimitDialog.h"
#include "client/settings/RecordDialog.h"
#include "client/settings/Ui_DocDialog.h"
#include "client/settings/Ui_LimitDialog.h"
#include "client/settings/Ui_RecordDialog.h"
#include "client/settings/Ui_SetDialog.h"
#include "client/settings/Ui_VideoDialog.h"
#include "client/settings/Ui_audioDialog.h"
#include "client/settings/VideoDialog.h"
#include "client/settings/audioDialog.h"
#include "client/support/FakeCameraSource.h"
#include "client/support/TempSettingsFolder.h"

using Calls = std::vector<std::string>;

namespace {
// Compares the icon's pixels with the resource file. QImage treats images of different formats as
// unequal, so the icon is first converted to the file's format. QIcon does not enlarge a pixmap,
// so this works for files that fit into 50 by 50.
bool ShowsImage(QPushButton* button, const char* file) {
    const QImage expected(QStringLiteral(":/src/skin/set/") + QLatin1String(file));
    return button->icon().pixmap(50, 50).toImage().convertToFormat(expected.format()) == expected;
}
}  // namespace

// The settings window and its pages over the fake library, from a fresh settings folder.
class SetDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempSettingsFolder> folder;
    // A member reused by every test, so init has to clear the devices a former test listed.
    FakeAudio audio;

    // Creates the holder on first use and keeps it in the static _self, where the video page finds
    // the same object the tests drive.
    MyselfVideoHolder* holder() {
        if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
        return MyselfVideoHolder::_self;
    }

private slots:
    // Gives each test an empty configMap and an empty call log. The log matters because tests
    // compare whole lists of calls, so one call left over would fail them.
    void init() {
        folder = std::make_unique<TempSettingsFolder>();
        folder->Open();
        FakeSdk::Reset();
        audio.microphones.clear();
        audio.speakers.clear();
        FakeSdk::SetAudio(&audio);
        FakeCameraSource::Install();
        holder()->close();
        holder()->cameras.clear();
    }
    void cleanup() {
        FakeSdk::SetAudio(nullptr);
        folder.reset();
    }

    void aNewDialogShowsTheAudioPageAndSwitchesBySize() {
        SetDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("音频"));
        // The window takes a size for each page: 600 by 550 for audio, 270 high for documents, 450
        // high for video. The switch must therefore resize it as well as swap page, title and
        // icons.
        QCOMPARE(dialog.size(), QSize(600, 550));
        QVERIFY(!dialog.audioPage()->isHidden());
        QVERIFY(ShowsImage(dialog.form()->audioSet, "audioon.png"));
        QVERIFY(ShowsImage(dialog.form()->videoSet, "videooff.png"));
        QVERIFY(dialog.form()->limitSet->isHidden() && dialog.form()->recordSet->isHidden());
        QTest::mouseClick(dialog.form()->documentSet, Qt::LeftButton);
        QCOMPARE(dialog.size(), QSize(600, 270));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("文档"));
        QVERIFY(dialog.audioPage()->isHidden());
        // The page sits below the row of buttons, which takes the top 60 pixels.
        QCOMPARE(dialog.documentPage()->pos(), QPoint(0, 60));
        QVERIFY(ShowsImage(dialog.form()->documentSet, "documenton.png"));
        QVERIFY(ShowsImage(dialog.form()->audioSet, "audiooff.png"));
        QTest::mouseClick(dialog.form()->videoSet, Qt::LeftButton);
        QCOMPARE(dialog.size(), QSize(600, 450));
        QTest::mouseClick(dialog.form()->aboutSet, Qt::LeftButton);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("关于"));
        // An unknown page name must leave the lit button as it is.
        dialog.setBtnIcon("nothing");
        QVERIFY(ShowsImage(dialog.form()->aboutSet, "abouton.png"));
    }

    // The video and document pages reach the outside through signals of the window, while the
    // audio page stores its value and calls the engine itself.
    void theVideoAndDocumentOptionsAreRelayedAndTheAudioOnesAreNot() {
        SetDialog dialog(nullptr);
        QSignalSpy mirror(&dialog, &SetDialog::usingImageChange);
        QSignalSpy names(&dialog, &SetDialog::alwayshowNameChange);
        QSignalSpy documents(&dialog, &SetDialog::switchDocViewChange);
        QSignalSpy outputVolume(&dialog, &SetDialog::outputVolumeChange);
        dialog.videoPage()->form()->usingImage->setCheckState(Qt::Checked);
        dialog.videoPage()->form()->alwayshowName->setCheckState(Qt::Checked);
        dialog.documentPage()->form()->isSwitchDocView->setCheckState(Qt::Checked);
        dialog.audioPage()->form()->OutputVolume->setValue(100);
        QCOMPARE(mirror.count(), 1);
        // The signal carries the Qt check state as a number, Checked being 2, and the same number
        // is stored as text under the key.
        QCOMPARE(mirror.at(0).at(0).toInt(), 2);
        QCOMPARE(names.count(), 1);
        QCOMPARE(documents.count(), 1);
        // The window has this signal, yet moving the slider does not emit it.
        QCOMPARE(outputVolume.count(), 0);
        QCOMPARE(g_pAppConfig->configMap.value("usingImage"), QStringLiteral("2"));
        QCOMPARE(g_pAppConfig->configMap.value("OutputVolume"), QStringLiteral("100"));
        // The slider's 100 is stored unchanged but reaches the engine as 254, not 255.
        QCOMPARE(FakeSdk::CallsNamed("SetPlayoutVolume"), Calls{"SetPlayoutVolume(254)"});
    }

    void storedVolumesReachTheEngineOnlyWhenTheyDifferFromTheStart() {
        // The sliders start at 50. The stored 80 moves the output slider and so calls the engine
        // with 204; the stored 50 moves nothing, so no record volume is set.
        g_pAppConfig->configMap.insert("OutputVolume", "80");
        g_pAppConfig->configMap.insert("InputVolume", "50");
        audio.microphones = {"麦克风 1", "Mic 2"};
        audio.speakers = {"Speaker"};
        audioDialog page(nullptr);
        QCOMPARE(FakeSdk::CallsNamed("SetPlayoutVolume"), Calls{"SetPlayoutVolume(204)"});
        QVERIFY(FakeSdk::CallsNamed("SetRecordVolume").empty());
        // Building the page selects the first device of each list, exactly once.
        QCOMPARE(FakeSdk::CallsNamed("SetRecordDevice"), Calls{"SetRecordDevice(0)"});
        QCOMPARE(FakeSdk::CallsNamed("SetPlayoutDevice"), Calls{"SetPlayoutDevice(0)"});
        QCOMPARE(page.form()->MicroList->itemText(0), QStringLiteral("麦克风 1"));
        page.form()->MicroList->setCurrentIndex(1);
        // Choosing the second entry adds one call with its index; the first call stays in the log.
        QCOMPARE(FakeSdk::CallsNamed("SetRecordDevice"),
                 (Calls{"SetRecordDevice(0)", "SetRecordDevice(1)"}));
        page.form()->InputVolume->setValue(0);
        QCOMPARE(FakeSdk::CallsNamed("SetRecordVolume"), Calls{"SetRecordVolume(0)"});
    }

    void aFirstBuildEntersEveryPagesKeys() {
        SetDialog dialog(nullptr);
        const QMap<QString, QString>& settings = g_pAppConfig->configMap;
        // value() gives an empty string for a missing key, so these comparisons also prove that
        // the key was entered.
        for (const char* key : {"OutputVolume", "InputVolume"})
            QCOMPARE(settings.value(key), QStringLiteral("50"));
        for (const char* key :
             {"autoMicrophone", "StartOutputAudio", "DisableMicro", "usingImage", "joinCloseVideo",
              "alwayshowName", "autoVideoQuality", "SwitchDocView", "PPTSupportFlash"})
            QCOMPARE(settings.value(key), QStringLiteral("0"));
        // The pages the window never builds enter nothing.
        for (const char* key : {"ShareDoc", "saveFilePath", "showFilePath"})
            QVERIFY(!settings.contains(key));
    }

    // The stored choices of one join are announced at the next; empty values are not stored.
    void theChoicesOfOneJoinComeBackAtTheNext() {
        // Loading first matters: it makes joinCloseVideo end up empty in the file below, whereas a
        // window built without it enters 0, as the test before this one shows.
        ConfigLoader().load();
        {
            SetDialog dialog(nullptr);
            dialog.videoPage()->form()->usingImage->setCheckState(Qt::Checked);
            dialog.audioPage()->form()->OutputVolume->setValue(70);
            dialog.audioPage()->form()->InputVolume->setValue(30);
            dialog.show();
            dialog.close();
        }
        // Read after the window has been closed and destroyed, when its choices must be on disk as
        // one key:value line each.
        const QByteArray file = folder->ReadFile();
        QVERIFY(file.contains("usingImage:2\n"));
        QVERIFY(file.contains("OutputVolume:70\n"));
        QVERIFY(file.contains("InputVolume:30\n"));
        QVERIFY(file.contains("joinCloseVideo:\n"));
        // Opening the folder again replaces configMap with what the file holds, as a new start
        // would; a key with nothing after the colon is dropped.
        folder->Open();
        QVERIFY(!g_pAppConfig->configMap.contains("joinCloseVideo"));
        ConfigLoader loader;
        QSignalSpy mirror(&loader, &ConfigLoader::mirrorMyvideo);
        QSignalSpy disable(&loader, &ConfigLoader::disableDevice);
        loader.load();
        QCOMPARE(mirror.count(), 1);
        // The stored usingImage of 2 comes back as the signal's argument.
        QCOMPARE(mirror.at(0).at(0).toInt(), 2);
        // No device option was ticked in the first join, so there is nothing to announce.
        QCOMPARE(disable.count(), 0);
    }

    void theVideoPageFollowsTheCameraList() {
        VideoDialog page(nullptr);
        // Without a camera the chooser offers none and says so.
        const QString none = QStringLiteral("未检测到摄像头");
        QVERIFY(!page.form()->label->isHidden());
        // The single entry is the notice itself, not a camera, so a count of 1 does not mean that
        // one was found; the disabled state tells them apart.
        QCOMPARE(page.form()->comCamera->count(), 1);
        QCOMPARE(page.form()->comCamera->currentText(), none);
        QVERIFY(!page.form()->comCamera->isEnabled());
        QVERIFY(!holder()->opened);
        holder()->onNewCamera("/dev/video0", "Desk camera");
        QVERIFY(page.form()->label->isHidden());
        QVERIFY(page.form()->comCamera->isEnabled());
        // Still 1: the camera takes the place of the notice instead of joining it.
        QCOMPARE(page.form()->comCamera->count(), 1);
        QCOMPARE(page.form()->comCamera->currentText(), QStringLiteral("Desk camera"));
        // The first camera to appear is selected and opened without any click.
        QVERIFY(holder()->opened);
        QCOMPARE(holder()->currentCamera(), QStringLiteral("Desk camera"));
        // Removing the only camera must close the holder too and bring the notice back, ready for
        // the next arrival.
        holder()->onRemoveCamera("/dev/video0", "Desk camera");
        QCOMPARE(page.form()->comCamera->currentText(), none);
        QVERIFY(!page.form()->comCamera->isEnabled());
        QVERIFY(!page.form()->label->isHidden());
        QVERIFY(!holder()->opened);
        QVERIFY(page.form()->autoVideoQuality->isHidden());
    }

    void aPartlyCheckedOptionGoesOnToChecked() {
        // 1 is the number of Qt::PartiallyChecked. A click on a three-state box moves one step on,
        // from 1 to 2, so the stored text becomes 2.
        g_pAppConfig->configMap.insert("PPTSupportFlash", "1");
        DocDialog page(nullptr);
        QCOMPARE(page.form()->isPPTSupportFlash->checkState(), Qt::PartiallyChecked);
        page.form()->isPPTSupportFlash->click();
        QCOMPARE(g_pAppConfig->configMap.value("PPTSupportFlash"), QStringLiteral("2"));
    }

    void theHiddenPagesKeepTheirKeysAndOpenOnlyExistingFolders() {
        // These pages are built on their own here, because the settings window does not build
        // them.
        LimitDialog limits(nullptr);
        QCOMPARE(g_pAppConfig->configMap.value("ShareDoc"), QStringLiteral("0"));
        limits.form()->isNote->setCheckState(Qt::Checked);
        QCOMPARE(g_pAppConfig->configMap.value("isNote"), QStringLiteral("2"));
        RecordDialog record(nullptr);
        // Without a stored path the page falls back to the root folder and stores that at once.
        QCOMPARE(record.form()->saveFilePathEdit->text(), QStringLiteral("/"));
        QCOMPARE(g_pAppConfig->configMap.value("saveFilePath"), QStringLiteral("/"));
        QVERIFY(RecordDialog::CanOpenFolder(folder->Folder()));
        QVERIFY(!RecordDialog::CanOpenFolder(folder->FilePath() + ".missing"));
        // The file is written first so that the refusal below is due to its being a file, not to
        // its being absent.
        folder->WriteFile("x:1\n");
        QVERIFY(!RecordDialog::CanOpenFolder(folder->FilePath()));
    }

    // Without a usable speaker the test says so and does not start.
    void theSpeakerTestNeedsADeviceForItsFormat() {
        // Points the sound server address at a socket that does not exist, so the test finds no
        // speaker even on a machine that has one. It has to be set before the page is built.
        qputenv("PULSE_SERVER", "unix:/nonexistent");
        audioDialog page(nullptr);
        page.form()->btnTestAudio->click();
        QVERIFY(!page.form()->prompt->isHidden());
        // The caption stays at its idle text, which shows that playback did not start.
        QCOMPARE(page.form()->btnTestAudio->text(), QStringLiteral("检测"));
        qunsetenv("PULSE_SERVER");
    }

    void theRecordingIsPrivateAndGoesWithThePage() {
        const QString path = audioDialog::RecordingPath();
        const QFileInfo folderInfo(QFileInfo(path).absolutePath());
        // No permission bit for group or others may be set on the folder, so only its owner can
        // reach the recording.
        QCOMPARE(
            folderInfo.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                        QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
            QFile::Permissions());
        {
            // Plants a recording at the fixed path and closes it at the end of the block; building
            // and destroying a page must then remove it, even though that page recorded nothing.
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        { audioDialog page(nullptr); }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(SetDialogTest)
#include "SetDialog_test.moc"
