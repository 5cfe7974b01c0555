#pragma once

#include <QStringList>
#include <QStringView>

// Scripts packed by the common packer,
//   eval(function(p,a,c,k,e,d){…}('payload',radix,count,'w0|w1|…'.split('|'),0,{}))
// unpacked as data, never run: every word of the payload that is a number written in the radix
// (digits 0-9, a-z, A-Z) stands for that word of the list, unless the list leaves it empty.

// How much unpacked text one page may give, in UTF-16 code units.
constexpr qsizetype unpackedTextLimit = qsizetype(4) << 20;

// The unpacked text of each packed call in `script`, in order, each followed by the calls packed
// inside it (three deep at most). A call that cannot be read, or whose text would take more than
// is left of `budget`, is left alone; what is unpacked is taken from `budget`.
QStringList unpackScripts(QStringView script, qsizetype &budget);
