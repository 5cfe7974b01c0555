/*
 * Scans a page's text once, left to right, and turns each tag into entries of a PageMarkup: links
 * and buttons, images, styled blocks, selects with their options, metas, scripts, styles, the
 * title and the h1 texts. MarkupReader::read alternates between plain text, which addText gives to
 * whatever link, heading or option is open, and markup, which goes to readMarkup. Indexes into
 * m_markup's lists carry state from one tag to the next. m_openLink lets images and blocks record
 * the link they stand in, and m_openSelect lets options land in their select.
 */
#include "web/pagemarkup.h"

#include "web/characterreferences.h"
#include "web/eventpump.h"

namespace {

// One parsed start or end tag. A start tag whose ">" never comes before the page ends is dropped.
struct Tag
{
    QString name;
    MarkupAttributes attributes;
    qsizetype end = 0; // just after its ">", or the page's end when it has none
    bool complete = false;
};

// Only the HTML blanks count; other Unicode spaces become part of a name or value.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Only ASCII letters start a tag, so "<3" or "< b" is read as text.
bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool endsName(QChar c)
{
    return isBlank(c) || c == u'/' || c == u'>';
}

// Inputs that show as a button and can be clicked to go on.
bool isButtonInput(const MarkupAttributes &attributes)
{
    // The type is trimmed and lower-cased, so type=" Submit " counts; an input with no type is no
    // button here.
    const QString type = attributeValue(attributes, u"type").value_or(QString()).trimmed().toLower();
    return type == u"button" || type == u"submit" || type == u"image";
}

// Elements read for themselves, or the page's own frame: never a block.
bool isBlock(const Tag &tag)
{
    static const QStringList others{
        QStringLiteral("a"),      QStringLiteral("img"),   QStringLiteral("link"),   QStringLiteral("base"),
        QStringLiteral("button"), QStringLiteral("input"), QStringLiteral("select"), QStringLiteral("option"),
        QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("html"),   QStringLiteral("body")};
    if (others.contains(tag.name))
        return false;
    // Any other element, such as a div, span or h1, is a block only when it carries a class, id or
    // style, even an empty one, since attributeValue also returns a present empty value.
    for (const QStringView name : {u"class", u"id", u"style"}) {
        if (attributeValue(tag.attributes, name))
            return true;
    }
    return false;
}

// Elements whose content is text up to their end tag, never markup.
bool holdsRawText(const QString &name)
{
    return name == u"script" || name == u"style" || name == u"textarea" || name == u"title" ||
           name == u"xmp" || name == u"iframe" || name == u"noembed" || name == u"noframes";
}

// Holds the state of one pass. read moves m_markup out, so it gives a full result only on its
// first call.
class MarkupReader
{
public:
    // m_page is a view, so the page text must outlive the reader.
    MarkupReader(QStringView page, EventPump *pump) : m_page(page), m_pump(pump) {}

    PageMarkup read()
    {
        qsizetype pos = 0;
        while (pos < m_page.size()) {
            const qsizetype open = m_page.indexOf(u'<', pos);
            if (open < 0) {
                addText(m_page.mid(pos));
                break;
            }
            addText(m_page.mid(pos, open - pos));
            pos = readMarkup(open);
            // Events are handled between tags, so a long page does not freeze the user interface.
            if (m_pump)
                m_pump->poll();
        }
        // A link, heading or option left open at the page's end still gets its text stored.
        closeLink();
        closeHeading();
        closeSelect();
        return std::move(m_markup);
    }

private:
    qsizetype readMarkup(qsizetype open)
    {
        // At the page's end, next is a null QChar, which is neither a letter nor "!", so a
        // trailing "<" becomes text.
        const QChar next = open + 1 < m_page.size() ? m_page.at(open + 1) : QChar();
        // With no "-->" after it, skipPast returns the page's size and the rest of the page is
        // skipped.
        if (m_page.mid(open).startsWith(u"<!--"))
            return skipPast(u"-->", open + 4);
        // Declarations such as "<!DOCTYPE html>" and processing instructions such as "<?xml ...?>"
        // are skipped to their first ">".
        if (next == u'!' || next == u'?')
            return skipPast(u">", open + 2);
        if (next == u'/' && open + 2 < m_page.size() && isLetter(m_page.at(open + 2))) {
            const Tag tag = readTag(open + 2);
            // An end tag's attributes are read and ignored. "</a>" closes only a link an <a>
            // opened, and "</button>" only one a button opened, so an "</a>" inside a button link
            // leaves that link open.
            if ((tag.name == u"a" && !m_buttonOpen) || (tag.name == u"button" && m_buttonOpen))
                closeLink();
            else if (tag.name == u"h1")
                closeHeading();
            else if (tag.name == u"option")
                closeOption();
            else if (tag.name == u"select")
                closeSelect();
            return tag.end;
        }
        // A "<" followed by anything but a letter is literal text, and the scan goes on one
        // character later.
        if (!isLetter(next)) {
            addText(u"<");
            return open + 1;
        }
        const Tag tag = readTag(open + 1);
        // tag.end is the page's size here, so read stops.
        if (!tag.complete)
            return tag.end;
        takeElement(tag);
        // A raw-text element's content is read whole, so a "<" inside a script is never taken as a
        // tag.
        if (holdsRawText(tag.name))
            return readRawText(tag.name, tag.end);
        return tag.end;
    }

