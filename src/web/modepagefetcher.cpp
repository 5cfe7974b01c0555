/*
 * Forwards each fetch to the browser or plain fetcher, per mode.
 */
#include "web/modepagefetcher.h"

#include "app/mode.h"

PageFetcher &ModePageFetcher::current() const
{
    return m_mode.browserPage() ? m_browser : m_plain;
}
