#include "screens/purchases/purchase_detail_screen.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/tap.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/purchases/data/purchase_bill.h"
#include "screens/purchases/data/purchase_record.h"
#include "screens/purchases/pay_sheet.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString path(const json::value &id)
{
    return QStringLiteral("/purchases/") + Api::seg(id);
}

} // namespace

const QString PurchaseDetailScreen::paymentUnknown = QStringLiteral(
    "No answer from the server. The payment may have been recorded: check the bill before paying "
    "again.");
const QString PurchaseDetailScreen::paymentGateway =
    QStringLiteral("The server may have recorded it. Check the bill before paying again.");
// A delete whose answer did not come may have been carried out: the list, read again, tells.
const QString PurchaseDetailScreen::deleteUnknown =
    QStringLiteral("No answer from the server. The bill may be deleted already: refresh Purchases "
                   "to see whether it is still there.");
const QString PurchaseDetailScreen::deleteGateway =
    QStringLiteral("The server may have deleted the bill already: refresh Purchases to see "
                   "whether it is still there.");

PurchaseDetailScreen::PurchaseDetailScreen(json::value id, QWidget *parent)
    : QWidget(parent), m_id(std::move(id))
{
    setObjectName(QStringLiteral("PurchaseDetailScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    m_payments = new save::Runner(this);
    m_payments->setUnknownOutcome(paymentUnknown);
    m_payments->setGatewayOutcome(paymentGateway);
    connect(m_payments, &save::Runner::busyChanged, this, [this](bool on) { setPayBusy(on); });
    m_deletion = new save::Runner(this);
    m_deletion->setUnknownOutcome(deleteUnknown);
    m_deletion->setGatewayOutcome(deleteGateway);
    connect(m_deletion, &save::Runner::busyChanged, this, [this](bool on) {
        if (m_delete)
            m_delete->setEnabled(!on);
    });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QPointer<PurchaseDetailScreen> self = this;
    auto *refresh = VAppBar::refreshAction([self] {
        if (self && self->m_loader)
            self->m_loader->reload();
    });
    root->addWidget(new VAppBar(QStringLiteral("Purchase Bill"), QList<QWidget *>{refresh}));

    const json::value id0 = m_id;
    m_loader = new Loader(
        [self]() -> QCoro::Task<json::value> {
            if (!self)
                co_return json::value();
            co_return co_await self->_load();
        },
        [id0](QWidget *, const json::value &data, std::function<void()>) -> QWidget * {
            auto *scroll = new QScrollArea();
            scroll->setObjectName(QStringLiteral("billScroll"));
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidget(body(data.is_object() ? data.get_object() : json::object{}, id0));
            return scroll;
        });
    m_loader->setObjectName(QStringLiteral("billLoader"));
    connect(m_loader, &Loader::finished, this, [this] {
        const json::value &data = m_loader->data();
        const bool first = !m_bill;
        if (data.is_object())
            m_bill = data.get_object();
        else if (!m_loader->error())
            m_bill.reset();
        _bottomBar();
        // Nothing to type here: the keyboard starts on the pay button.
        if (first && m_bill && isVisible())
            m_pay->setFocus(Qt::OtherFocusReason);
    });
    root->addWidget(m_loader, 1);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("bottomBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground, true);
    theme::surface(m_bar, theme::Surface::Bar);
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(12, 10, 12, 10);
    bar->setSpacing(10);
    m_delete = new Tap(QStringLiteral("Delete"), m_bar);
    m_delete->setObjectName(QStringLiteral("deleteBill"));
    m_delete->setIcon(icons::icon(QStringLiteral("delete"), QColor(theme::red)));
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setMinimumHeight(46);
    theme::text(m_delete, theme::Text::BodyStrong);
    theme::mark(m_delete, "action", QStringLiteral("danger"));
    connect(m_delete, &QPushButton::clicked, this, [this] { _delete(); });
    m_pay = new Tap(QString(), m_bar);
    m_pay->setObjectName(QStringLiteral("payButton"));
    m_pay->setCursor(Qt::PointingHandCursor);
    m_pay->setMinimumHeight(46);
    connect(m_pay, &QPushButton::clicked, this, [this] {
        // The bill as shown at the moment of the press.
        if (m_bill && common::aboveZero(purchases::due(*m_bill)))
            _recordPayment(*m_bill);
    });
    bar->addWidget(m_delete, 1);
    bar->addWidget(m_pay, 2);
    m_bar->hide();
    root->addWidget(m_bar);
    setFocusProxy(m_loader);
}

QCoro::Task<json::value> PurchaseDetailScreen::_load()
{
    // A bill read just before a payment is shown without asking the server again.
    if (m_prefetched) {
        json::value fresh = std::move(*m_prefetched);
        m_prefetched.reset();
        co_return fresh;
    }
    const json::value reply = co_await Api::get(path(m_id));
    // Nothing of a bill ({}, {"data": null}) is a failed load with its Retry, not a blank bill.
    co_return json::value(api::recordOf(reply));
}

bool PurchaseDetailScreen::handleBack()
{
    nav::closeByProgram(this, m_changed);
    return true;
}

void PurchaseDetailScreen::_bottomBar()
{
    m_bar->setVisible(m_bill.has_value());
    if (!m_bill)
        return;
    const double due = purchases::due(*m_bill);
    if (common::aboveZero(due)) {
        m_pay->setText(QStringLiteral("Pay ") + common::money(due));
        m_pay->setIcon(icons::icon(QStringLiteral("payments"), Qt::white));
        theme::text(m_pay, theme::Text::Item);
        theme::mark(m_pay, "action", QStringLiteral("pay"));
    } else {
        m_pay->setText(QStringLiteral("Fully paid"));
        m_pay->setIcon(icons::icon(QStringLiteral("verified"), Qt::white));
        theme::text(m_pay, theme::Text::Item);
        theme::mark(m_pay, "action", QStringLiteral("green"));
    }
    m_pay->setIconSize(QSize(20, 20));
}

void PurchaseDetailScreen::setPayBusy(bool busy)
{
    if (m_pay)
        m_pay->setEnabled(!busy);
}

QCoro::Task<PurchaseDetailScreen::Fresh> PurchaseDetailScreen::_fresh()
{
    QPointer<PurchaseDetailScreen> self = this;
    setPayBusy(true);
    Fresh out;
    try {
        const json::value reply = co_await Api::get(path(m_id));
        // The payment builds on the paid amount read here: a reply without a bill, or a bill
        // without a paid amount that reads as a number, would make it 0 and the running total
        // sent would wipe out every earlier payment.
        std::optional<json::object> record = json::oneRecord(reply);
        if (record && purchases::paidStated(*record))
            out.bill = std::move(record);
        else
            out.problem = QStringLiteral("Could not read the bill.");
    } catch (const ApiException &e) {
        if (e.status != 401 && e.status != 403)
            out.problem = e.full();
    } catch (...) {
        out.problem = ApiException::textOf(std::current_exception());
    }
    if (!nav::isOpen(self))
        co_return Fresh{};
    setPayBusy(false);
    co_return out;
}

QCoro::Task<void> PurchaseDetailScreen::_recordPayment(json::object bill)
{
    // One payment at a time: a second press while the sheet is open or the payment is out does
    // nothing.
    if (m_paying || m_deleting)
        co_return;
    m_paying = true;
    QPointer<PurchaseDetailScreen> self = this;
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_paying = false;
    });

    json::object shown = std::move(bill);
    QString note;
    QString amountText;
    QString refused;
    // The amount of a payment typed and not recorded, which the sheet brings back.
    std::optional<double> unsaved;
    for (;;) {
        if (unsaved) {
            // One thing at a time: a question the user is answering meanwhile (the window's
            // close, asked while the payment was on its way) stays in front and names it; the
            // sheet comes back once that is answered with "Stay".
            const leave::Loss loss{
                QStringLiteral("this payment"),
                QStringLiteral("The payment of %1 to the supplier that you typed was not "
                               "recorded and will be lost.")
                    .arg(common::money(*unsaved))};
            auto back = leave::afterQuestions(this, loss);
            const bool ready = co_await back;
            if (!ready || !nav::isOpen(self))
                co_return;
        }
        auto sheet = PaySheet::ask(this, purchases::due(shown), purchases::paid(shown), note,
                                   amountText, refused);
        const std::optional<PaySheet::Payment> payment = co_await sheet;
        if (!payment || !nav::isOpen(self))
            co_return;

        // The read of the bill and the payment built on it are one change: the screen is held
        // from the read until the payment's answer is in, so that nothing leaves it meanwhile
        // and the window does not close unasked.
        std::optional<save::Hold> whole;
        whole.emplace(this);
        whole->keepKeyboard();
        // What the server holds now, not what was loaded earlier: the request carries the
        // running total.
        auto read = _fresh();
        const Fresh got = co_await read;
        if (!nav::isOpen(self))
            co_return;
        // The amount typed is kept: the sheet comes back with it and what went wrong.
        if (!got.bill) {
            whole.reset();
            if (got.problem.isEmpty())
                co_return;
            note = got.problem + QStringLiteral(" Nothing was sent.");
            amountText = payment->typed;
            unsaved = payment->amount;
            continue;
        }
        const json::object *fresh = &*got.bill;
        const double paidNow = *purchases::paidStated(*fresh);
        if (common::paiseOf(paidNow) != common::paiseOf(purchases::paid(shown))) {
            whole.reset();
            m_prefetched = *fresh;
            co_await m_loader->reload();
            if (!nav::isOpen(self))
                co_return;
            note = QStringLiteral("Another payment was recorded on this bill meanwhile: paid "
                                  "earlier is now ") +
                   common::money(paidNow) + QStringLiteral(". Check the amount and save again.");
            amountText = payment->typed;
            unsaved = payment->amount;
            shown = *fresh;
            continue;
        }

        const json::object body = purchases::paymentBody(paidNow, payment->amount);
        auto patch = m_payments->patch(path(m_id) + QStringLiteral("/payment"), body);
        const std::optional<json::value> saved = co_await patch;
        if (!nav::isOpen(self))
            co_return;
        whole.reset();
        if (!saved) {
            // Refused: the sheet comes back with the amount typed and the reason under it. A
            // payment without an answer may have been recorded, and is not offered again.
            const std::optional<save::Runner::Refusal> &refusal = m_payments->refusal();
            if (!refusal) {
                // A gateway answered in the server's place: whether the server recorded the
                // payment is for the bill to say, which is read again.
                if (m_payments->outcomeUnknown() && m_payments->unknownStatus() >= 500)
                    co_await m_loader->reload();
                co_return;
            }
            const save::Errors errors = m_payments->errors();
            refused =
                errors.isEmpty() ? refusal->message : QStringList(errors.values()).join(u'\n');
            note.clear();
            amountText = payment->typed;
            unsaved = payment->amount;
            shown = *fresh;
            continue;
        }
        m_changed = true;
        common::toast(this, QStringLiteral("Payment recorded"));
        co_await m_loader->reload();
        co_return;
    }
}

QCoro::Task<void> PurchaseDetailScreen::_delete()
{
    if (m_deleting || m_paying)
        co_return;
    m_deleting = true;
    QPointer<PurchaseDetailScreen> self = this;
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_deleting = false;
    });
    auto ask = common::confirm(
        this, QStringLiteral("Delete purchase bill?"),
        QStringLiteral(
            "Its stock will be removed. Not allowed if any phone from this bill is sold."));
    const bool yes = co_await ask;
    if (!yes || !nav::isOpen(self))
        co_return;
    auto del = m_deletion->del(path(m_id));
    const std::optional<json::value> deleted = co_await del;
    if (!deleted || !nav::isOpen(self))
        co_return;
    m_changed = true;
    nav::closeByProgram(this, true);
}
