/*
 * Parses a command-line run's arguments into its options, or into the first error met, and judges
 * whether arguments ask for a command-line run at all. Reader walks the arguments once. Options
 * are applied as they come, with a value either after "=" or in the next argument. The first
 * positional must name a subcommand, later positionals fill that command's slots, and "--" makes
 * the rest positional. After the walk, check tests what each command needs and rejects options
 * that mean nothing to it, unless help or version was asked. isCliInvocation scans the arguments
 * without parsing them, to pick this mode over the window.
 */
#include "cli/clioptions.h"

#include "app/programversion.h"
#include "tasks/chapterrange.h"
#include "web/proxyaddress.h"

#include <QFileInfo>
#include <QHash>

namespace {

// The names that may start a command; isCliInvocation looks for them too.
const QStringList subcommands{QStringLiteral("get"),      QStringLiteral("analyse"),
                              QStringLiteral("download"), QStringLiteral("chapters"),
                              QStringLiteral("follow"),   QStringLiteral("following"),
                              QStringLiteral("unfollow"), QStringLiteral("update"),
                              QStringLiteral("login")};

CliOptions::Command commandNamed(const QString &name)
{
    // Called only with a name already found in subcommands, so the lookup never falls back to a
    // default-built command.
    static const QHash<QString, CliOptions::Command> commands{
        {QStringLiteral("get"), CliOptions::Command::Get},
        {QStringLiteral("analyse"), CliOptions::Command::Analyse},
        {QStringLiteral("download"), CliOptions::Command::Download},
        {QStringLiteral("chapters"), CliOptions::Command::Chapters},
        {QStringLiteral("follow"), CliOptions::Command::Follow},
        {QStringLiteral("following"), CliOptions::Command::Following},
        {QStringLiteral("unfollow"), CliOptions::Command::Unfollow},
        {QStringLiteral("update"), CliOptions::Command::Update},
        {QStringLiteral("login"), CliOptions::Command::Login},
    };
    return commands.value(name);
}
// Options whose value is the next argument, which is then no subcommand.
const QStringList optionsWithValue{QStringLiteral("--app-folder"), QStringLiteral("--proxy"),
                                   QStringLiteral("--cookies")};

// Splits "--name=value" into name and value.
std::pair<QString, std::optional<QString>> splitOption(const QString &argument)
{
    // "--wait=2" gives "--wait" and "2"; the value starts after the first "=", so "--cookies=a=b"
    // gives "a=b". A short option such as "-j=3" stays whole and is then an unknown option.
    const qsizetype equals = argument.indexOf(u'=');
    if (!argument.startsWith(QLatin1String("--")) || equals < 0)
        return {argument, std::nullopt};
    return {argument.left(equals), argument.mid(equals + 1)};
}

// Holds the arguments, the index of the next one, and the flags check reads after the walk; the
// parse it returns carries either the options or an error.
class Reader
{
public:
    explicit Reader(const QStringList &arguments) : m_arguments(arguments) {}

    CliParse read();

private:
    bool readOption(const QString &name, const std::optional<QString> &inlineValue);
    void readProxy(const QString &address);
    std::optional<QString> value(const QString &name, const std::optional<QString> &inlineValue);
    void readWait(const QString &text);
    void readConnections(const QString &text);
    void readRange(const QString &text);
    bool takePositional(const QString &argument);
    bool takeOne(QString &target, const QString &argument);
    void check();
    void checkSeriesOptions();
    // Only the first message is kept, so an error that follows from an earlier one does not hide
    // it.
    void fail(const QString &message)
    {
        if (m_parse.error.isEmpty())
            m_parse.error = message;
    }

