#pragma once

#include "web/pagemarkup.h"

#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

// The background pictures a page's <style> sheets give its blocks by class or id. A rule counts
// for the last simple selector of each of its selectors (".page", "#p1", "div.page" of
// ".reader div.page"), one class or one id with an element name or not; selectors for a state
// (":hover"), an attribute or several classes at once are left out. Rules inside @media and
// @supports count; other at-rules are skipped.
class StyleRules
{
public:
    static StyleRules read(const QStringList &sheets);

    // What the rules give the element (its name in lower case) as its background picture: the
    // rule of the highest specificity, the later of equals; nullopt when none speaks of it, an
    // empty text when the winner sets none.
    std::optional<QString> background(const QString &element, const MarkupAttributes &attributes) const;

    bool isEmpty() const { return m_rules.isEmpty(); }

private:
    struct Rule
    {
        QString picture;
        int specificity = 0;
        qsizetype order = 0;
    };

    void readSheet(QStringView sheet);
    void addSelector(QStringView selector, const QString &picture);

    QHash<QString, Rule> m_rules; // by element name (or none) and ".class" or "#id"
    qsizetype m_order = 0;
};
