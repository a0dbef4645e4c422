#include "components/date_pick.h"

#include "components/field.h"
#include "ui/dialogs.h"
#include "ui/nav.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dates {

QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QString title, QDate first, QDate last,
                                           QDate initial)
{
    QPointer<QWidget> self = context;
    if (!context)
        co_return std::nullopt;
    auto *dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->setWindowTitle(title);
    auto *col = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setLocale(QLocale(QLocale::English));
    calendar->setDateRange(first, last);
    // A day outside the range (a joining date after today) starts the picker at the nearest end.
    calendar->setSelectedDate(std::clamp(initial.isValid() ? initial : last, first, last));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    col->addWidget(calendar);
    col->addWidget(buttons);
    dialogs::acceptWith(dialog, buttons->button(QDialogButtonBox::Ok));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    calendar->setFocus();
    std::function<QDate()> read = [calendar] { return calendar->selectedDate(); };
    auto picked = dialogs::open(dialog, read);
    const std::optional<QDate> date = co_await picked;
    if (!self || !nav::isOpen(self) || !date || !date->isValid())
        co_return std::nullopt;
    co_return *date;
}

namespace {

class DateOpener final : public QObject {
public:
    DateOpener(QLineEdit *edit, std::function<void()> open) : QObject(edit), m_open(std::move(open))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_open();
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
        return false;
    }

private:
    std::function<void()> m_open;
};

} // namespace

void makeDateBox(Field *field, std::function<void()> open)
{
    QLineEdit *edit = field->lineEdit();
    if (!edit)
        return;
    edit->setReadOnly(true);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setToolTip(QStringLiteral("Press Enter to choose the date"));
    new DateOpener(edit, std::move(open));
}

} // namespace dates
