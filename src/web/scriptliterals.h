#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringView>

// A string literal of a script (JSON included), its escapes undone.
struct ScriptLiteral
{
    QString text;
    qsizetype begin = 0; // its opening quote
    qsizetype end = 0;   // just past its closing quote
};

// The literal whose opening quote (", ' or `) stands at `open`; nullopt when it never closes or,
// but for a template, runs over a line break. `end` is then where reading stopped.
std::optional<ScriptLiteral> readScriptLiteral(QStringView script, qsizetype open, qsizetype *end = nullptr);

// Every whole literal of the script, in order.
QList<ScriptLiteral> scriptLiterals(QStringView script);

// The position of the first character after `from` that is not a blank (space, tab, line break).
qsizetype skipScriptBlanks(QStringView script, qsizetype from);
