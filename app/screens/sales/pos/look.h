#pragma once
// Private to the counter (PosScreen): the small view pieces its parts share.

#include "ui/theme.h"

#include <QColor>
#include <QString>

class Field;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace pos {

inline QColor phoneTone()
{
    return QColor(theme::brand);
}
inline QColor accessoryTone()
{
    return QColor(theme::collect);
}

// "items.2.discount": the request key of a line's input.
QString lineKey(int line, const char *field);

// A named input of the counter: its parts are named after it ("rate", "rateError").
Field *fieldBox(const QString &label, const QString &icon, const QString &name,
                QWidget *parent = nullptr);

// A white framed panel.
QFrame *panel(QWidget *parent, const QString &name = {});

// A section heading: icon, title, an optional count badge ("itemsBadge") and an optional
// control at the right; some room above it unless it opens a column.
QWidget *heading(const QString &icon, const QString &title, QLabel **badge, QWidget *trailing,
                 bool top = false);

// The small chip at the end of a discount that flips it between rupees and percent.
QPushButton *unitToggle(bool percent, QWidget *parent = nullptr);

// Restyles a widget after a property its style sheet reads has changed.
void repolish(QWidget *w);

// Takes a rebuilt part out of sight, out of the keyboard chain and out of name look-ups at
// once; it is deleted later, since it may hold the button whose click is being handled.
void retire(QWidget *w);

} // namespace pos
