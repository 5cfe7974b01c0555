#pragma once

// The fixture sites that need a browser, served with their pictures: real PNGs of a comic page's
// size, each of its own colour, so a picture fetched whole can be told from another.

#include "fixturesite.h"
#include "loopbackserver.h"
#include "testpicture.h"

#include <QStringList>

// A comic page's size, small enough to make quickly.
inline QByteArray pictureBytes(const QString &name)
{
    return pngPicture(name, QSize(120, 160));
}

inline bool hasCheckCookie(const LoopbackRequest &request)
{
    return request.header("Cookie").contains("passed=");
}

// Pictures /bimg/<name>.png; those of the checked site answer 403 without the check's cookie.
inline void servePictures(LoopbackServer &server)
{
    const QStringList open{"logo", "x1", "x2", "x3", "c1", "c2", "c3", "c4", "l1", "l2", "l3", "l4", "l5",
                           "b1", "b2", "b3", "h1", "g1", "g2"};
    for (const QString &name : open)
        server.setResponse(QStringLiteral("/bimg/%1.png").arg(name), LoopbackResponse::page(pictureBytes(name), "image/png"));
    for (const QString &name : {QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}) {
        const QByteArray bytes = pictureBytes(name);
        server.setHandler(QStringLiteral("/bimg/%1.png").arg(name), [bytes](const LoopbackRequest &request) {
            return hasCheckCookie(request) ? LoopbackResponse::page(bytes, "image/png")
                                           : LoopbackResponse::withStatus(403, "forbidden");
        });
    }
}

// The checked chapter: the check page until the request carries the check's cookie.
inline void serveCheckedChapter(LoopbackServer &server)
{
    const QByteArray check = fixtureSiteFile(QStringLiteral("browser-check"), QStringLiteral("check.html"));
    const QByteArray page = fixtureSiteFile(QStringLiteral("browser-check"), QStringLiteral("page.html"));
    server.setHandler(QStringLiteral("/bk/ch1.html"), [check, page](const LoopbackRequest &request) {
        return LoopbackResponse::page(hasCheckCookie(request) ? page : check);
    });
}

inline QStringList pictureAddresses(const LoopbackServer &server, const QStringList &names)
{
    QStringList addresses;
    for (const QString &name : names)
        addresses.append(server.url(QStringLiteral("/bimg/%1.png").arg(name)));
    return addresses;
}
