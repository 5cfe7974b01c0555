#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class EventPump;

// An attribute of an element: its name in lower case, its value with character references decoded.
struct MarkupAttribute
{
    QString name;
    QString value;
};

using MarkupAttributes = QList<MarkupAttribute>;

// The value of the named attribute (a lower-case name); nullopt when the element has none.
std::optional<QString> attributeValue(const MarkupAttributes &attributes, QStringView name);

// An <a> or a <link> element, or a button: a <button> or an <input> of type button, submit or
// image.
struct MarkupLink
{
    MarkupAttributes attributes;
    QString text;       // what an <a> or a button shows as text, blanks collapsed
    bool anchor = true; // false for <link>
};

struct MarkupImage
{
    MarkupAttributes attributes;
    qsizetype link = -1; // the <a> it stands in (an index into the links), -1 when none
};

// Another element with a class, an id or a style, which may show a picture as its background.
struct MarkupBlock
{
    QString element; // its name, in lower case
    MarkupAttributes attributes;
    qsizetype link = -1;        // the <a> or button it stands in, -1 when none
    qsizetype imagesBefore = 0; // how many images come before it
};

struct MarkupOption
{
    MarkupAttributes attributes;
    QString text; // blanks collapsed
};

struct MarkupSelect
{
    MarkupAttributes attributes;
    QList<MarkupOption> options;
};

// What the reader needs of a page's markup, read as a browser's parser reads the elements: tag
// and attribute names in any case, values in double, single or no quotes, comments skipped,
// scripts and styles taken as text.
struct PageMarkup
{
    std::optional<QString> baseHref; // the first <base href>
    QList<MarkupLink> links;         // in page order
    QList<MarkupImage> images;       // in page order
    QStringList scripts;             // the text of each inline <script>
    std::optional<QString> title;    // the first <title>'s text, blanks collapsed
    QStringList headings;            // the text of each <h1>, blanks collapsed
    QList<MarkupAttributes> metas;   // each <meta>'s attributes
    QStringList styles;              // the text of each <style>
    QList<MarkupBlock> blocks;       // in page order
    QList<MarkupSelect> selects;     // in page order
};

// Reads the page; `pump` (may be null) lets the user interface handle events on a long page.
PageMarkup readPageMarkup(QStringView page, EventPump *pump = nullptr);
