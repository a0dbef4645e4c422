/*
 * Provides two date helpers. pickDate is a coroutine that opens a calendar dialog over the
 * context's window and yields the chosen day, or nothing. makeDateBox makes a field's line edit
 * read-only and attaches an event filter object; the filter calls the given open function on a
 * mouse release or an opening key and consumes that event.
 */
#include "components/date_pick.h"

#include "components/field.h"
#include "ui/dialogs.h"
#include "ui/nav.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <algorithm>

namespace dates {

QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QString title, QDate first, QDate last,
                                           QDate initial)
{
    // The guarded pointer becomes null if the context is destroyed while the dialog is open.
    QPointer<QWidget> self = context;
    if (!context)
        co_return std::nullopt;
    // A day outside the range (a joining date after today) starts the picker at the nearest end.
    auto picked = dialogs::pickDate(
        context->window(), title, first, last,
        std::clamp(initial.isValid() ? initial : last, first, last), [](QCalendarWidget *calendar) {
            calendar->setLocale(QLocale(QLocale::English));
            calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
            // Focus goes to the calendar so the keyboard works in it at once.
            calendar->setFocus();
        });
    const std::optional<QDate> date = co_await picked;
    // The result is dropped when the context is gone or no longer open, when the user cancelled,
    // or when the date is invalid.
    if (!self || !nav::isOpen(self) || !date || !date->isValid())
        co_return std::nullopt;
    co_return *date;
}

namespace {

class DateOpener final : public QObject {
public:
    // The filter is parented to the edit, so it is deleted together with the edit.
    DateOpener(QLineEdit *edit, std::function<void()> open) : QObject(edit), m_open(std::move(open))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_open();
            // The release is consumed, so the read-only edit does not handle the click itself.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool open = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                              key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 ||
                              (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
            if (open) {
                m_open();
                return true;
            }
        }
        // Every other event passes through to the edit.
        return false;
    }

private:
    std::function<void()> m_open;
};

} // namespace

void makeDateBox(Field *field, std::function<void()> open)
{
    QLineEdit *edit = field->lineEdit();
    // A field without a line edit is left as it is.
    if (!edit)
        return;
    edit->setReadOnly(true);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setToolTip(QStringLiteral("Press Enter to choose the date"));
    new DateOpener(edit, std::move(open));
}

} // namespace dates
