// The manual page and the shell completions name the commands and options "tavrin --help" names, no
// more and no fewer, so a command or option added to the program and forgotten in one of them fails here.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct Names
{
    QSet<QString> commands;
    QSet<QString> options;
    QSet<QString> valued; // the options that take a value
    QSet<QString> variables;
    QSet<QString> statuses;
};

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

QSet<QString> matches(const QString &text, const QRegularExpression &pattern)
{
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.insert(match.captured(1));
    return found;
}

// "-i", "--input-file": a dash after a blank, a quote or a bracket, then a letter.
QSet<QString> optionsIn(const QString &text)
{
    static const QRegularExpression option(
        QStringLiteral(R"((?:^|[\s,\[|'{(*)])(--?[A-Za-z][A-Za-z0-9-]*))"));
    return matches(text, option);
}

// An option's tag ends with its value's name in capitals: "--wait SECONDS".
bool namesValue(const QString &tag)
{
    static const QRegularExpression valueName(QStringLiteral(" [A-Z]+$"));
    return tag.contains(valueName);
}

// The help: commands are the lines of "Commands:" at two blanks; an option line starts with a dash
// and ends its tag where the description starts, two blanks on.
Names helpNames(const QString &help)
{
    Names names;
    QString heading;
    for (const QString &line : help.split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u' '))
            heading = line;
        if (heading == u"Commands:" && line.size() > 2 && line.startsWith(QLatin1String("  ")) &&
            line.at(2) != u' ')
            names.commands.insert(line.mid(2).section(u' ', 0, 0));
        if (!line.trimmed().startsWith(u'-'))
            continue;
        const QString tag = line.trimmed().section(QStringLiteral("  "), 0, 0);
        names.options += optionsIn(tag);
        if (namesValue(tag))
            names.valued += optionsIn(tag);
    }
    names.variables =
        matches(help, QRegularExpression(QStringLiteral(R"(\b(TAVRIN_[A-Z_]+|[a-z]+_proxy)\b)")));
    const qsizetype exit = help.indexOf(QLatin1String("Exit status:"));
    const QString exitParagraph = help.mid(exit, help.indexOf(QLatin1String("\n\n"), exit) - exit);
    names.statuses = matches(exitParagraph, QRegularExpression(QStringLiteral(R"(\b(\d+)\b)")));
    return names;
}

// A troff line as the reader sees it: no font changes, no macro, no quotes, plain hyphens.
QString plainTroff(QString line)
{
    static const QRegularExpression font(QStringLiteral(R"(\\f[BIRP])"));
    line.remove(font).replace(QLatin1String("\\-"), QLatin1String("-")).remove(u'"');
    if (line.startsWith(u'.'))
        line = line.section(u' ', 1);
    return line.trimmed();
}

// The manual: the tags of the .TP entries, by the section they stand in.
Names manualNames(const QString &source)
{
    static const QRegularExpression word(QStringLiteral(R"(([A-Za-z_]+))"));
    Names names;
    QString section;
    bool tagFollows = false;
    for (const QString &line : source.split(u'\n')) {
        if (line.startsWith(QLatin1String(".SH "))) {
            section = plainTroff(line);
        } else if (line.startsWith(QLatin1String(".TP"))) {
            tagFollows = true;
        } else if (tagFollows) {
            tagFollows = false;
            const QString tag = plainTroff(line);
            if (section == u"COMMANDS") {
                names.commands.insert(tag.section(u' ', 0, 0));
            } else if (section == u"OPTIONS") {
                names.options += optionsIn(tag);
                if (namesValue(tag))
                    names.valued += optionsIn(tag);
            } else if (section == u"ENVIRONMENT") {
                names.variables += matches(tag, word);
            } else if (section == u"EXIT STATUS") {
                names.statuses.insert(tag);
            }
        }
    }
    return names;
}