    QStringList m_arguments;
    // Advanced both by the walk and by value when an option takes the following argument.
    qsizetype m_next = 0;
    bool m_sawCommand = false;
    // When set, check is skipped, so "tavrin --help" with no command is no error.
    bool m_sawHelpOrVersion = false;
    // Kept apart from the proxy field because --proxy and --no-proxy both write that one field,
    // which alone cannot show that both were given.
    bool m_sawProxy = false;
    bool m_sawNoProxy = false;
    CliParse m_parse;
};

CliParse Reader::read()
{
    CliOptions &options = m_parse.options;
    bool onlyPositionals = false;
    // The walk stops at the first error.
    while (m_next < m_arguments.size() && m_parse.error.isEmpty()) {
        const QString argument = m_arguments.at(m_next++);
        if (!onlyPositionals && argument == u"--") {
            onlyPositionals = true;
        } else if (!onlyPositionals && argument.startsWith(u'-') && argument.size() > 1) {
            const auto [name, inlineValue] = splitOption(argument);
            if (!readOption(name, inlineValue))
                fail(QStringLiteral("unknown option: %1").arg(name));
        } else if (!takePositional(argument)) {
            fail(QStringLiteral("unexpected argument: %1").arg(argument));
        }
    }
    // Help and version need no command and no checks; both also stop the walk at once.
    if (!m_sawHelpOrVersion)
        check();
    return m_parse;
}

// Seconds, fractions too, up to a day.
void Reader::readWait(const QString &text)
{
    bool number = false;
    const double seconds = text.toDouble(&number);
    // Written as a negated range so NaN fails too, since every comparison with NaN is false: "1.5"
    // and "0" pass, "-1" and "90000" fail.
    if (!number || !(seconds >= 0 && seconds <= 86400)) {
        fail(QStringLiteral("--wait takes a number of seconds, not \"%1\"").arg(text));
        return;
    }
    m_parse.options.waitSeconds = seconds;
}

void Reader::readConnections(const QString &text)
{
    bool number = false;
    const int connections = text.toInt(&number);
    // Only whole numbers from 1 to 8 pass: "0", "9" and "2.5" are refused.
    if (!number || connections < 1 || connections > 8) {
        fail(QStringLiteral("--connections takes a number from 1 to 8, not \"%1\"").arg(text));
        return;
    }
    m_parse.options.connections = connections;
}

// Its form now, item by item against an empty list; whether its chapters exist is known once the
// series' list is read.
void Reader::readRange(const QString &text)
{
    // Judged against a list of no chapters so only the form counts, first as a whole and then item
    // by item between commas; a blank range is refused too.
    bool wellFormed = parseChapterRange(text, 0).verdict != ChapterRange::Verdict::Malformed;
    for (const QString &item : text.split(u',')) {
        if (parseChapterRange(item, 0).verdict == ChapterRange::Verdict::Malformed)
            wellFormed = false;
    }
    if (!wellFormed || text.trimmed().isEmpty()) {
        fail(QStringLiteral("--chapters takes a range like 1-5,8,12- or all, not \"%1\"").arg(text));
        return;
    }
    m_parse.options.chapterRange = text;
}

bool Reader::readOption(const QString &name, const std::optional<QString> &inlineValue)
{
    CliOptions &options = m_parse.options;
    // Sets the flag even when a value came with it, but the error recorded then stops the walk.
    const auto flag = [&](bool &target) {
        if (inlineValue)
            fail(QStringLiteral("%1 takes no value").arg(name));
        target = true;
    };
    if (name == u"--help" || name == u"-h") {
        options.command = CliOptions::Command::Help;
        m_sawHelpOrVersion = true;
        // Jumping to the end stops the walk, so any later argument, even a malformed one, is
        // ignored.
        m_next = m_arguments.size();
    } else if (name == u"--version") {
        options.command = CliOptions::Command::Version;
        m_sawHelpOrVersion = true;
        m_next = m_arguments.size();
    } else if (name == u"--app-folder") {
        // value yields nothing only after recording an error, so the empty fallback here is never
        // used as a real value.
        options.appFolder = value(name, inlineValue).value_or(QString());
    } else if (name == u"--mode") {
        options.modeName = value(name, inlineValue).value_or(QString());
    } else if (name == u"-i" || name == u"--input-file") {
        options.inputFile = value(name, inlineValue).value_or(QString());
    } else if (name == u"--choose") {
        // Each answer is appended in order, one for each "which next page" question.
        if (const std::optional<QString> answer = value(name, inlineValue))
            options.choices.append(*answer);
    } else if (name == u"--first-address") {
        options.firstAddress = value(name, inlineValue).value_or(QString());
    } else if (name == u"--list-only" || name == u"--download") {
        const bool listOnly = name == u"--list-only";
        // listOnly is unset until either option is met; repeating one is fine, but mixing the two
        // fails.
        if (options.listOnly && *options.listOnly != listOnly)
            fail(QStringLiteral("--list-only and --download exclude each other"));
        options.listOnly = listOnly;
    } else if (name == u"--proxy") {
        readProxy(value(name, inlineValue).value_or(QString()));
    } else if (name == u"--no-proxy") {
        flag(m_sawNoProxy);
        // "direct" is the same word Option.ini's Proxy= uses for no proxy.
        options.network.proxy = QStringLiteral("direct");
    } else if (name == u"--cookies") {
        const QString file = value(name, inlineValue).value_or(QString());
        // A relative path is resolved against the current directory now; an empty value leaves no
        // cookies file.
        options.network.cookiesFile = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    } else if (name == u"--cbz") {
        flag(options.cbz);
    } else if (name == u"--continue") {
        flag(options.keepExisting);
    } else if (name == u"--wait") {
        if (const std::optional<QString> text = value(name, inlineValue))
            readWait(*text);
    } else if (name == u"--connections" || name == u"-j") {
        if (const std::optional<QString> text = value(name, inlineValue))
            readConnections(*text);
    } else if (name == u"--json") {
        flag(options.json);
    } else if (name == u"--chapters") {
        if (const std::optional<QString> text = value(name, inlineValue))
            readRange(*text);
    } else {
        // False makes read report the name as an unknown option.
        return false;
    }
    return true;
}

void Reader::readProxy(const QString &address)
{
    // Said without the login: the line may be shown where others can see it.
    if (!parseProxyAddress(address))
        fail(QStringLiteral("--proxy: \"%1\" is no proxy address (http://, socks5:// or socks5h://HOST:PORT)")
                 .arg(withoutLogin(address)));
    // Marked even when the address is malformed; the error already recorded stops the walk.
    m_sawProxy = true;
    m_parse.options.network.proxy = address;
}

std::optional<QString> Reader::value(const QString &name, const std::optional<QString> &inlineValue)
{
    // An inline value wins and takes no argument; otherwise the next argument is taken whatever it
    // looks like, so "--mode --json" sets the mode to "--json".
    if (inlineValue)
        return inlineValue;
    if (m_next >= m_arguments.size()) {
        fail(QStringLiteral("%1 needs a value").arg(name));
        return std::nullopt;
    }
    return m_arguments.at(m_next++);
}

bool Reader::takePositional(const QString &argument)
{
    CliOptions &options = m_parse.options;
    // The first positional must be a subcommand: "tavrin foo get" fails on "foo".
    if (!m_sawCommand) {
        if (!subcommands.contains(argument))
            return false;
        m_sawCommand = true;
        options.command = commandNamed(argument);
        return true;
    }
    switch (options.command) {
    case CliOptions::Command::Get:
        // get takes any number of addresses; the commands below take one at most, and following
        // and update take none.
        options.addresses.append(argument);
        return true;
    case CliOptions::Command::Analyse:
        return takeOne(options.page, argument);
    case CliOptions::Command::Download:
        return takeOne(options.folder, argument);
    case CliOptions::Command::Chapters:
    case CliOptions::Command::Follow:
    case CliOptions::Command::Unfollow:
        return takeOne(options.series, argument);
    case CliOptions::Command::Login:
        return takeOne(options.loginAddress, argument);
    default:
        return false;
    }
}

bool Reader::takeOne(QString &target, const QString &argument)
{
    // A second positional for a one-slot command is refused, so "analyse a b" fails on "b".
    if (!target.isEmpty())
        return false;
    target = argument;
    return true;
}

// What each subcommand needs, and the options that mean nothing to it.
void Reader::check()
{
    // Every test records through fail, which keeps only the first message, so the order of the
    // tests decides which error is shown.
    const CliOptions &o = m_parse.options;
    if (!m_sawCommand) {
        fail(QStringLiteral("no command given (get, analyse, download, chapters, follow, following, unfollow, "
                            "update or login)"));
        return;
    }
    using Command = CliOptions::Command;
    const bool get = o.command == Command::Get;
    const bool analyse = o.command == Command::Analyse;
    const bool download = o.command == Command::Download;
    const bool chapters = o.command == Command::Chapters;
    // The commands that walk chapters and fetch their images.
    const bool walks = get || o.command == Command::Follow || o.command == Command::Update;
    // download fetches a saved list's images but walks no chapters.
    const bool fetches = walks || download;
    if (get && o.addresses.isEmpty() && o.inputFile.isEmpty())
        fail(QStringLiteral("get needs a chapter address or -i FILE"));
    if (analyse && o.page.isEmpty())
        fail(QStringLiteral("analyse needs a FILE or URL"));
    if (download && o.folder.isEmpty())
        fail(QStringLiteral("download needs a FOLDER"));
    if (o.command == Command::Login && o.loginAddress.isEmpty())
        fail(QStringLiteral("login needs the URL to open"));
    checkSeriesOptions();
    if (!get && !o.inputFile.isEmpty())
        fail(QStringLiteral("-i goes with get"));
    // listOnly is an optional, so an explicit --list-only or --download is refused outside the
    // walking commands.
    if (!walks && (o.listOnly || !o.choices.isEmpty()))
        fail(QStringLiteral("--list-only, --download and --choose go with get, follow and update"));
    if (m_sawProxy && m_sawNoProxy)
        fail(QStringLiteral("--proxy and --no-proxy exclude each other"));
    if (!fetches && (o.cbz || o.keepExisting || o.waitSeconds || o.connections))
        fail(QStringLiteral(
            "--cbz, --continue, --wait and --connections go with get, download, follow and update"));
    if (!analyse && !chapters && o.json)
        fail(QStringLiteral("--json goes with analyse and chapters"));
    if (!analyse && !o.firstAddress.isEmpty())
        fail(QStringLiteral("--first-address goes with analyse"));
    // --choose answers are checked for being whole numbers only here, after the walk; only the
    // first one that is not a number is named.
    for (const QString &answer : o.choices) {
        bool number = false;
        answer.toInt(&number);
        if (!number)
            fail(QStringLiteral("--choose takes a number, not \"%1\"").arg(answer));
    }
}

void Reader::checkSeriesOptions()
{
    const CliOptions &o = m_parse.options;
    using Command = CliOptions::Command;
    const bool get = o.command == Command::Get;
    // Chapters, follow and unfollow need a series, each with its own message.
    if (o.series.isEmpty()) {
        if (o.command == Command::Chapters || o.command == Command::Follow)
            fail(QStringLiteral("%1 needs the URL of a series' page")
                     .arg(o.command == Command::Chapters ? QStringLiteral("chapters")
                                                         : QStringLiteral("follow")));
        if (o.command == Command::Unfollow)
            fail(QStringLiteral("unfollow needs the URL or the name of a followed series"));
    }
    // The remaining tests apply only when --chapters was given.
    if (o.chapterRange.isEmpty())
        return;
    if (!get && o.command != Command::Follow)
        fail(QStringLiteral("--chapters goes with get and follow"));
    // get --chapters takes exactly one address, the series' page, and no input file: "get
    // --chapters 1-3 URL1 URL2" fails.
    if (get && (o.addresses.size() != 1 || !o.inputFile.isEmpty()))
        fail(QStringLiteral("get --chapters takes the URL of one series' page, and no -i"));
}

} // namespace

