#pragma once
// The date picker and the read-only date field that opens it.
//
//     dates::makeDateBox(field, [this] { _pickDate(); });
//     auto pick = dates::pickDate(this, QStringLiteral("Date paid"), first, last, current);
//     if (const std::optional<QDate> day = co_await pick) ...

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Field;
class QWidget;

namespace dates {

// Asks for a day between `first` and `last` (a dialog named "datePicker" with a calendar named
// "calendar"), starting at `initial` kept within them. Nothing when the user cancels or the
// context's screen closed.
QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QString title, QDate first, QDate last,
                                           QDate initial);

// Makes a field a read-only date box that opens its picker on a click, Enter, Space, F4 or
// Alt+Down.
void makeDateBox(Field *field, std::function<void()> open);

} // namespace dates
