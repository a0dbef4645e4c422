#pragma once
// The font files the documents are set in, each loaded into the application's font database
// once for the run and shared by every document, whichever thread lays it out: a report is laid
// out on a worker thread while a bill may be built on the window's at the same moment.

#include "doc/block.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace doc {

// The family of a font file (a resource path such as ":/assets/fonts/…", or a file path),
// loaded on its first use; "" when it does not load. Safe from any thread: the first load of
// a file happens once, under a lock, and every later call gives the family found then.
QString fontFamily(const QString &file);

// The two faces of a pair of files (regular, then bold), or nullopt when either does not load.
std::optional<Faces> facePair(const QStringList &files);

// Liberation Sans Regular and Bold from the program's resources: a face with Helvetica's widths
// that the program carries itself, so that a document asking for Helvetica sets the same lines
// and pages on every machine (Qt's PDF writer has no built-in Helvetica of its own). Tests point
// the list elsewhere.
extern QStringList helveticaFiles;
// The pair of helveticaFiles; where they do not load, whatever the machine gives for Helvetica.
Faces helvetica();

} // namespace doc
