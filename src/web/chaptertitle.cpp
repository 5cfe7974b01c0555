/*
 * Turns chapter titles into numbers and sorts titles into chapter entries, extras and navigation
 * buttons. chapterNumber lowercases the title once and then tries its readers in a fixed order: a
 * number after the ordinal mark, a number followed by a chapter mark, a number after a chapter
 * word, a bare number that is not part of a date or volume, and last a volume number. Every reader
 * works through small position helpers (arabicAt, chineseAt, skipBlanks, markedBy). Each helper
 * takes a position and returns where its match ends, so the next check can look just past it.
 */
#include "web/chaptertitle.h"

#include <array>
#include <QString>

namespace {

constexpr QStringView chapterMarks = u"话話回章集篇节節期";
constexpr QStringView volumeMarks = u"卷部册冊";
// Words before a chapter's number, longest first so "chapter" is not read as "ch".
constexpr std::array<QStringView, 8> chapterWords{u"chapter", u"episode", u"chap", u"ch", u"ep", u"#",
                                                  u"no.", u"capitulo"};
constexpr std::array<QStringView, 2> volumeWords{u"volume", u"vol"};
constexpr std::array<QStringView, 9> extraWords{u"番外", u"特别篇", u"特別篇", u"特典", u"extra",
                                                u"special", u"omake", u"bonus", u"side story"};
// What a list entry says of itself beyond a number.
constexpr std::array<QStringView, 14> entryWords{u"第",       u"话",      u"話",  u"回",  u"章",  u"卷",  u"chapter",
                                                 u"episode", u"ch.",     u"ep.", u"ep ", u"vol", u"#",   u"番外"};

constexpr std::array<QStringView, 38> buttonWords{
    u"开始阅读",      u"从头阅读",        u"立即阅读",        u"继续阅读",        u"開始閱讀",       u"开始观看",
    u"从头开始",      u"阅读最新",        u"最新一话",        u"最新一話",        u"最新一章",       u"最新一回",
    u"最新话",        u"最新話",          u"最新章节",        u"最新章節",        u"最新：",         u"最新:",
    u"更新至",        u"更新到",          u"上一话",          u"下一话",          u"上一話",         u"下一話",
    u"上一章",        u"下一章",          u"read first",      u"read the first",  u"read latest",    u"read the latest",
    u"start reading", u"continue reading", u"read now",       u"first chapter",   u"latest chapter", u"newest chapter",
    u"previous chapter", u"next chapter"};

// A parsed number and the index just past its last character, which callers hand to markedBy or
// skipBlanks to inspect what follows.
struct Number
{
    double value = 0;
    qsizetype end = 0; // just past it
};

bool isLetter(QChar c)
{
    // Only Latin letters bound a word, so a CJK character next to "ch" or next to a digit does not
    // block a match.
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

// Reads a run of Unicode digits, plus a fraction when a dot is followed by a digit: "12.5话" gives
// 12.5 ending before the mark, while "12." stops at the dot and leaves it unread.
std::optional<Number> arabicAt(QStringView text, qsizetype pos)
{
    if (pos >= text.size() || !text.at(pos).isDigit())
        return std::nullopt;
    double value = 0;
    while (pos < text.size() && text.at(pos).isDigit())
        value = value * 10 + text.at(pos++).digitValue();
    if (pos + 1 < text.size() && text.at(pos) == u'.' && text.at(pos + 1).isDigit()) {
        double scale = 0.1;
        for (++pos; pos < text.size() && text.at(pos).isDigit(); ++pos, scale /= 10)
            value += text.at(pos).digitValue() * scale;
    }
    return Number{value, pos};
}

int chineseDigit(QChar c)
{
    constexpr QStringView digits = u"零一二三四五六七八九";
    const qsizetype at = digits.indexOf(c);
    if (at >= 0)
        return int(at);
    if (c == u'〇')
        return 0;
    if (c == u'两' || c == u'兩')
        return 2;
    return -1;
}

int chineseUnit(QChar c)
{
    if (c == u'十')
        return 10;
    if (c == u'百')
        return 100;
    if (c == u'千')
        return 1000;
    return 0;
}

// A unit multiplies the digit before it, or 1 when there is none, and a trailing digit is added
// last. "十二" gives 10 then 12; "一百零五" gives 100, then 零 keeps current at 0, then 105. Returns
// nullopt when the first character is neither a digit nor a unit.
std::optional<Number> chineseAt(QStringView text, qsizetype pos)
{
    double total = 0;
    int current = 0;
    const qsizetype start = pos;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (const int digit = chineseDigit(c); digit >= 0) {
            current = digit;
        } else if (const int unit = chineseUnit(c); unit > 0) {
            total += (current == 0 ? 1 : current) * unit;
            current = 0;
        } else {
            break;
        }
    }
    if (pos == start)
        return std::nullopt;
    return Number{total + current, pos};
}

std::optional<Number> numberAt(QStringView text, qsizetype pos)
{
    if (auto arabic = arabicAt(text, pos))
        return arabic;
    return chineseAt(text, pos);
}

// Colons and dots count as blanks, so "ch. 5", "vol.3" and "第 3 话" all reach their number.
qsizetype skipBlanks(QStringView text, qsizetype pos)
{
    while (pos < text.size() && (text.at(pos).isSpace() || text.at(pos) == u':' || text.at(pos) == u'.'))
        ++pos;
    return pos;
}

bool markedBy(QStringView text, qsizetype pos, QStringView marks)
{
    pos = skipBlanks(text, pos);
    return pos < text.size() && marks.contains(text.at(pos));
}

// "第 N 话" and its kin; a volume's number goes to `volume`.
std::optional<double> ordinalNumber(QStringView text, std::optional<double> &volume)
{
    // Tries each ordinal mark in turn. The first number not followed by a volume mark is the
    // chapter. A volume-marked number is kept, the first one only, as chapterNumber's fallback:
    // "第3卷第12话" records 3 and returns 12.
    for (qsizetype at = text.indexOf(u'第'); at >= 0; at = text.indexOf(u'第', at + 1)) {
        const auto number = numberAt(text, skipBlanks(text, at + 1));
        if (!number)
            continue;
        if (!markedBy(text, number->end, volumeMarks))
            return number->value;
        if (!volume)
            volume = number->value;
    }
    return std::nullopt;
}

// "12话", "12話".
std::optional<double> markedNumber(QStringView text)
{
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        // Starts only at the first digit of a run, and after a miss jumps past the whole number,
        // so "112" is never read again as "12".
        if (!text.at(pos).isDigit() || (pos > 0 && text.at(pos - 1).isDigit()))
            continue;
        const auto number = arabicAt(text, pos);
        if (markedBy(text, number->end, chapterMarks))
            return number->value;
        pos = number->end - 1;
    }
    return std::nullopt;
}

