#pragma once

// The fixture sites that need a browser, served with their pictures: real PNGs of a comic page's
// size, each of its own colour, so a picture fetched whole can be told from another.

#include "loopbackserver.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QStringList>

inline QByteArray pictureBytes(const QString &name)
{
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(qHash(name) % 360), 200, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray siteFile(const QString &site, const QString &file)
{
    QFile in(QStringLiteral(":/sites/%1/%2").arg(site, file));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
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
    const QByteArray check = siteFile(QStringLiteral("browser-check"), QStringLiteral("check.html"));
    const QByteArray page = siteFile(QStringLiteral("browser-check"), QStringLiteral("page.html"));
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