    // The else-if chain files each start tag in at most one list, so its order decides. An img
    // with a class stays an image, because isBlock refuses "img", and a meta never becomes a
    // block. Only an h1 can both be a block and open a heading.
    void takeElement(const Tag &tag)
    {
        if (tag.name == u"a") {
            closeLink(); // links do not nest: a new one ends the last
            openLink(tag, false);
        } else if (tag.name == u"button") {
            // A button inside a link is part of what the link shows.
            if (m_openLink < 0 || m_buttonOpen) {
                closeLink();
                openLink(tag, true);
            }
        } else if (tag.name == u"input" && isButtonInput(tag.attributes)) {
            const QString value = attributeValue(tag.attributes, u"value").value_or(QString());
            // An input has no content, so it is stored with its value as its text and never left
            // open.
            m_markup.links.append({tag.attributes, value.simplified(), true});
        } else if (tag.name == u"select") {
            closeSelect(); // a select in a select ends the first, as in a browser
            m_markup.selects.append({tag.attributes, {}});
            m_openSelect = m_markup.selects.size() - 1;
        } else if (tag.name == u"option") {
            closeOption();
            // An option outside any select is ignored, and its text is not collected.
            if (m_openSelect >= 0) {
                m_markup.selects[m_openSelect].options.append({tag.attributes, {}});
                m_optionOpen = true;
            }
        } else if (tag.name == u"meta") {
            m_markup.metas.append(tag.attributes);
        } else if (isBlock(tag)) {
            // The block records the open link and the count of images so far. For example, a div
            // after two imgs gets imagesBefore 2, which places it among the images in page order.
            m_markup.blocks.append({tag.name, tag.attributes, m_openLink, m_markup.images.size()});
        } else if (tag.name == u"img") {
            m_markup.images.append({tag.attributes, m_openLink});
        } else if (tag.name == u"link") {
            m_markup.links.append({tag.attributes, {}, false});
        } else if (tag.name == u"base" && !m_markup.baseHref) {
            m_markup.baseHref = attributeValue(tag.attributes, u"href");
        }
        // A heading may be a styled block too.
        if (tag.name == u"h1") {
            // A new h1 closes one left unclosed, so each h1 gives one heading.
            closeHeading();
            m_inHeading = true;
        }
    }

    // The content of a raw-text element, up to its end tag (in any case).
    qsizetype readRawText(const QString &name, qsizetype from)
    {
        const QString endTag = QStringLiteral("</") + name;
        qsizetype close = from;
        for (;;) {
            // The end tag is matched in any case, and it must be followed by a blank, "/", ">" or
            // the page's end. For example, "</scripts" does not end a script.
            close = m_page.indexOf(endTag, close, Qt::CaseInsensitive);
            if (close < 0 || close + endTag.size() >= m_page.size() || endsName(m_page.at(close + endTag.size())))
                break;
            close += endTag.size();
        }
        // With no end tag, the content runs to the page's end.
        const qsizetype contentEnd = close < 0 ? m_page.size() : close;
        // Only scripts, styles and the first title are kept; the content of the other raw-text
        // elements is dropped.
        if (name == u"script")
            m_markup.scripts.append(m_page.mid(from, contentEnd - from).toString());
        else if (name == u"title" && !m_markup.title)
            m_markup.title = decodeCharacterReferences(m_page.mid(from, contentEnd - from)).simplified();
        else if (name == u"style")
            m_markup.styles.append(m_page.mid(from, contentEnd - from).toString());
        return close < 0 ? m_page.size() : skipPast(u">", close);
    }

    // A tag whose name starts at `at`: its name and attributes up to its ">".
    Tag readTag(qsizetype at)
    {
        Tag tag;
        qsizetype pos = at;
        // The name runs to a blank, "/" or ">" and is lower-cased, so "IMG" matches "img".
        while (pos < m_page.size() && !endsName(m_page.at(pos)))
            ++pos;
        tag.name = m_page.mid(at, pos - at).toString().toLower();
        while (pos < m_page.size()) {
            const QChar c = m_page.at(pos);
            if (c == u'>') {
                tag.end = pos + 1;
                tag.complete = true;
                return tag;
            }
            // Blanks and slashes between attributes are skipped, so both "<img/src=x>" and a
            // closing "/>" are read.
            if (isBlank(c) || c == u'/') {
                ++pos;
                continue;
            }
            // readAttribute always advances at least one character, so this loop ends.
            pos = readAttribute(pos, tag.attributes);
        }
        tag.end = m_page.size();
        return tag;
    }

