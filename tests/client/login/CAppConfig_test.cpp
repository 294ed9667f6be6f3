/*
 * Checks how CAppConfig loads, keeps and saves its key:value settings file. The tests that use
 * TempSettingsFolder put the file in place first, then call Open and look at configMap, or change
 * the map, call WriteConfig and compare the bytes on disk. Two tests point XDG_CONFIG_HOME at a
 * path of their own and use GetAppConfigInstance directly, so they call Destory themselves at the
 * end. The environment has to be set before the instance is fetched, as the expected path derives
 * from it.
 */
#include "client/login/CAppConfig.h"

#include <QtTest>

#include "client/support/QtMessageLog.h"
#include "client/support/TempSettingsFolder.h"

using Entries = QMap<QString, QString>;
// The alias keeps the comma of QMap<QString, QString> out of the macro call, where it would split
// the argument in two.
Q_DECLARE_METATYPE(Entries)

class CAppConfigTest : public QObject {
    Q_OBJECT

private slots:
    void NoFileGivesAnEmptyFileAndAnEmptyMap() {
        TempSettingsFolder folder;
        // Shows that the folder helper did not create the file, so its existence further down is
        // the work of Open.
        QVERIFY(!QFile::exists(folder.FilePath()));
        CAppConfig* config = folder.Open();
        QVERIFY(config->configMap.isEmpty());
        QVERIFY(QFile::exists(folder.FilePath()));
        QCOMPARE(folder.ReadFile(), QByteArray());
    }

    void TheFolderIsMadeWithItsMissingParents() {
        QTemporaryDir base;
        const QString deep = base.path() + QStringLiteral("/not/yet");
        qputenv("XDG_CONFIG_HOME", deep.toUtf8());
        CAppConfig* config = CAppConfig::GetAppConfigInstance();
        QCOMPARE(config->getConfigPath(), deep + QStringLiteral("/brenvik"));
        QVERIFY(QFile::exists(deep + QStringLiteral("/brenvik/info_config.ini")));
        CAppConfig::Destory();
    }

