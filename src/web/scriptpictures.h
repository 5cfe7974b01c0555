#pragma once

#include <QStringList>

// The picture addresses a page's scripts name, for a reader that builds its pages from a list in
// a script: every string (JSON or script literal, its escapes undone) whose address names a
// picture by its extension, in order, each once, cleaned but not resolved. Scripts packed by the
// common packer are read unpacked as well, after the script that holds them. A bare file name
// ("001.jpg") in a script that also holds a folder's address ("/pic/12/1/", a string ending in
// "/") is joined to the nearest such string.
QStringList scriptPictureAddresses(const QStringList &scripts);
