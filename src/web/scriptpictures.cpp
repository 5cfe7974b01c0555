/*
 * Collects picture addresses from scripts. PictureList reads every literal of a script and cleans
 * each one. It keeps those that namesPicture accepts and that hold no space. A bare file name gets
 * the nearest folder-like literal put in front of it. Each address is stored once, in first-seen
 * order. scriptPictureAddresses feeds it each script and then that script's unpacked texts, so one
 * list's order and de-duplication cover all scripts.
 */
#include "web/scriptpictures.h"

#include "web/packedscript.h"
#include "web/readeraddress.h"
#include "web/scriptliterals.h"

#include <QSet>

namespace {

bool isBareFileName(const QString &address)
{
    // "001.jpg" is bare; "img/001.jpg" and "c:x.jpg" are not.
    return !address.contains(u'/') && !address.contains(u':') && !address.contains(u'\\');
}

// A folder's address that file names may follow: it ends with "/", says more than "/" or "//",
// and holds nothing but an address's path would (no query, no fragment).
bool isFolderAddress(const QString &text)
{
    // "/" and "//" are too short to name a folder. "/pic/12/1/" passes; "/a?b=/" fails below on
    // its "?".
    if (text.size() < 2 || !text.endsWith(u'/') || text == u"//")
        return false;
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'\\' ||
            c == u'{' || c == u'}' || c == u'?' || c == u'#')
            return false;
    }
    return true;
}

// For each literal, the index of the nearest folder address among the literals (the earlier of
// two as near), or -1 when there is none.
QList<qsizetype> nearestFolders(const QList<ScriptLiteral> &literals, const QStringList &cleaned)
{
    const qsizetype count = literals.size();
    QList<qsizetype> before(count, -1);
    QList<qsizetype> after(count, -1);
    for (qsizetype i = 0, last = -1; i < count; ++i) {
        if (isFolderAddress(cleaned.at(i)))
            last = i;
        before[i] = last;
    }
    for (qsizetype i = count - 1, last = -1; i >= 0; --i) {
        if (isFolderAddress(cleaned.at(i)))
            last = i;
        after[i] = last;
    }
    QList<qsizetype> nearest(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        // Distance counts literals, not characters. With folders at 2 and 6, literal 5 takes 6 (1
        // < 3), and literal 4 takes 2 because an equal distance keeps the earlier. A folder
        // literal is its own nearest.
        if (before[i] < 0 || (after[i] >= 0 && after[i] - i < i - before[i]))
            nearest[i] = after[i];
        else
            nearest[i] = before[i];
    }
    return nearest;
}

class PictureList
{
public:
    void readScript(QStringView script)
    {
        const QList<ScriptLiteral> literals = scriptLiterals(script);
        QStringList cleaned;
        cleaned.reserve(literals.size());
        for (const ScriptLiteral &literal : literals)
            cleaned.append(cleanAddress(literal.text));
        QList<qsizetype> folders;
        for (qsizetype i = 0; i < cleaned.size(); ++i) {
            QString address = cleaned.at(i);
            if (!namesPicture(address) || address.contains(u' '))
                continue;
            if (isBareFileName(address)) {
                // Worked out once per script, and only when a bare name appears.
                if (folders.isEmpty())
                    folders = nearestFolders(literals, cleaned);
                // With no folder among the literals, the bare name is kept as it is. A folder ends
                // in "/", so a plain prepend joins the two.
                if (folders.at(i) >= 0)
                    address.prepend(cleaned.at(folders.at(i)));
            }
            add(address);
        }
    }

    QStringList addresses() const { return m_addresses; }

private:
    void add(const QString &address)
    {
        // Repeats are matched on the exact joined text, so one picture written two ways is kept
        // twice.
        if (m_seen.contains(address))
            return;
        m_seen.insert(address);
        m_addresses.append(address);
    }

    QStringList m_addresses;
    QSet<QString> m_seen;
};

} // namespace

QStringList scriptPictureAddresses(const QStringList &scripts)
{
    PictureList pictures;
    // One budget variable, declared before the loop, is handed to every unpackScripts call.
    qsizetype budget = unpackedTextLimit;
    for (const QString &script : scripts) {
        pictures.readScript(script);
        for (const QString &unpacked : unpackScripts(script, budget))
            pictures.readScript(unpacked);
    }
    return pictures.addresses();
}