    void LinesAreReadAsTheirKeyAndValue_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Entries>("entries");
        QTest::newRow("plain") << QByteArray("site:meet.example\nconfId:12345678\n")
                               << Entries{{"site", "meet.example"}, {"confId", "12345678"}};
        // A key with nothing after its colon gets no entry at all, rather than one with an empty
        // value.
        QTest::newRow("empty value is not read back")
            << QByteArray("username:\nsite:a\n") << Entries{{"site", "a"}};
        QTest::newRow("no colon is skipped")
            << QByteArray("junk\nsite:a\n") << Entries{{"site", "a"}};
        // Only the first colon separates: the key is site, and the value keeps the colons after
        // http and before 8080.
        QTest::newRow("split at the first colon")
            << QByteArray("site:http://a:8080/x\n") << Entries{{"site", "http://a:8080/x"}};
        QTest::newRow("the later duplicate wins")
            << QByteArray("site:a\nsite:b\n") << Entries{{"site", "b"}};
        QTest::newRow("last line without a line feed")
            << QByteArray("site:a\nconfId:9") << Entries{{"site", "a"}, {"confId", "9"}};
        QTest::newRow("carriage returns are line ends")
            << QByteArray("site:a\r\nconfId:9\r\n") << Entries{{"site", "a"}, {"confId", "9"}};
        // In the file this reads a\nb\rc\\d\x. The first two escapes become a line feed and a
        // carriage return, the doubled backslash becomes one, and the unknown \x keeps its
        // backslash.
        QTest::newRow("escapes are undone")
            << QByteArray("username:a\\nb\\rc\\\\d\\x\n") << Entries{{"username", "a\nb\rc\\d\\x"}};
        QTest::newRow("utf-8") << QByteArray("username:\xe5\xbc\xa0\xe4\xb8\x89\n")
                               << Entries{{"username", QStringLiteral("张三")}};
        // The explicit length is needed because a plain literal would end at the first zero byte;
        // the 27 bytes run up to host:h. The first line is cut to site:ab, and the second, which
        // starts with a zero, has no text left and is skipped.
        QTest::newRow("text after a zero byte is lost")
            << QByteArray("site:ab\0cd\n\0confId:1\nhost:h\n", 27)
            << Entries{{"site", "ab"}, {"host", "h"}};
        // The value is 1 << 20, that is 1048576 bytes. No shortened site entry may appear, and the
        // line after it must still be read.
        QTest::newRow("a megabyte line is dropped whole")
            << (QByteArray("site:") + QByteArray(1 << 20, 'x') + "\nhost:h\n")
            << Entries{{"host", "h"}};
        // Each of the three bytes before the colon is invalid UTF-8 and becomes one replacement
        // character, EF BF BD, so the key has three of them.
        QTest::newRow("junk bytes do not stop the reading")
            << QByteArray("\xff\xfe\x80:\x01\x02\nhost:h\n")
            << Entries{{"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", "\x01\x02"}, {"host", "h"}};
    }
    void LinesAreReadAsTheirKeyAndValue() {
        QFETCH(QByteArray, file);
        QFETCH(Entries, entries);
        TempSettingsFolder folder;
        folder.WriteFile(file);
        QCOMPARE(folder.Open()->configMap, entries);
    }

    void WritingSortsTheKeysAndKeepsThePasswordInMemory() {
        TempSettingsFolder folder;
        CAppConfig* config = folder.Open();
        config->configMap["site"] = "meet.example";
        config->configMap["confPwd"] = "secret";
        config->configMap["confId"] = "12345678";
        config->configMap["username"] = "Ann\nB\\C\r";
        config->configMap["needLogin"] = "1";
        config->WriteConfig();
        // The lines come in key order, not in the order of assignment, and confPwd is absent. The
        // line feed, backslash and carriage return in the name are escaped, which keeps the entry
        // on one line.
        QCOMPARE(folder.ReadFile(), QByteArray("confId:12345678\nneedLogin:1\nsite:meet.example\n"
                                               "username:Ann\\nB\\\\C\\r\n"));
        QCOMPARE(config->configMap.value("confPwd"), QStringLiteral("secret"));

        // Copied before the file is opened again, so the comparison does not depend on what
        // becomes of config.
        Entries written = config->configMap;
        written.remove("confPwd");
        QCOMPARE(folder.Open()->configMap, written);
    }

    // The new file is written beside the old one and renamed over it: a write that cannot
    // be made leaves the old settings whole, and the next one that can replaces them.
    void AFailedWriteLeavesTheOldSettings() {
        TempSettingsFolder folder;
        folder.WriteFile("site:old.example\n");
        CAppConfig* config = folder.Open();
        config->configMap["site"] = "new.example";
        // A directory with the name of the new file keeps that file from being opened for writing.
        QVERIFY(QDir().mkpath(folder.FilePath() + ".new"));  // in the way of the new file
        config->WriteConfig();
        QCOMPARE(folder.ReadFile(), QByteArray("site:old.example\n"));
        QVERIFY(QDir().rmdir(folder.FilePath() + ".new"));
        // The map still holds new.example from before the failed attempt, so nothing is set again.
        config->WriteConfig();
        QCOMPARE(folder.ReadFile(), QByteArray("site:new.example\n"));
        QVERIFY(!QFile::exists(folder.FilePath() + ".new"));
    }

    void ConfIdIsReadWithoutAddingTheKey() {
        TempSettingsFolder folder;
        CAppConfig* config = folder.Open();
        QCOMPARE(config->getConfId(), QString());
        // Guards against a lookup with operator[] on the map, which would insert an empty confId.
        QVERIFY(!config->configMap.contains("confId"));
        config->configMap["confId"] = "42";
        QCOMPARE(config->getConfId(), QStringLiteral("42"));
    }

    void AnUnusableFolderIsReportedAndLeavesTheMapEmpty() {
        QTemporaryDir base;
        // A regular file stands where the parent folder should be, so no folder can be made
        // beneath it.
        const QString blocker = base.path() + QStringLiteral("/file");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());

        // Must exist before the instance is fetched, since the first messages come while it loads.
        QtMessageLog log;
        CAppConfig* config = CAppConfig::GetAppConfigInstance();
        QVERIFY(config->configMap.isEmpty());
        QVERIFY(log.Contains(QStringLiteral("创建 brenvik 文件夹失败")));
        QCOMPARE(log.Count(QStringLiteral("打开配置文件失败")), 1);

        config->configMap["site"] = "a";
        config->WriteConfig();
        // Loading gave one report and the failed write adds exactly one more.
        QCOMPARE(log.Count(QStringLiteral("打开配置文件失败")), 2);
        CAppConfig::Destory();
    }
};

QTEST_GUILESS_MAIN(CAppConfigTest)
#include "CAppConfig_test.moc"