template <std::size_t N>
std::optional<double> numberAfterWord(QStringView text, const std::array<QStringView, N> &words)
{
    // Words are tried in list order, and each occurrence in turn. A match must not touch a Latin
    // letter on either side, so "ch" inside "march" is skipped. "vol.2 ch.15" gives 15, because
    // the dot after "ch" is skipped as a blank.
    for (const QStringView word : words) {
        for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
            if (at > 0 && isLetter(text.at(at - 1)))
                continue;
            const qsizetype after = at + word.size();
            if (after < text.size() && isLetter(text.at(after)))
                continue;
            if (const auto number = arabicAt(text, skipBlanks(text, after)))
                return number->value;
        }
    }
    return std::nullopt;
}

// A plain substring test on text the callers have lowercased, with no word boundaries.
template <std::size_t N> bool mentions(QStringView text, const std::array<QStringView, N> &words)
{
    for (const QStringView word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

// Part of a date ("2020-01-31", "01/31"), of a volume ("vol.3") or of a word ("s2").
bool isOtherNumber(QStringView text, qsizetype start, qsizetype end)
{
    // A dash or slash with at least one character after it; the bounds check keeps `at + 1`
    // readable.
    const auto dateSeparator = [&text](qsizetype at) {
        return at >= 0 && at + 1 < text.size() && (text.at(at) == u'-' || text.at(at) == u'/');
    };
    // In "2020-01-31", 2020 is followed by "-0", and 01 is preceded by a digit and "-". "s2" has a
    // letter before it; "vol. 3" ends with a volume word once the dot is chopped; "3卷" has a
    // volume mark after it.
    if (dateSeparator(end) && text.at(end + 1).isDigit())
        return true;
    if (start >= 2 && dateSeparator(start - 1) && text.at(start - 2).isDigit())
        return true;
    if (start > 0 && isLetter(text.at(start - 1)))
        return true;
    QStringView before = text.left(start).trimmed();
    if (before.endsWith(u'.'))
        before.chop(1);
    for (const QStringView word : volumeWords) {
        if (before.endsWith(word))
            return true;
    }
    return markedBy(text, end, volumeMarks);
}

std::optional<double> plainNumber(QStringView text)
{
    // Returns the first digit run that is not a date, volume or word part; every other run is
    // skipped whole.
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        if (!text.at(pos).isDigit())
            continue;
        const auto number = arabicAt(text, pos);
        if (!isOtherNumber(text, pos, number->end))
            return number->value;
        pos = number->end - 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> chapterNumber(QStringView title)
{
    // Lowercasing lets "Chapter" and "CH" match the lowercase word lists. `text` views `lower`, so
    // `lower` must outlive it.
    const QString lower = title.toString().toLower();
    const QStringView text(lower);
    std::optional<double> volume;
    if (const auto number = ordinalNumber(text, volume))
        return number;
    if (const auto number = markedNumber(text))
        return number;
    if (const auto number = numberAfterWord(text, chapterWords))
        return number;
    // An extra's title can still be numbered by the three steps above, but a bare number in it is
    // not taken: "番外2" gives nullopt.
    if (mentions(text, extraWords))
        return std::nullopt;
    if (const auto number = plainNumber(text))
        return number;
    // Volume numbers come last: one seen after an ordinal mark, or else one after "volume" or
    // "vol", as "Vol. 3" gives 3 here.
    if (volume)
        return volume;
    return numberAfterWord(text, volumeWords);
}

bool soundsLikeChapter(QStringView title)
{
    const QString lower = title.toString().toLower();
    const QStringView text = QStringView(lower).trimmed();
    // True for a title that is wholly one number ("12", "12.5") or that contains any entry or
    // extra word. A title of "3. " followed by text fails the first test, because the number ends
    // before the dot.
    const auto number = arabicAt(text, 0);
    return (number && number->end == text.size()) || mentions(text, entryWords) || mentions(text, extraWords);
}

bool namesExtra(QStringView title)
{
    return mentions(QStringView(title.toString().toLower()), extraWords);
}

// A substring match, so any title containing one of the button phrases counts, whatever else it
// says.
bool isChapterButton(QStringView title)
{
    return mentions(QStringView(title.toString().toLower()), buttonWords);
}
