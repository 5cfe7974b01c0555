#pragma once

#include <QFile>
#include <QString>

// A script the helper carries as a resource; missing, the helper was built wrong.
inline QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing resource %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}