// bash: the word lists at the top of the file; the options that take a value are the patterns of
// the case in _tavrin_value.
Names bashNames(const QString &source)
{
    static const QRegularExpression valuePattern(QStringLiteral(R"(^ +(-[-a-z| ]*)\))"),
                                                 QRegularExpression::MultilineOption);
    Names names;
    static const QRegularExpression commands(QStringLiteral(R"(^_tavrin_commands='([^']*)')"),
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression options(QStringLiteral(R"(^_tavrin_options_\w+='([^']*)')"),
                                            QRegularExpression::MultilineOption);
    for (const QString &list : matches(source, commands)) {
        const QStringList words = list.split(u' ', Qt::SkipEmptyParts);
        names.commands += QSet<QString>(words.begin(), words.end());
    }
    for (const QString &list : matches(source, options))
        names.options += optionsIn(list);
    for (const QString &pattern : matches(source, valuePattern))
        names.valued += optionsIn(pattern);
    return names;
}

// zsh: the quoted entries of the arrays, descriptions and "(excluded options)" left out; the commands
// are "name:description"; an entry that goes on with ":message:action" takes a value.
Names zshNames(const QString &source)
{
    static const QRegularExpression description(QStringLiteral(R"(\[[^\]]*\]|'\([^)]*\))"));
    static const QRegularExpression command(QStringLiteral(R"(^\s*'([a-z]+):)"));
    Names names;
    for (const QString &line : source.split(u'\n')) {
        if (!line.trimmed().startsWith(u'\''))
            continue;
        names.commands += matches(line, command);
        const QString entry = QString(line).remove(description);
        names.options += optionsIn(entry);
        if (entry.contains(u':'))
            names.valued += optionsIn(entry);
    }
    return names;
}

// What one set has that the other lacks, for the failure message.
QByteArray missing(const QSet<QString> &from, const QSet<QString> &in, const char *what)
{
    QStringList names = (from - in).values();
    names.sort();
    return names.isEmpty() ? QByteArray() : QByteArray(what) + ": " + names.join(u' ').toUtf8();
}

void compareNames(const QSet<QString> &help, const QSet<QString> &other, const char *missingThere,
                  const char *unknownToHelp)
{
    QVERIFY(!help.isEmpty());
    QVERIFY2(missing(help, other, "").isEmpty(), missing(help, other, missingThere).constData());
    QVERIFY2(missing(other, help, "").isEmpty(), missing(other, help, unknownToHelp).constData());
}

} // namespace

class TestCommandLineDocs : public QObject
{
    Q_OBJECT

    Names m_help;

private Q_SLOTS:
    void initTestCase()
    {
        QProcess program;
        program.start(QStringLiteral(TAVRIN_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        m_help = helpNames(QString::fromUtf8(program.readAllStandardOutput()));
        QVERIFY(m_help.options.contains(QStringLiteral("--app-folder")));
    }

    void manualNamesWhatHelpNames()
    {
        const Names manual = manualNames(readText(QStringLiteral(TAVRIN_DATA_DIR "/tavrin.1.in")));
        compareNames(m_help.commands, manual.commands, "commands missing in the manual",
                     "commands in the manual but not in --help");
        compareNames(m_help.options, manual.options, "options missing in the manual",
                     "options in the manual but not in --help");
        compareNames(m_help.valued, manual.valued, "options whose value the manual does not name",
                     "options that take no value but do in the manual");
        compareNames(m_help.statuses, manual.statuses, "exit statuses missing in the manual",
                     "exit statuses in the manual but not in --help");
        QVERIFY2(missing(m_help.variables, manual.variables, "").isEmpty(),
                 missing(m_help.variables, manual.variables, "variables missing in the manual").constData());
    }

    void completionNamesWhatHelpNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("zsh");
        QTest::newRow("bash") << QStringLiteral(TAVRIN_DATA_DIR "/completion/tavrin.bash") << false;
        QTest::newRow("zsh") << QStringLiteral(TAVRIN_DATA_DIR "/completion/_tavrin") << true;
    }

    void completionNamesWhatHelpNames()
    {
        QFETCH(QString, file);
        QFETCH(bool, zsh);
        const QString source = readText(file);
        const Names completion = zsh ? zshNames(source) : bashNames(source);
        compareNames(m_help.commands, completion.commands, "commands missing in the completion",
                     "commands in the completion but not in --help");
        compareNames(m_help.options, completion.options, "options missing in the completion",
                     "options in the completion but not in --help");
        compareNames(m_help.valued, completion.valued, "options whose value the completion does not know",
                     "options that take no value but do in the completion");
    }
};

QTEST_GUILESS_MAIN(TestCommandLineDocs)
#include "tst_commandlinedocs.moc"
