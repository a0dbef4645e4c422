#pragma once
// Edits of a finished PDF file that the writer cannot make itself: page boxes to the exact
// point (the writer rounds them to whole points) and the document's author, which this
// writer has no setter for, added as a standard incremental update.

#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace doc::pdf {

struct Info {
    QString title;
    QString author;
    QString creator;
};

// Every page box the writer rounded from this size is set to the exact size; a box whose text
// would change length (and so move every later object) is left alone.
QByteArray exactMediaBox(QByteArray pdf, const QSizeF &size);

// Appends a new document information dictionary with a cross-reference section and a trailer
// that points back to the previous one. The file is returned unchanged when its trailer cannot
// be read.
QByteArray withInfo(QByteArray pdf, const Info &info);

// A PDF text string: UTF-16BE with a byte-order mark, written in hexadecimal.
QByteArray textString(const QString &text);

} // namespace doc::pdf
