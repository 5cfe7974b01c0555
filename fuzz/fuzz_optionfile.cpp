// Start-up with the input as Option.ini, beside two mode files and a mode file outside the app
// folder that no name may reach.

#include "app/mode.h"
#include "app/modefile.h"
#include "app/optionfile.h"
#include "app/settings.h"
#include "fuzzcheck.h"
#include "platform/casepath.h"
#include "platform/textfile.h"
#include "scratchfolder.h"
#include "scriptedmessagebox.h"

namespace {

// Written as BlockUrl into two mode files that lie outside app/Mode (one in the scratch root, one
// in the app folder), so a mode loaded from either would show it.
const QString outsideMarker = QStringLiteral("outside-the-app-folder");

// The values the input's lines give for the key, in order.
QStringList valuesOf(const QStringList &lines, const QString &key)
{
    QStringList values;
    for (const QString &line : lines) {
        // Only a line starting exactly with the key and '=' counts, case and blanks included:
        // "UsingMode=My=Mode" gives "My=Mode", while "usingmode=Comic" gives nothing.
        if (line.startsWith(key + u'='))
            values.append(line.mid(key.size() + 1));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();
    static ScratchFolder scratch;
    // The folder is static and reused by every run, so it is emptied first and no file from an
    // earlier input is left behind.
    scratch.clear();
    const QByteArray bytes = inputBytes(data, size);
    FUZZ_CHECK(scratch.write(QStringLiteral("app/Option.ini"), bytes));
    FUZZ_CHECK(scratch.write(QStringLiteral("app/Mode/Comic.tdm"), "BlockUrl=comic\r\nDownMode=True\r\n"));
    // A mode whose name holds '=' checks that a UsingMode value is taken whole, after only the
    // first '='.
    FUZZ_CHECK(scratch.write(QStringLiteral("app/Mode/My=Mode.tdm"), "BlockImg=my\r\n"));
    FUZZ_CHECK(scratch.write(QStringLiteral("outside.tdm"), "BlockUrl=" + outsideMarker.toLatin1() + "\r\n"));
    FUZZ_CHECK(scratch.write(QStringLiteral("app/outside.tdm"), "BlockUrl=" + outsideMarker.toLatin1() + "\r\n"));

    const QString appFolder = scratch.filePath(QStringLiteral("app"));
    Settings settings;
    Mode mode;
    // Records each message start-up would show instead of showing it, for the checks below.
    ScriptedMessageBox messages;
    LoadSettings(appFolder, settings, mode, messages);

    // The lines come from the written file, so the expected values are the input's own.
    const QStringList lines = readTextFile(scratch.filePath(QStringLiteral("app/Option.ini"))).value();
    FUZZ_CHECK(settings.reset() <= 50);
    FUZZ_CHECK(settings.autoOpen() >= 0 && settings.autoOpen() <= 2);
    // The Reset text is either "5" or "50", or else exactly the value that some Reset line gives.
    FUZZ_CHECK(settings.resetText() == QStringLiteral("5") || settings.resetText() == QStringLiteral("50") ||
               valuesOf(lines, QStringLiteral("Reset")).contains(settings.resetText()));
    for (const ScriptedMessageBox::Shown &shown : std::as_const(messages.shown))
        FUZZ_CHECK(shown.text == QStringLiteral("读取模式文件失败。程序将使用预设文件。"));

    // The active mode is one of the Mode folder's, never a file elsewhere.
    FUZZ_CHECK(mode.blockUrl() != outsideMarker);
    // Every UsingMode line is collected, since the mode chosen may be the value of any of them.
    const QStringList usingModes = valuesOf(lines, QStringLiteral("UsingMode"));
    if (usingModes.isEmpty()) {
        FUZZ_CHECK(mode.name().isEmpty() && messages.shown.isEmpty());
    } else {
        FUZZ_CHECK(!findIgnoringCase(modeFolder(appFolder), mode.name() + QStringLiteral(".tdm")).isEmpty());
        // "Normal" is allowed as well, for when no named mode could be loaded.
        FUZZ_CHECK(usingModes.contains(mode.name()) || mode.name() == QStringLiteral("Normal"));
    }

    // Nothing is written but the preset mode files.
    const QStringList expected = {QStringLiteral("app"),
                                  QStringLiteral("app/Download"),
                                  QStringLiteral("app/Mode"),
                                  QStringLiteral("app/Mode/Browser.tdm"),
                                  QStringLiteral("app/Mode/Comic.tdm"),
                                  QStringLiteral("app/Mode/My=Mode.tdm"),
                                  QStringLiteral("app/Mode/Normal.tdm"),
                                  QStringLiteral("app/Mode/Reader.tdm"),
                                  QStringLiteral("app/Option.ini"),
                                  QStringLiteral("app/outside.tdm"),
                                  QStringLiteral("outside.tdm")};
    // Every path under the scratch folder must be listed, so any other file start-up creates fails
    // the check.
    for (const QString &entry : scratch.entries())
        FUZZ_CHECK(expected.contains(entry));
    return 0;
}
