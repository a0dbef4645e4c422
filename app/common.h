#pragma once
// Formatting and screen operations every screen and document uses: lenient readers, rupees
// with Indian grouping, dates, notices, the yes/no dialog, the busy wrapper around saves.

#include "api.h"
#include "components/drop.h"
#include "json.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace common {

// Lenient readers.
QString str(const json::value &v); // "" for null, else the text form
QString str(const json::value *v); // "" for nullptr too
QString str(const json::object &rec, std::string_view key);
double numOf(const json::value &v); // numbers, numeric text (blanks allowed); else 0
double numOf(const json::value *v);
double numOf(const json::object &rec, std::string_view key);
double numOf(const QString &text); // the same rule for typed text

// Rupees: "₹1,23,456.00", "-₹5.00".
QString money(double amount);
QString money(const json::value &v);
QString money(const json::value *v);
// Whole counts with Indian grouping: "12,34,567".
QString count(double n);
// The shared en_IN locale.
const QLocale &inLocale();

QString ymd(const QDate &date);         // "2024-03-05"
QString niceDate(const json::value &v); // "05 Mar 2024", else the text itself
QString niceDate(const QString &text);
QDate parseDate(const QString &text); // date or date-time (UTC calendar date for Z)

QString humanize(const QString &text); // "in_stock" -> "In stock"
QString countText(double n, const QString &label);
QString figureText(const json::value &v, const QString &label);
bool isMoneyLabel(const QString &label);
QString gstSplitText(const json::object &item, std::optional<bool> igst = std::nullopt);
QString _pct(double n); // 18 -> "18", 2.5 -> "2.5"

// True when a text is not empty (filters of scanned codes and IMEI lists).
inline bool notEmpty(const QString &s)
{
    return !s.isEmpty();
}

// Screen operations. A context is any widget of the screen that acts.
void toast(QWidget *context, const QString &text);
void showError(QWidget *context, std::exception_ptr error);
void showError(QWidget *context, const std::exception &error);
QCoro::Task<bool> confirm(QWidget *context, QString title, QString text);

// Runs a save: setBusy(true), the action, then setBusy(false) in every case. A 422 with
// onValidation goes to it (plus a notice with the message); any other failure is shown.
// Returns the action's value, or nullopt after a failure.
QCoro::Task<std::optional<json::value>>
busy(QWidget *context, std::function<QCoro::Task<json::value>()> action,
     std::function<void(bool)> setBusy,
     std::function<void(const ApiException &)> onValidation = {});

// The desktop layout: the nearest layout frame is 1000 logical pixels wide or wider.
bool isWide(const QWidget *context);
// Marks a widget as a layout frame whose width isWide() reads.
void markLayoutFrame(QWidget *frame);

// The first brand of the lookup list whose id, as text, equals the given id as text.
std::optional<json::object> brandById(const json::value &id);

// A desktop table cell: one line cut with an ellipsis, 13 px, bold or medium, in the colour
// (ink when none is given); "—" for an empty text; an optional grey second line under it.
QWidget *deskText(const QString &text, bool bold = false, const QColor &color = QColor(),
                  const QString &sub = QString());
// A small upper-cased tag framed in its colour.
QWidget *deskTag(const QString &text, const QColor &color);
// The state drop-down: one item per state of the lookup list, value the code as text, shown as
// "code - name", with a map icon.
Drop *stateDrop(const QString &value, std::function<void(const QString &)> onChanged,
                const QString &error = QString(), const QString &label = QStringLiteral("State"));
// One drop-down item per brand of the lookup list: the id as a whole number, the brand's badge
// and name. Brands whose id is not a whole number cannot be chosen and are left out.
QList<DropItem> brandItems();

} // namespace common

// Asks for one image (an open-file dialog filtered to images on the desktop); the chosen
// file's path, or nullopt when the user cancels.
QCoro::Task<std::optional<QString>> pickLogoImage(QWidget *context);
