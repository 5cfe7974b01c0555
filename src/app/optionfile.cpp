/*
 * Reads and writes Option.ini. LoadSettings first makes the Download folder and the preset mode
 * files, writes default options on a first start, and then applies each key=value line of the file
 * in order to Settings and Mode. Lines that do not split, and unknown keys, are skipped. A
 * UsingMode line loads that mode file, and when that fails it shows a message and falls back to
 * the Normal preset. SaveOptions writes the three fixed lines followed by the optional ones.
 */
#include "app/optionfile.h"

#include "app/keyvalueline.h"
#include "app/mode.h"
#include "app/modefile.h"
#include "app/settings.h"
#include "platform/basicnumbers.h"
#include "platform/casepath.h"
#include "platform/messagebox.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int MaxReset = 50;

QStringList defaultOptionLines()
{
    return {QStringLiteral("Reset=5"), QStringLiteral("UsingMode=Normal"), QStringLiteral("AutoOpen=1")};
}

void applyReset(const QString &value, Settings &settings)
{
    const auto number = wholeNumber(value);
    // A value that is not a whole number, or is above 50, is stored as "50". For example, "80"
    // gives the text "50" and a count of 50, while "7" is kept as it is.
    const QString text = (!number || *number > MaxReset) ? QStringLiteral("50") : value;
    settings.setResetText(text);
    // A value that does not fit the field (say -100000) leaves the count as it was.
    if (const auto count = toInt16(wholeNumber(text).value_or(MaxReset)))
        settings.setReset(*count);
}

void applyAutoOpen(const QString &value, Settings &settings)
{
    // Rounding is half-even, so a leading 2.5 gives 2 and 0.5 gives 0. Only 0, 1 and 2 are taken;
    // anything else, such as 3, leaves the value as it was.
    const double rounded = roundHalfEven(leadingNumber(value));
    if (rounded == 0 || rounded == 1 || rounded == 2)
        settings.setAutoOpen(int(rounded));
}

// A number outside 1 to 8 is held to the nearest end; text that is no number leaves the default.
void applyConnections(const QString &value, Settings &settings)
{
    const double rounded = roundHalfEven(leadingNumber(value));
    // For example, 12 becomes 8, 1.5 rounds to 2, and 0.4 rounds to 0 and is ignored.
    if (rounded >= 1)
        settings.setConnections(int(std::min(rounded, 8.0)));
}

void applyUsingMode(const QString &appFolder, const QString &value, Mode &mode, MessageBox &messages)
{
    if (LoadMode(appFolder, value, mode))
        return;
    messages.show(QStringLiteral("读取模式文件失败。程序将使用预设文件。"), applicationTitle());
    WriteDefaultMode(appFolder, mode);
}

} // namespace

QString optionFilePath(const QString &appFolder)
{
    return pathIgnoringCase(appFolder, QStringLiteral("Option.ini"));
}

QString downloadFolder(const QString &appFolder)
{
    return pathIgnoringCase(appFolder, QStringLiteral("Download"));
}

void LoadSettings(const QString &appFolder, Settings &settings, Mode &mode, MessageBox &messages)
{
    QDir().mkpath(downloadFolder(appFolder));
    // The preset files are written before the options are read, so a UsingMode of Reader or
    // Browser finds its file.
    WriteReaderMode(appFolder);
    WriteBrowserMode(appFolder);
    // This is decided before WriteDefaultOptions, because that call creates the file.
    const bool firstStart = !QFileInfo::exists(optionFilePath(appFolder));
    if (firstStart)
        WriteDefaultOptions(appFolder, mode);
    auto lines = readTextFile(optionFilePath(appFolder));
    // A folder we cannot write to still starts with the default options, in memory only.
    if (!lines && firstStart)
        lines = defaultOptionLines();
    // An Option.ini that exists but cannot be read applies nothing, so every setting keeps its
    // current value.
    if (!lines)
        return;
    // A key that appears twice is applied twice, and the later value wins; each UsingMode line
    // loads its mode again.
    for (const QString &line : *lines) {
        const auto kv = splitKeyValue(line);
        if (!kv)
            continue;
        if (kv->key == QStringLiteral("Reset"))
            applyReset(kv->value, settings);
        else if (kv->key == QStringLiteral("AutoOpen"))
            applyAutoOpen(kv->value, settings);
        else if (kv->key == QStringLiteral("UsingMode"))
            applyUsingMode(appFolder, kv->value, mode, messages);
        else if (kv->key == QStringLiteral("Proxy"))
            settings.setProxy(kv->value);
        else if (kv->key == QStringLiteral("Cookies"))
            settings.setCookiesFile(kv->value);
        else if (kv->key == QStringLiteral("Connections"))
            applyConnections(kv->value, settings);
    }
}

void WriteDefaultOptions(const QString &appFolder, Mode &mode)
{
    writeTextFile(optionFilePath(appFolder), defaultOptionLines());
    // The result is ignored. If Normal cannot be loaded, the default line UsingMode=Normal later
    // sends LoadSettings through the message and WriteDefaultMode.
    LoadMode(appFolder, QStringLiteral("Normal"), mode);
}

FileWriteResult SaveOptions(const QString &appFolder, const Settings &settings, const Mode &mode)
{
    QStringList lines{QStringLiteral("Reset=") + settings.resetText(),
                      QStringLiteral("AutoOpen=") + QString::number(settings.autoOpen()),
                      QStringLiteral("UsingMode=") + mode.name()};
    // Written only when set, so a file without them stays as it always was; the cookies file has
    // no field in the window and must survive a save.
    if (!settings.proxy().isEmpty())
        lines.append(QStringLiteral("Proxy=") + settings.proxy());
    if (!settings.cookiesFile().isEmpty())
        lines.append(QStringLiteral("Cookies=") + settings.cookiesFile());
    // Zero means the file named no connection count, so the line is left out.
    if (settings.connections() > 0)
        lines.append(QStringLiteral("Connections=") + QString::number(settings.connections()));
    return writeTextFileReporting(optionFilePath(appFolder), lines);
}
