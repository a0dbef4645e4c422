#pragma once
// The name a desktop shell item goes by in the gallery's pictures (DesktopShell<Item>) and in the
// readability test: its label in UpperCamelCase ("Sales & Invoices" is SalesInvoices).

#include <QRegularExpression>
#include <QString>

namespace shellnames {

inline QString camel(const QString &label)
{
    QString out;
    for (const QString &word :
         label.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts))
        out += word.left(1).toUpper() + word.mid(1).toLower();
    return out;
}

} // namespace shellnames
