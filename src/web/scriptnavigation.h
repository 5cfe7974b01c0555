#pragma once

#include <optional>
#include <QString>
#include <QStringView>

// The address a piece of script goes to, read as data: the first string given whole to
// `location = …`, `location.href = …`, `location.assign(…)`, `location.replace(…)` or
// `window.open(…)`, cleaned but not resolved. Nullopt when the code goes nowhere it says, or
// builds the address (`'/c/' + n`).
std::optional<QString> scriptedAddress(QStringView code);

// The same for a javascript: address (a link's href); nullopt for any other address.
std::optional<QString> javascriptAddress(QStringView href);
