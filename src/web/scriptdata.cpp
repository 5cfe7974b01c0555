/*
 * Finds chapter links in the JSON data of a page's scripts. A script that is JSON as a whole is
 * parsed directly. Otherwise, each object or array literal it assigns with "=" is cut out by
 * closingOf and parsed with QJsonDocument. collect walks every value, and each object on the way
 * goes to objectLink, which picks its best address field, then its best title field, and any
 * chapter number. A parent's link therefore comes before those of its children.
 */
#include "web/scriptdata.h"

#include "web/readeraddress.h"

#include <algorithm>
#include <array>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Values nested deeper than this are not followed, which bounds the recursion.
constexpr int depthLimit = 64;
constexpr std::array<QStringView, 7> pictureKeyWords{u"cover", u"image", u"img", u"thumb", u"avatar", u"pic", u"icon"};
constexpr std::array<QStringView, 4> addressKeyWords{u"url", u"href", u"link", u"path"};
constexpr std::array<QStringView, 9> numberKeys{u"chapter", u"number", u"chapternumber", u"chapterno", u"chap",
                                                u"episode", u"ep", u"no", u"num"};

template <std::size_t N> bool containsAny(const QString &text, const std::array<QStringView, N> &words)
{
    for (const QStringView word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

bool looksLikeAddress(const QString &value)
{
    const QString address = cleanAddress(value);
    const bool rooted = address.startsWith(u'/') || address.startsWith(QStringLiteral("./")) ||
                        address.startsWith(QStringLiteral("../")) ||
                        address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                        address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    return rooted && address.size() > 1 && !address.contains(u' ') && !namesPicture(address);
}

// How well a field's name says it holds the object's address; 0 when it names a picture.
int addressRank(const QString &key)
{
    // Picture words are checked first. For example, "coverUrl" ranks 0, "chapterUrl" ranks 2 and
    // "slug" ranks 1.
    const QString lower = key.toLower();
    if (containsAny(lower, pictureKeyWords))
        return 0;
    return containsAny(lower, addressKeyWords) ? 2 : 1;
}

int titleRank(const QString &key)
{
    const QString lower = key.toLower();
    // For example, "title" ranks 4, "chapterTitle" 3, "name" 2, "chapter_name" 1, and any other
    // key 0.
    if (lower == u"title")
        return 4;
    if (lower.contains(u"title"))
        return 3;
    if (lower == u"name")
        return 2;
    return lower.contains(u"name") ? 1 : 0;
}

std::optional<double> numberField(const QJsonObject &object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Keys are lower-cased and their underscores dropped, so "Chapter_No" matches "chapterno".
        QString key = it.key().toLower();
        key.remove(u'_');
        if (std::find(numberKeys.begin(), numberKeys.end(), QStringView(key)) == numberKeys.end())
            continue;
        if (it.value().isDouble())
            return it.value().toDouble();
        bool ok = false;
        // A string such as " 12.5 " also counts. A string that does not parse moves the search on
        // to the next matching key.
        const double number = it.value().toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

std::optional<ScriptLink> objectLink(const QJsonObject &object)
{
    QString address;
    QString addressKey;
    int bestAddress = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Only string values are ranked. A strictly higher rank is needed, so among equal ranks
        // the first key in iteration order wins.
        const int rank = it.value().isString() ? addressRank(it.key()) : 0;
        if (rank > bestAddress && looksLikeAddress(it.value().toString())) {
            bestAddress = rank;
            address = cleanAddress(it.value().toString());
            addressKey = it.key();
        }
    }
    if (address.isEmpty())
        return std::nullopt;
    QString title;
    int bestTitle = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // The field chosen as the address can't also be the title, and blank strings are passed
        // over.
        const int rank = it.key() != addressKey && it.value().isString() ? titleRank(it.key()) : 0;
        if (rank > bestTitle && !it.value().toString().trimmed().isEmpty()) {
            bestTitle = rank;
            title = it.value().toString().simplified();
        }
    }
    return ScriptLink{address, title, numberField(object)};
}

void collect(const QJsonValue &value, int depth, QList<ScriptLink> &links)
{
    if (depth > depthLimit)
        return;
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collect(item, depth + 1, links);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // The object's own link is added before its children are searched.
        if (const auto link = objectLink(object))
            links.append(*link);
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collect(it.value(), depth + 1, links);
    }
}

// Just past the object or array that opens at `open`, strings and their escapes skipped; -1 when
// it never closes.
qsizetype closingOf(QStringView text, qsizetype open)
{
    // Braces and brackets share one depth and are not checked against each other. The opening
    // character makes the depth 1.
    int depth = 0;
    for (qsizetype pos = open; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c == u'"') {
            // Double-quoted strings are skipped with their escapes, so a "}" inside a string does
            // not close the literal.
            for (++pos; pos < text.size() && text.at(pos) != u'"'; ++pos) {
                if (text.at(pos) == u'\\')
                    ++pos;
            }
        } else if (c == u'{' || c == u'[') {
            ++depth;
        } else if ((c == u'}' || c == u']') && --depth == 0) {
            return pos + 1;
        }
    }
    return -1;
}

bool collectJson(QStringView text, QList<ScriptLink> &links)
{
    QJsonParseError error{};
    // A literal that does not parse yields false and adds nothing.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    collect(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), 0, links);
    return true;
}

// The objects and arrays a script assigns: "= {" or "= [".
void collectAssigned(QStringView script, QList<ScriptLink> &links)
{
    // Every "=" is tried, including those in "==" or "=>". Only one followed, after blanks, by "{"
    // or "[" leads to a parse.
    for (qsizetype at = script.indexOf(u'='); at >= 0; at = script.indexOf(u'=', at + 1)) {
        qsizetype open = at + 1;
        while (open < script.size() && script.at(open).isSpace())
            ++open;
        if (open >= script.size() || (script.at(open) != u'{' && script.at(open) != u'['))
            continue;
        const qsizetype end = closingOf(script, open);
        // With no closing bracket, no later literal in this script can close either, so the scan
        // stops.
        if (end < 0)
            return;
        // Past it either way: what a script assigns inside a literal that is no JSON is no data.
        collectJson(script.mid(open, end - open), links);
        // The scan resumes after the literal, so an "=" inside it is not read twice.
        at = end - 1;
    }
}

} // namespace

QList<ScriptLink> scriptDataLinks(const QStringList &scripts)
{
    QList<ScriptLink> links;
    for (const QString &script : scripts) {
        const QStringView text = QStringView(script).trimmed();
        if (text.isEmpty())
            continue;
        // A script that is JSON as a whole is fully read. Otherwise, assignments such as "var data
        // = [...]" are searched.
        if ((text.front() == u'{' || text.front() == u'[') && collectJson(text, links))
            continue;
        collectAssigned(text, links);
    }
    return links;
}
