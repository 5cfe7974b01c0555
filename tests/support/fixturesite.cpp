/*
 * Reads fixture sites stored as Qt resources under ":/sites/<site>/" and puts them on a
 * LoopbackServer. fixtureSiteFile is the one reader the other two functions go through.
 * serveFixtureSite walks the site's listing and sets one response per listed path.
 */
#include "fixturesite.h"

#include "loopbackserver.h"
#include "web/pagebody.h"

#include <QFile>

QByteArray fixtureSiteFile(const QString &site, const QString &file)
{
    QFile in(QStringLiteral(":/sites/%1/%2").arg(site, file));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

QString fixtureSitePage(const QString &site, const QString &file)
{
    const QByteArray bytes = fixtureSiteFile(site, file);
    if (bytes.isEmpty())
        qFatal("fixture %s/%s missing", qPrintable(site), qPrintable(file));
    return decodePageBody(bytes);
}

bool serveFixtureSite(LoopbackServer &server, const QString &name)
{
    const QByteArray listing = fixtureSiteFile(name, QStringLiteral("site.txt"));
    if (listing.isEmpty())
        return false;
    // simplified() folds runs of blanks and trims, so "/a   a.html" splits into two words, and a
    // blank line becomes one empty word that is skipped below.
    for (const QByteArray &line : listing.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.first().isEmpty() || words.first().startsWith('#'))
            continue;
        const QString path = QString::fromUtf8(words.first());
        // A redirect line is exactly three words with "->" in the middle, e.g. "/old -> /new".
        if (words.size() == 3 && words.at(1) == "->") {
            server.setResponse(path, LoopbackResponse::redirect(words.at(2)));
            continue;
        }
        // Any other word count fails the whole site, though responses set for earlier lines stay
        // on the server.
        if (words.size() != 2)
            return false;
        const QByteArray body = fixtureSiteFile(name, QString::fromUtf8(words.at(1)));
        // An empty file reads the same as a missing one, so a listed page cannot be empty.
        if (body.isEmpty())
            return false;
        server.setResponse(path, LoopbackResponse::page(body));
    }
    return true;
}
