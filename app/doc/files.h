#pragma once
// Handing finished documents on: writing them to a file for good, and the desktop's share
// action, a save dialog that suggests the document's file name.

#include <QByteArray>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace doc::files {

// Writes the bytes to the path, replacing a file of that name, and flushes them to the disk.
// Throws std::runtime_error when that fails.
void write(const QString &path, const QByteArray &bytes);

// Offers the bytes under a file name: a save dialog (opened with open(), so no nested event
// loop) that starts in the given folder with the name filled in. Completes with the path
// written, or nullopt when the user cancels. Throws std::runtime_error when writing fails.
QCoro::Task<std::optional<QString>> share(QWidget *parent, QByteArray bytes, QString fileName,
                                          QString folder = QString());

} // namespace doc::files
