/*
 * Collects each block's background picture in block order, skipping html and body. The inline
 * style is tried first, else the sheet rules for the block's element and attributes, and each
 * picture keeps its block's index.
 */
#include "web/backgroundpictures.h"

#include "web/cssbackground.h"
#include "web/stylerules.h"

QList<BackgroundPicture> backgroundPictures(const PageMarkup &markup)
{
    const StyleRules rules = StyleRules::read(markup.styles);
    QList<BackgroundPicture> pictures;
    for (qsizetype i = 0; i < markup.blocks.size(); ++i) {
        const MarkupBlock &block = markup.blocks.at(i);
        if (block.element == u"html" || block.element == u"body")
            continue;
        std::optional<QString> picture;
        if (const auto style = attributeValue(block.attributes, u"style"))
            picture = backgroundImage(*style);
        if (!picture)
            picture = rules.background(block.element, block.attributes);
        // An inline style that yields an empty address also shuts out the sheets' picture, and the
        // block is left out.
        if (picture && !picture->isEmpty())
            pictures.append({i, *picture});
    }
    return pictures;
}
