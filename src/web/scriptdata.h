#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

// A link that a page's data names: an object with an address, as framework pages keep their lists.
struct ScriptLink
{
    QString address; // as written, not resolved
    QString title;
    std::optional<double> number;
};

// The links in a page's JSON data: a script that is JSON, or an object or array a script assigns
// ("window.__DATA__ = {…}"). Every object with a field whose text is an address (not a picture's)
// gives one, with its title field ("title", else a name) and a chapter number field when it has
// them; arrays in their order, an object's fields in the order of their names.
QList<ScriptLink> scriptDataLinks(const QStringList &scripts);
