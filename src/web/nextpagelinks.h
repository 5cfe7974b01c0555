#pragma once

#include "web/keywordlist.h"
#include "web/pagemarkup.h"

#include <optional>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// Chooses a page's next-page candidates among its links, as the reader sees them.
class NextPageLinks
{
public:
    // `base` resolves the page's addresses; `pageAddress` is the page's own; `linkKeywords` are
    // the mode's link keywords.
    NextPageLinks(const QUrl &base, const QString &pageAddress, KeywordList linkKeywords);

    // The candidates: the links around the comic images (indexes into `markup.links`) that may be
    // next pages; when there is none, the option after the current one of a select box that
    // lists the chapter's pages (none on its last page); else the rel="next" links; else the
    // links and buttons that say next page.
    QStringList candidates(const PageMarkup &markup, const QList<qsizetype> &imageLinks) const;

    // The next pages the links around the comic images lead to.
    QStringList aroundPictures(const PageMarkup &markup, const QList<qsizetype> &imageLinks) const;

    // Where the link leads when it may be a next page at all: the address its onclick goes to,
    // else its href (for a javascript: href, the address that script goes to); nullopt for
    // "#..." and empty links, a script going nowhere it says, the page itself, a picture,
    // another chapter or a link keyword.
    std::optional<QString> nextPage(const MarkupLink &link) const;

    // What a link says of itself: its text, title, aria-label, class and id.
    static bool saysNextPage(const MarkupLink &link);
    static bool saysOtherChapter(const MarkupLink &link);
    static bool isRelNext(const MarkupLink &link);

private:
    void add(const MarkupLink &link, QStringList &found, QSet<QString> &seen) const;
    // The page list's next page: nullopt when the page has no page list, an empty list on its
    // last page.
    std::optional<QStringList> pageListNext(const PageMarkup &markup) const;
    qsizetype currentOption(const MarkupSelect &select) const;

    QUrl m_base;
    QString m_pageKey;
    KeywordList m_linkKeywords;
};
