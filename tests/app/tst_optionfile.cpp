#include "app/mode.h"
#include "app/modefile.h"
#include "app/optionfile.h"
#include "app/settings.h"
#include "platform/textfile.h"
#include "scriptedmessagebox.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

const QString ModeMessage = QStringLiteral("读取模式文件失败。程序将使用预设文件。");

// A fresh app folder with its own records and a scripted message box.
struct StartUp
{
    QTemporaryDir dir;
    Settings settings;
    Mode mode;
    ScriptedMessageBox messages;

    QString path(const QString &name) const { return dir.filePath(name); }
    void writeOptions(const QByteArray &bytes)
    {
        QVERIFY(writeBytes(path(QStringLiteral("Option.ini")), bytes));
    }
    void writeMode(const QString &name, const QByteArray &bytes)
    {
        QVERIFY(writeBytes(path(QStringLiteral("Mode/") + name + QStringLiteral(".tdm")), bytes));
    }
    void load() { LoadSettings(dir.path(), settings, mode, messages); }
};

} // namespace

class TestOptionFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStart()
    {
        StartUp s;
        s.load();
        QVERIFY(QFileInfo(s.path(QStringLiteral("Download"))).isDir());
        QCOMPARE(readBytes(s.path(QStringLiteral("Option.ini"))),
                 QByteArray("Reset=5\r\nUsingMode=Normal\r\nAutoOpen=1\r\n"));
        QCOMPARE(readBytes(s.path(QStringLiteral("Mode/Normal.tdm"))),
                 QByteArray("BlockUrl=javascript,void,download,class=,src=\r\n"
                            "BlockImg=logo,bar,icons,shadow,avatars\r\n"
                            "SearchKW=\r\nKWUsing=0\r\nDownMode=0\r\n"));
        QCOMPARE(s.messages.shown.size(), 1);
        QCOMPARE(s.messages.shown[0].text, ModeMessage);
        QCOMPARE(s.messages.shown[0].title, QStringLiteral("Tavrin漫画下载器"));
        QVERIFY(s.messages.shown[0].buttons == MessageBox::Buttons::Ok);
        QCOMPARE(s.mode.name(), QStringLiteral("Normal"));
        QCOMPARE(s.mode.blockUrl(), QStringLiteral("javascript,void,download,class=,src="));
        QCOMPARE(s.settings.reset(), qint16(5));
        QCOMPARE(s.settings.autoOpen(), 1);

        // The second start finds everything in place and says nothing.
        StartUp again;
        QVERIFY(QFile::copy(s.path(QStringLiteral("Option.ini")), again.path(QStringLiteral("Option.ini"))));
        QDir().mkpath(again.path(QStringLiteral("Mode")));
        QVERIFY(QFile::copy(s.path(QStringLiteral("Mode/Normal.tdm")),
                            again.path(QStringLiteral("Mode/Normal.tdm"))));
        again.load();
        QCOMPARE(again.messages.shown.size(), 0);
        QCOMPARE(again.mode.name(), QStringLiteral("Normal"));
    }

    // Every start makes sure of the Reader mode beside the others, silently, and leaves every
    // other mode file as it is, byte for byte.
    void readerModeIsWrittenWhenMissing_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QByteArray>("normal"); // Normal.tdm before the start; empty: none
        QTest::addColumn<int>("messages");
        QTest::addColumn<QString>("active");
        const QByteArray preset("BlockUrl=javascript,void,download,class=,src=\r\n"
                                "BlockImg=logo,bar,icons,shadow,avatars\r\nSearchKW=\r\nKWUsing=0\r\nDownMode=0\r\n");
        const QByteArray saved("BlockUrl=a\r\nBlockImg=b\r\nSearchKW=\r\nKWUsing=False\r\nDownMode=True\r\n");
        QTest::newRow("first start") << QByteArray() << QByteArray() << 1 << "Normal";
        QTest::newRow("preset Normal") << QByteArray("UsingMode=Normal\r\n") << preset << 0 << "Normal";
        QTest::newRow("Normal saved by the settings window")
            << QByteArray("UsingMode=Normal\r\n") << saved << 0 << "Normal";
        QTest::newRow("Reader in use") << QByteArray("UsingMode=Reader\r\n") << saved << 0 << "Reader";
    }
    void readerModeIsWrittenWhenMissing()
    {
        QFETCH(QByteArray, options);
        QFETCH(QByteArray, normal);
        QFETCH(int, messages);
        QFETCH(QString, active);
        StartUp s;
        if (!options.isEmpty())
            s.writeOptions(options);
        if (!normal.isEmpty())
            s.writeMode(QStringLiteral("Normal"), normal);
        s.load();
        QCOMPARE(s.messages.shown.size(), messages);
        QCOMPARE(s.mode.name(), active);
        QCOMPARE(s.mode.readerPage(), active == QStringLiteral("Reader"));
        QVERIFY(readBytes(s.path(QStringLiteral("Mode/Reader.tdm"))).endsWith("ReaderPage=1\r\nScriptImg=1\r\nChapterEnd=1\r\n"));
        QVERIFY(readBytes(s.path(QStringLiteral("Mode/Browser.tdm"))).endsWith("ReaderPage=1\r\nChapterEnd=1\r\nBrowserPage=1\r\n"));
        if (!normal.isEmpty())
            QCOMPARE(readBytes(s.path(QStringLiteral("Mode/Normal.tdm"))), normal);

        // The next start finds it and changes nothing.
        const QByteArray edited("ReaderPage=1\r\n");
        s.writeMode(QStringLiteral("Reader"), edited);
        s.messages.shown.clear();
        s.load();
        QCOMPARE(s.messages.shown.size(), 0);
        QCOMPARE(readBytes(s.path(QStringLiteral("Mode/Reader.tdm"))), edited);
    }

    void reset_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("reset");
        QTest::addColumn<QString>("text");
        QTest::newRow("3") << QByteArray("Reset=3") << 3 << "3";
        QTest::newRow("80 capped") << QByteArray("Reset=80") << 50 << "50";
        QTest::newRow("50 kept") << QByteArray("Reset=50") << 50 << "50";
        QTest::newRow("letters") << QByteArray("Reset=abc") << 50 << "50";
        QTest::newRow("empty value") << QByteArray("Reset=") << 50 << "50";
        QTest::newRow("2.5 to even, text kept") << QByteArray("Reset=2.5") << 2 << "2.5";
        QTest::newRow("3.5 to even") << QByteArray("Reset=3.5") << 4 << "3.5";
        QTest::newRow("negative kept") << QByteArray("Reset=-2") << -2 << "-2";
        QTest::newRow("lower-case key ignored") << QByteArray("reset=9") << 7 << "7";
        QTest::newRow("space before = ignored") << QByteArray("Reset =9") << 7 << "7";
        QTest::newRow("too small for the field") << QByteArray("Reset=-100000") << 7 << "-100000";
    }
    void reset()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, reset);
        QFETCH(QString, text);
        StartUp s;
        s.writeOptions(line + "\r\n");
        s.settings.setReset(7);
        s.settings.setResetText(QStringLiteral("7"));
        QSignalSpy spy(&s.settings, &Settings::changed);
        s.load();
        QCOMPARE(int(s.settings.reset()), reset);
        QCOMPARE(s.settings.resetText(), text);
        // The settings window follows every change, and only changes.
        QCOMPARE(spy.isEmpty(), reset == 7 && text == QStringLiteral("7"));
    }

    void autoOpen_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("1") << QByteArray("1") << 1;
        QTest::newRow("2 indeterminate") << QByteArray("2") << 2;
        QTest::newRow("7 unchanged") << QByteArray("7") << 1;
        QTest::newRow("-1 unchanged") << QByteArray("-1") << 1;
        QTest::newRow("letters off") << QByteArray("yes") << 0;
        QTest::newRow("0.6 rounds to 1") << QByteArray("0.6") << 1;
        QTest::newRow("2.5 rounds to 2") << QByteArray("2.5") << 2;
    }
    void autoOpen()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        StartUp s;
        s.writeOptions("AutoOpen=" + value + "\r\n");
        s.settings.setAutoOpen(1);
        s.load();
        QCOMPARE(s.settings.autoOpen(), expected);
    }

    void modeNameKeepsEquals()
    {
        StartUp s;
        s.writeMode(QStringLiteral("My=Mode"), "BlockImg=x\r\n");
        s.writeOptions("UsingMode=My=Mode\r\n");
        s.load();
        QCOMPARE(s.mode.name(), QStringLiteral("My=Mode"));
        QCOMPARE(s.mode.blockImg(), QStringLiteral("x"));
        QVERIFY(s.messages.shown.isEmpty());
    }

    void repeatedKeysLastWins()
    {
        StartUp s;
        s.writeMode(QStringLiteral("A"), "BlockImg=a\r\nDownMode=1\r\n");
        s.writeMode(QStringLiteral("B"), "BlockImg=b\r\n");
        s.writeOptions("Reset=3\r\nUsingMode=A\r\nUsingMode=B\r\nReset=4\r\n");
        s.load();
        QCOMPARE(s.settings.reset(), qint16(4));
        QCOMPARE(s.mode.name(), QStringLiteral("B"));
        QCOMPARE(s.mode.blockImg(), QStringLiteral("b"));
        QVERIFY(s.mode.downMode()); // B names no DownMode: A's stays
    }

    // Each failing UsingMode line tells the user and makes the preset active until a later line loads.
    void failingModeFallsBackUntilALaterOneLoads_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("blockImg");
        const QString preset = QStringLiteral("logo,bar,icons,shadow,avatars");
        QTest::newRow("missing, then B") << QByteArray("UsingMode=Missing\r\nUsingMode=B\r\n") << 1 << "B"
                                         << "b";
        QTest::newRow("B, then missing")
            << QByteArray("UsingMode=B\r\nUsingMode=Missing\r\n") << 1 << "Normal" << preset;
        QTest::newRow("missing twice")
            << QByteArray("UsingMode=Missing\r\nUsingMode=Other\r\n") << 2 << "Normal" << preset;
        QTest::newRow("empty name") << QByteArray("UsingMode=\r\n") << 1 << "Normal" << preset;
    }
    void failingModeFallsBackUntilALaterOneLoads()
    {
        QFETCH(QByteArray, options);
        QFETCH(int, messages);
        QFETCH(QString, name);
        QFETCH(QString, blockImg);
        StartUp s;
        s.writeMode(QStringLiteral("B"), "BlockImg=b\r\n");
        s.writeOptions(options);
        s.load();
        QCOMPARE(s.messages.shown.size(), messages);
        for (const auto &shown : std::as_const(s.messages.shown)) {
            QCOMPARE(shown.text, ModeMessage);
            QCOMPARE(shown.title, QStringLiteral("Tavrin漫画下载器"));
        }
        QVERIFY(QFileInfo::exists(s.path(QStringLiteral("Mode/Normal.tdm"))));
        QCOMPARE(s.mode.name(), name);
        QCOMPARE(s.mode.blockImg(), blockImg);
        QCOMPARE(s.mode.blockUrl(), QStringLiteral("javascript,void,download,class=,src="));
    }

    void filesFoundWithoutCase()
    {
        StartUp s;
        QVERIFY(writeBytes(s.path(QStringLiteral("OPTION.INI")), "Reset=3\r\nUsingMode=A\r\n"));
        QVERIFY(writeBytes(s.path(QStringLiteral("mode/a.TDM")), "BlockImg=a\r\n"));
        QVERIFY(QDir().mkpath(s.path(QStringLiteral("download"))));
        s.load();
        QCOMPARE(s.settings.reset(), qint16(3));
        QCOMPARE(s.mode.name(), QStringLiteral("A"));
        QCOMPARE(s.mode.blockImg(), QStringLiteral("a"));
        QVERIFY(s.messages.shown.isEmpty());
        // Nothing made twice under the other spelling.
        QCOMPARE(
            QDir(s.dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
            (QStringList{QStringLiteral("download"), QStringLiteral("mode"), QStringLiteral("OPTION.INI")}));
    }

    void emptyFileSetsNothing()
    {
        StartUp s;
        s.writeOptions({});
        s.mode.setName(QStringLiteral("before"));
        s.settings.setReset(9);
        s.load();
        QVERIFY(s.messages.shown.isEmpty());
        QCOMPARE(s.mode.name(), QStringLiteral("before"));
        QCOMPARE(s.settings.reset(), qint16(9));
        // The preset mode is not written; only the Reader and Browser modes every start makes sure of.
        QCOMPARE(QDir(s.path(QStringLiteral("Mode"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Browser.tdm"), QStringLiteral("Reader.tdm")}));
    }

    void unreadableFileLoadsNothing()
    {
        StartUp s;
        // A folder where the file should be cannot be read, whoever runs the test.
        QVERIFY(QDir().mkpath(s.path(QStringLiteral("Option.ini"))));
        s.load();
        QVERIFY(s.messages.shown.isEmpty());
        QCOMPARE(s.settings.reset(), qint16(5));
        QCOMPARE(s.mode.name(), QString());
    }

    void garbageNeverStopsTheStart_data()
    {
        QTest::addColumn<QByteArray>("options");
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary.append(char(i));
        QTest::newRow("binary") << binary;
        QTest::newRow("megabyte line") << QByteArray("Reset=") + QByteArray(1 << 20, '9') + "\r\n";
        QTest::newRow("no equals") << QByteArray("just some words\r\n\r\n");
        QTest::newRow("invalid gbk") << QByteArray("UsingMode=\x81\x20\xFF\r\nReset=\xFE\r\n");
        QTest::newRow("nul bytes") << QByteArrayLiteral("Reset=3\0\0\r\nAutoOpen=\0");
        QTest::newRow("mode outside the folder") << QByteArray("UsingMode=../../etc/passwd\r\n");
    }
    void garbageNeverStopsTheStart()
    {
        QFETCH(QByteArray, options);
        StartUp s;
        s.writeOptions(options);
        s.load();
        QVERIFY(s.settings.reset() <= 50);
        QVERIFY(s.messages.shown.size() <= 1);
    }

    void chineseModeName()
    {
        StartUp s;
        s.writeMode(QStringLiteral("漫画"), "DownMode=True\r\n");
        QVERIFY(writeTextFile(s.path(QStringLiteral("Option.ini")), {QStringLiteral("UsingMode=漫画")}));
        s.load();
        QCOMPARE(s.mode.name(), QStringLiteral("漫画"));
        QVERIFY(s.mode.downMode());
    }

    void unwritableFolderStartsWithDefaultsInMemory_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("links into a missing folder") << false;
        QTest::newRow("read-only folder") << true;
    }
    void unwritableFolderStartsWithDefaultsInMemory()
    {
        QFETCH(bool, readOnlyFolder);
        StartUp s;
        if (readOnlyFolder) {
            if (::geteuid() == 0)
                QSKIP("root writes into a read-only folder; the other row covers the case");
            QVERIFY(QFile::setPermissions(s.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        } else {
            // Links into a folder that does not exist cannot be written through, even by root.
            const QString nowhere = s.path(QStringLiteral("missing/deeper"));
            QVERIFY(
                QFile::link(nowhere + QStringLiteral("/Option.ini"), s.path(QStringLiteral("Option.ini"))));
            QVERIFY(QFile::link(nowhere + QStringLiteral("/Mode"), s.path(QStringLiteral("Mode"))));
        }
        s.load();
        QFile::setPermissions(s.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(s.messages.shown.size(), 1);
        QCOMPARE(s.settings.reset(), qint16(5));
        QCOMPARE(s.settings.autoOpen(), 1);
        QCOMPARE(s.mode.name(), QStringLiteral("Normal"));
        QCOMPARE(s.mode.blockImg(), QStringLiteral("logo,bar,icons,shadow,avatars"));
        QVERIFY(!QFileInfo::exists(s.path(QStringLiteral("Mode/Normal.tdm"))));
    }

    void saveWritesTheWindowsOrder()
    {
        StartUp s;
        s.settings.setResetText(QStringLiteral("2.5"));
        s.settings.setAutoOpen(2);
        s.mode.setName(QStringLiteral("漫画"));
        QVERIFY(SaveOptions(s.dir.path(), s.settings, s.mode));
        QCOMPARE(readBytes(s.path(QStringLiteral("Option.ini"))),
                 QByteArray("Reset=2.5\r\nAutoOpen=2\r\nUsingMode=\xC2\xFE\xBB\xAD\r\n"));
    }

    // Proxy and Cookies read as written (a password, "=" and blanks kept) and written back after
    // the window's three keys, so a save never loses the cookies file the window does not show.
    void proxyAndCookiesRoundTrip()
    {
        StartUp s;
        s.writeMode(QStringLiteral("Normal"), "DownMode=0\r\n");
        const QByteArray lines = "Reset=5\r\nAutoOpen=1\r\nUsingMode=Normal\r\n"
                                 "Proxy=socks5h://me:p=w@10.0.0.1:1080\r\nCookies=\xCE\xD2/cookies.txt\r\n";
        s.writeOptions("Unknown=1\r\n" + lines);
        s.load();
        QCOMPARE(s.settings.proxy(), QStringLiteral("socks5h://me:p=w@10.0.0.1:1080"));
        QCOMPARE(s.settings.cookiesFile(), QStringLiteral("我/cookies.txt"));
        QVERIFY(s.messages.shown.isEmpty());
        QVERIFY(SaveOptions(s.dir.path(), s.settings, s.mode));
        QCOMPARE(readBytes(s.path(QStringLiteral("Option.ini"))), lines);

        s.settings.setProxy({});
        s.settings.setCookiesFile({});
        QVERIFY(SaveOptions(s.dir.path(), s.settings, s.mode));
        QCOMPARE(readBytes(s.path(QStringLiteral("Option.ini"))),
                 QByteArray("Reset=5\r\nAutoOpen=1\r\nUsingMode=Normal\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestOptionFile)
#include "tst_optionfile.moc"
