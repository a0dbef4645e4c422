#pragma once
// Writing finished documents to a file for good.

#include <QByteArray>
#include <QString>

namespace doc::files {

// Writes the bytes to the path, replacing a file of that name, and flushes them to the disk.
// Throws std::runtime_error when that fails.
void write(const QString &path, const QByteArray &bytes);

// A file name that stays in the folder it is saved to, whatever text it was made from (an
// invoice number, a name the server gave a file): no folder separators or characters a desktop
// refuses (each becomes "_"), no control characters or marks that reverse the text's direction
// (each becomes "_"), no ".." (runs of dots become one dot), no dots or blanks at either end,
// not a reserved device name ("CON", "COM0", "CONIN$"... get a "_" in front), at most 120
// characters with the extension kept; `fallback` when nothing is left.
QString safeName(const QString &name, const QString &fallback = QStringLiteral("document.pdf"));

} // namespace doc::files
