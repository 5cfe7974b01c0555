#pragma once

#include "web/pagefetcher.h"

class Mode;

// The page fetcher of every walk and page read: the browser's when the active mode reads pages in
// the browser, the plain HTTP one otherwise, asked afresh on each fetch as the mode may change.
class ModePageFetcher final : public PageFetcher
{
public:
    ModePageFetcher(const Mode &mode, PageFetcher &plain, PageFetcher &browser)
        : m_mode(mode), m_plain(plain), m_browser(browser)
    {
    }

    QString FetchPage(const QString &address) override { return current().FetchPage(address); }
    QString FetchPage(const QString &address, const QString &referer) override
    {
        return current().FetchPage(address, referer);
    }
    FetchedPage FetchPageAndAddress(const QString &address, const QString &referer = {}) override
    {
        return current().FetchPageAndAddress(address, referer);
    }
    void walkEnded() override
    {
        m_plain.walkEnded();
        m_browser.walkEnded();
    }

private:
    PageFetcher &current() const;

    const Mode &m_mode;
    PageFetcher &m_plain;
    PageFetcher &m_browser;
};
