#pragma once

#include <optional>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reading CSS for the picture a block shows as its background.

// The text with its /* comments */ removed.
QString withoutCssComments(QStringView css);

// The declarations of a block (a style attribute, or a rule's body without its braces) split at
// the semicolons that end them, not those inside quotes or parentheses (url(data:…;base64,…)).
QStringList cssDeclarations(QStringView declarations);

// What the last background or background-image declaration gives: the address of its first
// url(…), cleaned; an empty text when it sets none (none, a colour, a gradient); nullopt when
// no declaration speaks of the background picture. Comments are skipped.
std::optional<QString> backgroundImage(QStringView declarations);
