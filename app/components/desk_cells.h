#pragma once
// Cells of the desktop tables built from widgets.

#include <QColor>
#include <QString>

class QWidget;

namespace common {

// A desktop table cell: one line cut with an ellipsis, 13 px, bold or medium, in the colour
// (ink when none is given); "—" for an empty text; an optional grey second line under it.
QWidget *deskText(const QString &text, bool bold = false, const QColor &color = QColor(),
                  const QString &sub = QString());
// A small upper-cased tag framed in its colour.
QWidget *deskTag(const QString &text, const QColor &color);

} // namespace common