// An option known to take a value skips its next argument, so "--app-folder get" is not taken for
// the get command. Any subcommand name, help or version makes this a command-line run.
bool isCliInvocation(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsWithValue.contains(argument)) {
            ++i;
            continue;
        }
        if (argument == u"--help" || argument == u"-h" || argument == u"--version" || subcommands.contains(argument))
            return true;
    }
    return false;
}

CliParse parseCli(const QStringList &arguments)
{
    // A fresh Reader for each call, so no state carries over between parses.
    return Reader(arguments).read();
}

QString cliVersionText()
{
    // One line, "tavrin " and the version, ended by a newline.
    return QStringLiteral("tavrin %1\n").arg(versionText());
}

QString cliHelpText()
{
    // The option names, limits and commands listed here are the ones Reader accepts; one that
    // changes there should change here too.
    return QStringLiteral(
        "Usage: tavrin [OPTION]... COMMAND [ARGUMENT]...\n"
        "Tavrin downloads web comics a chapter at a time. Without a command it opens its window.\n"
        "\n"
        "Commands:\n"
        "  get URL... [-i FILE]   for each chapter, given by the address of its first page: fetch\n"
        "                         its title, walk it page by page, save the image list as Down.lst\n"
        "                         in Download/<title>/ and download the images (unless list-only)\n"
        "  analyse FILE|URL       show what one page gives under the active mode: its image\n"
        "                         addresses, then its next-page candidates (empty ones included)\n"
        "  download FOLDER        download a saved list: FOLDER is a path or a name inside\n"
        "                         Download/ holding a down.lst; the images land in FOLDER\n"
        "  chapters URL           list the chapters of a series, given by the address of its page\n"
        "                         (its table of contents), oldest first: number in the list, title\n"
        "                         and address of each, separated by tabs\n"
        "  follow URL             follow a series: record it and its chapters as they are now, so\n"
        "                         that update fetches only what comes after them (with --chapters,\n"
        "                         fetch those chapters now, and again by update until they arrive)\n"
        "  following              list the followed series: name, chapters recorded, fetched and\n"
        "                         still to fetch, and address\n"
        "  unfollow URL|NAME      follow a series no more, given by its address or its name\n"
        "  update                 read every followed series' page once and fetch its chapters not\n"
        "                         yet fetched whole, each in Download/<series>/<chapter>/\n"
        "  login URL              open the browser's window on URL, to log in to a site or pass\n"
        "                         its check as in any browser; once the window is closed, its\n"
        "                         cookies go with every later request, in every mode (needs a\n"
        "                         display and the browser helper)\n"
        "\n"
        "Options for get:\n"
        "  -i, --input-file FILE  more chapter addresses, one a line; blank lines and lines\n"
        "                         starting with # are skipped\n"
        "      --chapters RANGE   with get and follow: URL is a series' page; fetch the chapters\n"
        "                         RANGE names (like 1-5,8,12- or all, counted as chapters lists\n"
        "                         them), each a task of its own in Download/<series>/<chapter>/\n"
        "\n"
        "Options for get, follow and update:\n"
        "      --list-only        only save each chapter's list\n"
        "      --download         download the images too (the default is the mode's setting)\n"
        "      --choose N         answer the next question \"which next page\" with N (repeat it for\n"
        "                         each question; on a terminal you are asked instead; without an\n"
        "                         answer the walk ends there)\n"
        "\n"
        "Options for get, download, follow and update:\n"
        "      --cbz              once every image of a chapter arrived, pack them into\n"
        "                         <folder>.cbz beside the folder (a series' chapter names its\n"
        "                         series and number in ComicInfo.xml)\n"
        "      --continue         keep the images already in the folder and fetch only the\n"
        "                         missing ones, so an interrupted chapter goes on where it stopped\n"
        "                         (an image is written as NAME.part and gets its name only once\n"
        "                         whole)\n"
        "      --wait SECONDS     wait that long between two images from one site, for sites\n"
        "                         that refuse fast clients; update waits as long between two\n"
        "                         series' pages from one site\n"
        "  -j, --connections N    fetch up to N images at once (1 to 8; the default is\n"
        "                         Option.ini's Connections, else 1); each image keeps its number\n"
        "                         whatever order they arrive in\n"
        "\n"
        "Options for analyse and chapters:\n"
        "      --first-address URL  where the walk would have started (needed with a FILE;\n"
        "                         defaults to the URL); analyse only\n"
        "      --json             print one JSON object in UTF-8: analyse {\"images\": [...],\n"
        "                         \"candidates\": [...]}, chapters {\"title\": SERIES, \"chapters\":\n"
        "                         [{\"title\": ..., \"address\": ...}, ...]}\n"
        "\n"
        "Options for all:\n"
        "      --app-folder DIR   the folder of Option.ini, Mode/, Download/ and Series.db (the\n"
        "                         records of followed series); also the environment variable\n"
        "                         TAVRIN_APP_FOLDER\n"
        "      --mode NAME        use the mode NAME for this run only; nothing is saved. The mode\n"
        "                         Browser loads each page in the browser helper, off screen, and\n"
        "                         reads it once its scripts have run\n"
        "      --proxy URL        send every request through this proxy: http://, socks5:// (host\n"
        "                         names resolved here) or socks5h:// (resolved by the proxy),\n"
        "                         HOST:PORT, with USER:PASSWORD@ before the host if it needs them\n"
        "      --no-proxy         send every request direct\n"
        "      --cookies FILE     send the cookies of a Netscape cookies.txt, as browser extensions\n"
        "                         export it, with the requests they belong to (read, never written)\n"
        "  -h, --help             show this help\n"
        "      --version          show the version\n"
        "\n"
        "Pages and images are requested as a common browser does; the environment variable\n"
        "TAVRIN_USER_AGENT replaces its User-Agent; TAVRIN_BROWSER names the browser helper\n"
        "(tavrin-browser) to use. An image that fails on the way (no answer, a broken body,\n"
        "HTTP 408, 429 or 5xx) is tried again after a growing wait, as many times\n"
        "as Option.ini gives a page (at least once), from where it broke off when the server\n"
        "allows. A web page where an image should be counts as a failed image.\n"
        "\n"
        "Without --proxy or --no-proxy, the proxy is Option.ini's Proxy= (an address, or direct\n"
        "for none); when that is empty or absent, the environment's, read as curl reads it:\n"
        "http_proxy, https_proxy, all_proxy, and no_proxy for the hosts that go direct. Without\n"
        "--cookies, the cookies file is Option.ini's Cookies= (relative to the app folder).\n"
        "\n"
        "Progress goes to standard error: each state of a task on a line, and on a terminal a\n"
        "progress line with percent, image count and speed.\n"
        "\n"
        "Exit status: 0 when everything asked for arrived; 1 when a page, a walk or an image\n"
        "failed, a page is no series' page or Series.db cannot be read (each failure is named;\n"
        "Series.db is left as it is); 2 for a usage error, a range that names chapters a series\n"
        "has not among them; 130 after Ctrl-C and 143 after SIGTERM (the image being written is\n"
        "removed, the list file stays whole).\n"
        "\n"
        "Examples:\n"
        "  tavrin get http://manhua.example/comic/1/1.html\n"
        "  tavrin get --list-only -i chapters.txt\n"
        "  tavrin get --cbz --choose 2 http://manhua.example/comic/2/1.html\n"
        "  tavrin analyse --first-address http://manhua.example/c/1.html saved-page.html\n"
        "  tavrin download \"第1话\" --cbz\n"
        "  tavrin chapters http://manhua.example/comic/1/\n"
        "  tavrin get --chapters 1-5,8 --cbz http://manhua.example/comic/1/\n"
        "  tavrin follow http://manhua.example/comic/1/\n"
        "  tavrin update --download --wait 2\n"
        "  tavrin login https://manhua.example/login\n"
        "  tavrin get --mode Browser https://manhua.example/comic/1/1.html\n"
        "  tavrin get --proxy socks5h://127.0.0.1:1080 --cookies cookies.txt \\\n"
        "             http://manhua.example/comic/1/1.html\n");
}
