/*
 * Writes texts into the settings map, runs a load and counts the signals that follow, then takes
 * one setting through a join into the video area. The settings folder has to be opened first,
 * because the map it gives access to is the one the loader reads.
 */
#include "client/mainwindow/ConfigLoader.h"

#include <QSignalSpy>
#include <QtTest>

#include "client/mainwindow/VideoDisplayWidget.h"
#include "client/support/TempSettingsFolder.h"

// The stored video choices at a join: exactly "0" and "2" are announced, anything else is not.
class ConfigLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void onlyCheckStatesAreAnnounced_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("emissions");
        QTest::addColumn<int>("value");
        // The value column is compared only in rows that expect a signal, so the 0 in the three
        // silent rows is a filler.
        QTest::newRow("unchecked") << "0" << 1 << 0;
        QTest::newRow("checked") << "2" << 1 << 2;
        QTest::newRow("partly checked") << "1" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("other text") << "yes" << 0 << 0;
    }
    void onlyCheckStatesAreAnnounced() {
        QFETCH(QString, stored);
        QFETCH(int, emissions);
        QFETCH(int, value);
        TempSettingsFolder folder;
        CAppConfig* config = folder.Open();
        // All four settings get the same text, so one row checks four signals for the same count
        // and value.
        const char* keys[] = {"usingImage", "joinCloseVideo", "alwayshowName", "autoVideoQuality"};
        for (const char* key : keys) config->configMap.insert(key, stored);
        ConfigLoader loader;
        QSignalSpy mirror(&loader, &ConfigLoader::mirrorMyvideo);
        QSignalSpy disable(&loader, &ConfigLoader::disableDevice);
        QSignalSpy names(&loader, &ConfigLoader::alwaysShowName);
        QSignalSpy quality(&loader, &ConfigLoader::autosetMyvideo);
        loader.load();
        for (QSignalSpy* spy : {&mirror, &disable, &names, &quality}) {
            QCOMPARE(spy->count(), emissions);
            if (emissions) QCOMPARE(spy->at(0).at(0).toInt(), value);
        }
    }

    void withoutSettingsNothingIsAnnouncedAndTheKeysAreEnteredEmpty() {
        TempSettingsFolder folder;
        CAppConfig* config = folder.Open();
        ConfigLoader loader;
        QSignalSpy mirror(&loader, &ConfigLoader::mirrorMyvideo);
        loader.load();
        QCOMPARE(mirror.count(), 0);
        // value() returns an empty text for a missing key too, so contains() is needed to prove
        // that the load entered it.
        for (const char* key :
             {"usingImage", "joinCloseVideo", "alwayshowName", "autoVideoQuality"})
            QVERIFY(config->configMap.contains(key) && config->configMap.value(key).isEmpty());
    }

    void aJoinAppliesTheStoredNameSetting() {
        TempSettingsFolder folder;
        folder.Open()->configMap.insert("alwayshowName", "0");
        VideoDisplayWidget area(QSize(316, 179), nullptr);
        // Names are visible before the join, so their absence afterwards comes from the stored
        // "0".
        QVERIFY(area.showsNames());
        area.onJoinOK();
        QVERIFY(!area.showsNames());
        QVERIFY(area.m_bJoined);
    }
};

QTEST_MAIN(ConfigLoaderTest)
#include "ConfigLoader_test.moc"
