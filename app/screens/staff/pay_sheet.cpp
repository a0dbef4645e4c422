/*
 * Builds and runs the dialog that records one salary payment for one member and month. The
 * constructor lays out the type chips, amount field, mode drop and date box, and registers the
 * inputs with a Form. The fields m_type, m_mode and m_paidOn hold the choices, and requestBody
 * turns them into the POST body. refresh repaints the chip selection and the save button from
 * m_type and the form's busy state; it runs after each type change and each busy change. _save
 * posts through the Form and accepts the dialog once a reply comes back, and reject refuses to
 * close while that post is running.
 */
#include "screens/staff/pay_sheet.h"

#include "base/format.h"
#include "components/date_pick.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/icons.h"
#include "components/tap.h"
#include "components/ui.h"
#include "net/api.h"
#include "screens/staff/data/salary_sheet.h"
#include "screens/staff/staff_parts.h"
#include "session/meta.h"
#include "ui/dialogs.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Given to the form's runner below as the unknown-outcome text, so a post that gets no answer
// sends the user to the sheet instead of inviting a second payment.
const QString kPaymentMaybeRecorded = QStringLiteral(
    "No answer from the server. The payment may have been recorded: check the salary sheet "
    "before paying again.");

// Each server mode becomes a drop item holding its key, wrapped as a JSON value, and its label, in
// the order Meta::salaryModes() returns them; the third member stays empty.
QList<DropItem> modeItems()
{
    QList<DropItem> items;
    for (const json::value &entry : Meta::salaryModes()) {
        items.append({json::js(common::str(json::at(entry, "key"))),
                      common::str(json::at(entry, "label")),
                      {}});
    }
    return items;
}

} // namespace

// m_paidOn starts at today; m_type and m_mode start at their declared defaults, "salary" and
// "cash".
SalaryPaySheet::SalaryPaySheet(json::object member, QString month, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_member(std::move(member)),
      m_month(std::move(month)), m_paidOn(QDate::currentDate())
{
    setObjectName(QStringLiteral("salaryPaySheet"));
    const QString name = common::str(m_member, "name");
    setWindowTitle(QStringLiteral("Pay ") + name);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(22, 10, 22, 18);
    col->setSpacing(8);
    auto *handle = new QWidget(this);
    handle->setObjectName(QStringLiteral("sheetHandle"));
    handle->setFixedSize(44, 5);
    handle->setAttribute(Qt::WA_StyledBackground, true);
    theme::mark(handle, "handle");
    col->addWidget(handle, 0, Qt::AlignHCenter);
    col->addSpacing(4);

    auto *title = ui::label(QStringLiteral("Pay ") + name, theme::Text::Title,
                            QColor(theme::inkStrong), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    col->addWidget(title);
    auto *forMonth =
        ui::label(QStringLiteral("For ") + salary::monthTitle(salary::monthOf(m_month)),
                  theme::Text::Detail, QColor(theme::muted), this);
    forMonth->setObjectName(QStringLiteral("sheetMonth"));
    col->addWidget(forMonth);
    col->addSpacing(4);

    m_form = new Form(this);
    auto *chips = new QHBoxLayout();
    chips->setSpacing(8);
    // One chip per server salary type. The key is captured by value, so each chip's click selects
    // its own type.
    for (const json::value &entry : Meta::salaryTypes()) {
        const QString key = common::str(json::at(entry, "key"));
        auto *chip = new Tap(common::str(json::at(entry, "label")), this);
        chip->setObjectName(QStringLiteral("type_") + key);
        chip->setProperty("chip", true);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, key] { setType(key); });
        // refresh compares this property with m_type to mark the selected chip.
        chip->setProperty("typeKey", key);
        m_chips << chip;
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    col->addLayout(chips);

    m_amount = m_form->decimal(QStringLiteral("amount"), QStringLiteral("Amount"));
    m_amount->setNonNegative(true);
    m_amount->setPayment();
    m_amount->setPrefix(QStringLiteral("₹ "));
    theme::text(m_amount->lineEdit(), theme::Text::Figure);
    // Only digits and a point can be typed.
    m_amount->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_amount->lineEdit()));
    m_amount->setText(salary::startAmount(m_member));
    col->addWidget(m_amount);

    auto *halves = new QHBoxLayout();
    halves->setSpacing(12);
    // The drop opens on m_mode ("cash") and is registered with the form under "mode".
    m_modeDrop = m_form->add(QStringLiteral("mode"),
                             new Drop(QStringLiteral("Paid by"), modeItems(), json::js(m_mode)));
    m_modeDrop->setObjectName(QStringLiteral("mode"));
    m_modeDrop->onChanged([this](const json::value &v) {
        const QString mode = common::str(v);
        // An emptied choice falls back to "cash", so the body never carries an empty mode.
        m_mode = mode.isEmpty() ? QStringLiteral("cash") : mode;
    });
    halves->addWidget(m_modeDrop, 1);
    m_dateField = m_form->field(QStringLiteral("paid_on"), QStringLiteral("Date"));
    m_dateField->setIcon(QStringLiteral("calendar"));
    // The date box's callback goes through a QPointer, so a click that arrives after the sheet is
    // destroyed starts no picker.
    dates::makeDateBox(m_dateField, [self = QPointer<SalaryPaySheet>(this)] {
        if (self)
            self->_pickDate();
    });
    halves->addWidget(m_dateField, 1);
    col->addLayout(halves);

    m_save = new Tap(this);
    m_save->setObjectName(QStringLiteral("savePayment"));
    m_save->setProperty("main", true);
    m_save->setIcon(icons::icon(QStringLiteral("check"), Qt::white));
    m_save->setIconSize(QSize(20, 20));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setDefault(true);
    col->addSpacing(4);
    col->addLayout(dialogs::sheetActions(this, m_save));
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });

    m_form->setButton(m_save);
    // While the post runs the button reads "Saving…" without its icon; refresh swaps it back when
    // the form is no longer busy.
    m_form->onBusy([this](bool) { refresh(); });
    m_form->runner()->setUnknownOutcome(kPaymentMaybeRecorded);
    // A refusal names keys the sheet has no input for ("staff_id", "month"): the notice carries
    // every message.
    m_form->runner()->setFullNotice(true);
    // Writes today into the date field and paints the first chip selection and save label before
    // the sheet is shown.
    setPaidOn(m_paidOn);
    refresh();
}