    qsizetype readAttribute(qsizetype pos, MarkupAttributes &attributes)
    {
        const qsizetype nameStart = pos;
        // The first character can't be a blank, "/" or ">", since readTag skipped those. Taking it
        // unconditionally makes sure the position moves; for example, "<a =x>" gives an attribute
        // named "=x".
        ++pos; // a name may begin with "="
        while (pos < m_page.size() && !endsName(m_page.at(pos)) && m_page.at(pos) != u'=')
            ++pos;
        const QString name = m_page.mid(nameStart, pos - nameStart).toString().toLower();
        qsizetype afterName = pos;
        // Blanks may surround "=", as in href = "x". An attribute with no "=" gets an empty value.
        while (afterName < m_page.size() && isBlank(m_page.at(afterName)))
            ++afterName;
        QStringView value;
        if (afterName < m_page.size() && m_page.at(afterName) == u'=') {
            pos = afterName + 1;
            while (pos < m_page.size() && isBlank(m_page.at(pos)))
                ++pos;
            const QChar quote = pos < m_page.size() ? m_page.at(pos) : QChar();
            if (quote == u'"' || quote == u'\'') {
                // A ">" inside quotes does not end the tag. An unclosed quote takes the rest of
                // the page.
                const qsizetype close = m_page.indexOf(quote, pos + 1);
                const qsizetype end = close < 0 ? m_page.size() : close;
                value = m_page.mid(pos + 1, end - pos - 1);
                pos = close < 0 ? end : close + 1;
            } else {
                // An unquoted value ends only at a blank or ">", so "<a href=/next/>" gives
                // "/next/".
                const qsizetype start = pos;
                while (pos < m_page.size() && !isBlank(m_page.at(pos)) && m_page.at(pos) != u'>')
                    ++pos;
                value = m_page.mid(start, pos - start);
            }
        }
        // The first of two attributes with one name counts, as in a browser.
        if (!attributeValue(attributes, name))
            attributes.append({name, decodeCharacterReferences(value)});
        return pos;
    }

    // Returns the position just past `text`, or the page's size when it is absent, which ends the
    // scan.
    qsizetype skipPast(QStringView text, qsizetype from) const
    {
        const qsizetype found = m_page.indexOf(text, from);
        return found < 0 ? m_page.size() : found + text.size();
    }

    void addText(QStringView text)
    {
        // Text is gathered raw; its references are decoded and its blanks collapsed once, when the
        // element closes.
        if (m_openLink >= 0 && !text.isEmpty())
            m_linkText += text;
        if (m_inHeading)
            m_headingText += text;
        if (m_optionOpen)
            m_optionText += text;
    }

    void closeHeading()
    {
        if (!m_inHeading)
            return;
        m_markup.headings.append(decodeCharacterReferences(m_headingText).simplified());
        m_headingText.clear();
        m_inHeading = false;
    }

    void closeOption()
    {
        if (!m_optionOpen)
            return;
        // m_optionOpen is set only while a select is open, so m_openSelect is valid here and the
        // select has at least one option.
        m_markup.selects[m_openSelect].options.last().text =
            decodeCharacterReferences(m_optionText).simplified();
        m_optionText.clear();
        m_optionOpen = false;
    }

    void closeSelect()
    {
        // The option is closed first, so its text is stored before the select's index is dropped.
        closeOption();
        m_openSelect = -1;
    }

    void openLink(const Tag &tag, bool button)
    {
        // Both <a> and buttons are stored as anchors; their text is filled in by closeLink.
        m_markup.links.append({tag.attributes, {}, true});
        m_openLink = m_markup.links.size() - 1;
        m_buttonOpen = button;
    }

    void closeLink()
    {
        if (m_openLink < 0)
            return;
        m_buttonOpen = false;
        m_markup.links[m_openLink].text = decodeCharacterReferences(m_linkText).simplified();
        m_linkText.clear();
        m_openLink = -1;
    }

    // The page text itself, not a copy.
    QStringView m_page;
    EventPump *m_pump;
    PageMarkup m_markup;
    // The index in m_markup.links of the <a> or button whose content is being read; -1 when none
    // is open.
    qsizetype m_openLink = -1;
    bool m_buttonOpen = false; // the open link is a <button>
    QString m_linkText;
    bool m_inHeading = false;
    QString m_headingText;
    // The index in m_markup.selects of the select taking options; -1 outside any select.
    qsizetype m_openSelect = -1;
    bool m_optionOpen = false;
    QString m_optionText;
};

} // namespace

// Returns the first match by exact comparison, so callers must pass lower-case names.
// readAttribute stores only the first of two attributes with the same name, so that first one is
// what is returned.
std::optional<QString> attributeValue(const MarkupAttributes &attributes, QStringView name)
{
    for (const MarkupAttribute &attribute : attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return std::nullopt;
}

PageMarkup readPageMarkup(QStringView page, EventPump *pump)
{
    return MarkupReader(page, pump).read();
}
