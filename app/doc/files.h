#pragma once
// Writing finished documents to a file for good.

#include <QByteArray>
#include <QString>

namespace doc::files {

// Writes the bytes to the path, replacing a file of that name, and flushes them to the disk.
// Throws std::runtime_error when that fails.
void write(const QString &path, const QByteArray &bytes);

} // namespace doc::files