bool SalaryPaySheet::busy() const
{
    return m_form->isBusy();
}

void SalaryPaySheet::setType(const QString &type)
{
    m_type = type;
    refresh();
}

void SalaryPaySheet::setPaidOn(QDate date)
{
    // An invalid date keeps the previous day, but the field text is still rewritten from m_paidOn.
    if (date.isValid())
        m_paidOn = date;
    m_dateField->setText(common::niceDate(common::ymd(m_paidOn)));
}

void SalaryPaySheet::refresh()
{
    for (QPushButton *chip : m_chips) {
        chip->setProperty("selected", chip->property("typeKey").toString() == m_type);
        // Re-polishing makes the style sheet read the changed "selected" property again; without
        // it the chip would keep its old look.
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
    // The label comes from the server's type list, lower-cased: a type labelled "Advance" gives
    // "Save advance".
    m_save->setText(busy() ? QStringLiteral("Saving…")
                           : QStringLiteral("Save ") +
                                 Meta::label(Meta::salaryTypes(), m_type).toLower());
    m_save->setIcon(busy() ? QIcon() : icons::icon(QStringLiteral("check"), Qt::white));
}

json::object SalaryPaySheet::requestBody() const
{
    salary::Payment p;
    // With no "id" in the member map, the staff id is a default-constructed JSON value.
    p.staffId = json::first(m_member, {"id"}) ? *json::first(m_member, {"id"}) : json::value();
    p.month = m_month;
    p.type = m_type;
    p.amount = common::typedDecimal(m_amount->text().trimmed());
    p.mode = m_mode;
    p.paidOn = m_paidOn;
    return salary::paymentBody(p);
}

QCoro::Task<void> SalaryPaySheet::_save()
{
    // An empty, unreadable or zero amount records nothing, without a word; one that comes to
    // less than a paisa ("0.004") is answered under the field by the check.
    if (m_form->isBusy() || common::readDecimal(m_amount->text().trimmed()).value_or(0.0) <= 0)
        co_return;
    if (!m_form->check())
        co_return;
    QPointer<SalaryPaySheet> self = this;
    // The QPointer is taken before the await because the sheet can be destroyed while the post is
    // out; touching it afterwards would use a dead object.
    auto save = m_form->post(QStringLiteral("/salary"), requestBody());
    const std::optional<json::value> reply = co_await save;
    // A failed or unanswered post leaves the sheet open with what was typed; the runner shows the
    // notice.
    if (!self || !reply)
        co_return;
    accept();
}

QCoro::Task<void> SalaryPaySheet::_pickDate()
{
    QPointer<SalaryPaySheet> self = this;
    // Days from 1 Jan 2020 to today can be picked, opening on the current choice; a cancelled
    // picker leaves the date as it was.
    auto pick = dates::pickDate(this, QStringLiteral("Date paid"), QDate(2020, 1, 1),
                                QDate::currentDate(), m_paidOn);
    const std::optional<QDate> date = co_await pick;
    if (!self || !date)
        co_return;
    setPaidOn(*date);
}

void SalaryPaySheet::reject()
{
    // The payment on its way decides how the sheet closes.
    if (busy())
        return;
    QDialog::reject();
}

void SalaryPaySheet::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus lands in the amount with all of it selected, so typing replaces the starting amount.
    m_amount->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_amount->lineEdit()->selectAll();
}

void SalaryPaySheet::paintEvent(QPaintEvent *)
{
    // The sheet is frameless, so it paints its own white background with a radius of 16.
    dialogs::paintSheet(this, 16, QColor(theme::white));
}

namespace staff {

QCoro::Task<bool> showPaySheet(QWidget *context, json::object member, QString month)
{
    // Without a context widget nothing is opened and the result is false.
    if (!context)
        co_return false;
    auto *sheet = new SalaryPaySheet(std::move(member), std::move(month), context->window());
    // A dialog over the screen that opened it on the desktop, a sheet from the bottom at phone
    // width; as wide as a phone's sheet at most.
    dialogs::presentSheet(sheet, context, 560);
    auto done = dialogs::open(sheet);
    // True only when the dialog ends Accepted, which _save reaches after the server answered.
    co_return co_await done == QDialog::Accepted;
}

} // namespace staff
