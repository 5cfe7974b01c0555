#pragma once

#include "web/pagefindings.h"

#include <functional>
#include <QString>

class Mode;

// Reads one page the way a reader shows it, for a mode with the reader's page switch on:
// - an image's address is its first lazy attribute that holds one (data-src, data-original,
//   data-lazy-src, data-echo), else the largest picture of its data-srcset or srcset, else its
//   src, cleaned of blanks and line breaks; an empty or data: address, or one whose file name
//   the mode's image keywords name (KeywordList::namesPictureFile), is a placeholder, no image;
//   so is an image whose class or id the image keywords name (a logo, an avatar);
// - a block that shows a picture as its background (inline style, or a <style> rule for its
//   class or id) is a comic picture too, in page order, by the same rules;
// - addresses are resolved against the page's own address (where it was found after redirects)
//   and its <base href>; each picture is taken once;
// - with the script switch on, the pictures its scripts name (packed scripts unpacked) take the
//   place of the markup's when they are more: over no picture, over a lone stand-in (a spinner,
//   an SVG, a small picture), or over pictures the list holds too;
// - the next page is the link or button around a comic picture; when no comic picture stands in
//   a next-page link, the option after the current one of a select box listing the chapter's
//   pages, else the rel="next" links, else the links and buttons whose text, title or class
//   says next page. A script's address (onclick, javascript:) counts as the link's. Never
//   "#..." or empty links, a script going nowhere it says, a link to the page itself or to a
//   picture, a link that says it leads to another chapter, or one the mode's link keywords
//   name; each link once;
// - the page is a strip when it shows several comic pictures and none stands in a next link.
// No script is run. `tagsCollected` runs once the markup is read.
PageFindings AnalyseReaderPage(const QString &pageText, const QString &pageAddress, const Mode &mode,
                               const std::function<void()> &tagsCollected = {});
