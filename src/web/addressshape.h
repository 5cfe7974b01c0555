#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// An address taken apart to compare its shape with others': its site (host and port) and its
// parts, the path's segments and then the query's items. Addresses that differ in one part only
// share the shape in which that part varies.
class AddressShape
{
public:
    AddressShape() = default;
    explicit AddressShape(const QUrl &url);

    qsizetype partCount() const { return m_parts.size(); }
    const QString &part(qsizetype index) const { return m_parts.at(index); }

    // The shape in which part `index` varies, its outline kept: what comes before its first digit
    // and its file extension ("chapter-12-5" and "chapter-13" share "chapter-#", "12.html" and
    // "12.5.html" share "#.html"). Empty when the part holds no digit: a chapter's part always does.
    QString varyingKey(qsizetype index) const;
    // The shape in which part `index` may be anything.
    QString openKey(qsizetype index) const;

    // A run of digits of the address, and the shape in which it alone varies ("?page=#").
    struct NumberRun
    {
        QString key;
        qint64 value = 0;
    };
    QList<NumberRun> numberRuns() const;

    // True when the two addresses lie on one site and differ at most in one run of digits or of
    // other characters: the page itself, or another of its kind ("/comic/456/" beside
    // "/comic/123/", "?page=3" beside "?page=2").
    bool isSiblingOf(const AddressShape &other) const;

    // True when the parts other than `index` hold the page's path or one of its numbers: a
    // series' chapters lie under it ("/book/3/" → "/book/3/chapter-1/") or carry its id
    // ("view.php?id=77" → "read.php?id=77&ch=1").
    bool carriesPage(const AddressShape &page, qsizetype index) const;

    // True when the parts other than `index`, or the varying part's words before its number, name
    // what a list of chapters is not made of: users, tags, genres, comments, searches, rankings.
    bool namesOtherThanChapters(qsizetype index) const;

private:
    QString keyWith(qsizetype index, const QString &varying) const;

    QString m_site;
    QStringList m_parts;
};
