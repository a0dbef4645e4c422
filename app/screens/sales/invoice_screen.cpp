/*
 * Shows one saved bill and the work that can be done on it. The constructor builds the app bar, a
 * Loader that fetches /sales/{id} and hands the record to _content, and the InvoiceBar. _content
 * rebuilds the page and stores the record in m_sale, which every later action reads. Each callback
 * holds a QPointer to the screen and does nothing once the screen is gone. The return and replace
 * screens reload the bill when they come back with true, and _collect loops over the payment
 * dialog and its POST until the payment is recorded, given up or its outcome is unknown.
 */
#include "screens/sales/invoice_screen.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "invoice/invoice_pdf.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/bill_viewer/links.h"

#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_detail/collect_dialog.h"
#include "screens/sales/invoice_detail/customer_card.h"
#include "screens/sales/invoice_detail/item_tile.h"
#include "screens/sales/invoice_detail/look.h"
#include "screens/sales/invoice_detail/summary.h"
#include "screens/sales/invoice_detail/ticket.h"
#include "screens/sales/links.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "session/shop.h"
#include "ui/dialogs.h"
#include "ui/keyboard.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace invoice_detail;

namespace {

// Texts handed to the payment runner for an outcome the app cannot know: no answer at all.
const QString kPaymentUnknown = QStringLiteral(
    "No answer from the server. The payment may have been recorded: check the bill before "
    "collecting again.");
// A gateway answered in the server's place: it may have passed the payment on.
const QString kPaymentGateway = QStringLiteral(
    "The server may have recorded the payment: check the bill before collecting again.");

// Room under the last row so that the bottom bar never covers it.
constexpr int bottomRoom = 24;

} // namespace

// The order matters: the app bar, then the loader taking the remaining height, then the bottom
// bar; the focus proxy needs m_bar to exist already.
InvoiceScreen::InvoiceScreen(json::value id, bool justCreated, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_justCreated(justCreated)
{
    setObjectName(QStringLiteral("InvoiceScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The app bar, the loader and the bar keep these lambdas, which can outlive the screen, so
    // each one checks the guarded pointer first.
    QPointer<InvoiceScreen> self = this;
    auto *share =
        VAppBar::action(QStringLiteral("share"), QStringLiteral("Share bill PDF"), [self] {
            // Sharing needs a loaded bill, so a tap before the first load does nothing.
            if (self && self->m_sale)
                self->_shareBill();
        });
    share->setObjectName(QStringLiteral("shareAction"));
    // The stand-in for pull-to-refresh: the bill is loaded again (F5 does the same).
    auto *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->reload();
    });
    outer->addWidget(
        new VAppBar(QStringLiteral("Invoice"), QList<QWidget *>{refresh, share}, this));

    // The fetch captures a copy of the id, so it never reads the screen while the request is out.
    const json::value id_ = m_id;
    m_loader = new Loader(
        [id_]() -> QCoro::Task<json::value> {
            const json::value reply = co_await Api::get(QStringLiteral("/sales/") + Api::seg(id_));
            co_return json::value(json::record(reply));
        },
        [self](QWidget *, const json::value &data, std::function<void()>) -> QWidget * {
            return self ? self->_content(data) : new QWidget();
        },
        this);
    m_loader->setObjectName(QStringLiteral("invoiceLoader"));
    outer->addWidget(m_loader, 1);

    m_bar = new InvoiceBar(
        [self] {
            if (self)
                self->_returnTapped();
        },
        [self] {
            if (self)
                self->_mainTapped();
        },
        [self]() -> std::optional<json::object> { return self ? self->m_sale : std::nullopt; },
        this);
    outer->addWidget(m_bar);
    // Nothing to type here: the keyboard starts on the main action, so Enter collects the
    // balance or starts the next bill, while the page keys scroll the bill from there.
    setFocusProxy(m_bar->mainButton());
    // The scroll area is looked up on every key press because m_scroll is replaced on each load;
    // it is null before the first load or once the screen is gone.
    keyboard::scrollByKeys(
        this, [self]() -> QAbstractScrollArea * { return self ? self->m_scroll.data() : nullptr; });
}

QCoro::Task<void> InvoiceScreen::reload()
{
    // The loader is guarded before the await so that a destroyed loader is not awaited.
    QPointer<Loader> loader = m_loader;
    if (loader)
        co_await loader->reload();
}

QWidget *InvoiceScreen::_content(const json::value &data)
{
    // Data that is not an object gives an empty bill, so the page still builds and shows empty
    // fields.
    const json::object sale = data.is_object() ? data.get_object() : json::object{};
    // Every record the loader hands over becomes the current bill, and the bar is redrawn from
    // it at once: its label and its action always speak of the same, latest record.
    m_sale = sale;
    m_bar->rebuild();

    auto *scroll = new QScrollArea();
    // The previous scroll area is replaced; being a QPointer, m_scroll reads null if the widget it
    // holds is deleted.
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("invoiceScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(10, 12, 10, bottomRoom);
    auto *column = new QWidget(page);
    column->setObjectName(QStringLiteral("invoiceContent"));
    column->setMaximumWidth(maxContentWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    // The banner appears only for a bill opened right after it was made, and it reappears on each
    // reload of that screen.
    if (m_justCreated)
        col->addWidget(banner(sale));
    col->addWidget(ticket(sale));
    col->addWidget(_actions());

    col->addSpacing(4);
    col->addWidget(invHead(QStringLiteral("Customer")));
    const json::object *customer = json::objectAt(sale, "customer");
    col->addWidget(customerCard(customer ? *customer : json::object{}));

    const json::array *rawItems = json::arrayAt(sale, "items");
    col->addSpacing(4);
    // The badge counts the raw "items" array, or 0 when the array is missing.
    col->addWidget(
        invHead(QStringLiteral("Items"), QString::number(rawItems ? rawItems->size() : 0)));
    col->addWidget(_items(sale));

    col->addSpacing(4);
    col->addWidget(invHead(QStringLiteral("Bill summary")));
    col->addWidget(summary(sale));

    if (QWidget *payments = _payments(sale)) {
        col->addSpacing(4);
        col->addWidget(invHead(QStringLiteral("Payments")));
        col->addWidget(payments);
    }
    col->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// View bill and Thermal call _openViewer, which checks m_sale itself; Share and Save check it here
// before starting their tasks.
QWidget *InvoiceScreen::_actions()
{
    QPointer<InvoiceScreen> self = this;
    return invoice_detail::actions({
        {QStringLiteral("viewBillButton"), QStringLiteral("View bill"),
         icons::pixmap(QStringLiteral("document"), 22, brand()),
         [self] {
             if (self)
                 self->_openViewer(false);
         }},
        {QStringLiteral("thermalButton"), QStringLiteral("Thermal"),
         icons::pixmap(QStringLiteral("receipt"), 22, brand(), 2.0),
         [self] {
             if (self)
                 self->_openViewer(true);
         }},
        {QStringLiteral("whatsAppButton"), QStringLiteral("WhatsApp"),
         icons::pixmap(QStringLiteral("chat"), 22, whatsApp(), 2.0),
         [self] {
             if (self && self->m_sale)
                 self->_shareBill();
         }},
        {QStringLiteral("saveBillButton"), QStringLiteral("Save"),
         icons::pixmap(QStringLiteral("download"), 22, brand(), 2.0),
         [self] {
             if (self && self->m_sale)
                 self->_saveBill();
         }},
    });
}

// An empty list shows "No items"; otherwise tiles are separated by dividers. The replace callback
// carries a copy of the sale's id taken now (a null value if the record has none), so the replace
// screen gets the id of the record these tiles came from.
QWidget *InvoiceScreen::_items(const json::object &sale)
{
    auto *itemsBox = box();
    itemsBox->setObjectName(QStringLiteral("itemsBox"));
    auto *itemsCol = new QVBoxLayout(itemsBox);
    itemsCol->setContentsMargins(0, 2, 0, 2);
    itemsCol->setSpacing(0);
    const QList<json::object> items = sales::itemsOf(sale);
    if (items.isEmpty()) {
        auto *none = ui::label(QStringLiteral("No items"), theme::Text::Body, muted(), itemsBox);
        none->setObjectName(QStringLiteral("noItems"));
        none->setContentsMargins(16, 16, 16, 16);
        itemsCol->addWidget(none);
    }
    QPointer<InvoiceScreen> self = this;
    const json::value *saleId = json::at(sale, "id");
    const json::value idValue = saleId ? *saleId : json::value();
    const auto replace = [self, idValue](const json::object &item) {
        if (self)
            self->_openReplace(idValue, item);
    };
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            itemsCol->addWidget(divider(itemsBox));
        itemsCol->addWidget(itemTile(items.at(i), i, replace));
    }
    return itemsBox;
}

// Returns null when there are no payments; _content then leaves out the heading as well.
QWidget *InvoiceScreen::_payments(const json::object &sale)
{
    const QList<json::object> payments = sales::paymentsOf(sale);
    if (payments.isEmpty())
        return nullptr;
    auto *payBox = box();
    payBox->setObjectName(QStringLiteral("paymentsBox"));
    auto *payCol = new QVBoxLayout(payBox);
    payCol->setContentsMargins(0, 2, 0, 2);
    payCol->setSpacing(0);
    for (int i = 0; i < payments.size(); ++i) {
        if (i > 0)
            payCol->addWidget(divider(payBox));
        payCol->addWidget(paymentRow(payments.at(i)));
    }
    return payBox;
}

void InvoiceScreen::_openViewer(bool thermal)
{
    if (!m_sale)
        return;
    nav::push(this, bill_viewer::billScreen(*m_sale, thermal));
}

// The screen may be destroyed while the PDF is being shared, so the error toast is shown only if
// it still exists.
QCoro::Task<void> InvoiceScreen::_shareBill()
{
    if (!m_sale)
        co_return;
    QPointer<InvoiceScreen> self = this;
    try {
        co_await InvoicePdf::share(*m_sale, Shop::data, false, this);
    } catch (const std::exception &e) {
        if (self)
            common::toast(self, QStringLiteral("Could not share: ") + QString::fromUtf8(e.what()));
    }
}

// saveFolder reports through `downloads` whether the folder is Downloads. If it is, only the file
// name is shown; otherwise the whole path is.
QCoro::Task<void> InvoiceScreen::_saveBill()
{
    if (!m_sale)
        co_return;
    QPointer<InvoiceScreen> self = this;
    try {
        const QString path = co_await InvoicePdf::saveToDownloads(*m_sale, Shop::data, false);
        bool downloads = false;
        InvoicePdf::saveFolder(&downloads);
        if (self)
            common::toast(self, downloads ? QStringLiteral("Bill saved to Downloads: ") +
                                                QFileInfo(path).fileName()
                                          : QStringLiteral("Saved: ") + path);
    } catch (const std::exception &e) {
        if (self)
            common::toast(self, QStringLiteral("Could not save: ") + QString::fromUtf8(e.what()));
    }
}

void InvoiceScreen::_returnTapped()
{
    if (m_sale)
        _openReturn(*m_sale);
}

// The sale is taken by value, so the coroutine keeps its own copy across the await. The bill is
// reloaded only when the pushed screen returns true and this screen is still open.
QCoro::Task<void> InvoiceScreen::_openReturn(json::object sale)
{
    QPointer<InvoiceScreen> self = this;
    const json::value saved = co_await nav::push(this, new ReturnScreen(std::move(sale)));
    if (nav::isOpen(self) && saved.is_bool() && saved.get_bool())
        co_await self->reload();
}

QCoro::Task<void> InvoiceScreen::_openReplace(json::value saleId, json::object item)
{
    QPointer<InvoiceScreen> self = this;
    const json::value saved =
        co_await nav::push(this, new ReplaceScreen(std::move(saleId), std::move(item)));
    if (nav::isOpen(self) && saved.is_bool() && saved.get_bool())
        co_await self->reload();
}

// A balance above zero opens the collect dialog; otherwise the main action leaves this screen for
// a new bill.
void InvoiceScreen::_mainTapped()
{
    // The bill is read again at the moment of the tap.
    if (!m_sale)
        return;
    if (common::aboveZero(sales::dueOf(*m_sale))) {
        _collect(*m_sale);
        return;
    }
    nav::leaveFor(this, [] { return sales::newBillScreen(); });
}

// A public static entry point that passes straight through to invoice_detail::paymentBody.
json::object InvoiceScreen::paymentBody(const QString &mode, const QString &amount,
                                        const QString &reference)
{
    return invoice_detail::paymentBody(mode, amount, reference);
}

QCoro::Task<void> InvoiceScreen::_collect(json::object sale)
{
    // A second "Collect" while a dialog is open or its payment is out opens nothing.
    if (m_collecting)
        co_return;
    m_collecting = true;
    QPointer<InvoiceScreen> self = this;
    // Clears m_collecting on every way out of the coroutine, including each co_return inside the
    // loop, as long as the screen still exists.
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_collecting = false;
    });
    // The runner is made on the first collect and reused afterwards, with its texts for outcomes
    // the app cannot know set once.
    if (!m_payments) {
        m_payments = new save::Runner(this);
        m_payments->setUnknownOutcome(kPaymentUnknown);
        m_payments->setGatewayOutcome(kPaymentGateway);
    }
    // Starts empty; after a refusal it carries what was typed and the reasons, so the next dialog
    // opens prefilled.
    invoice_detail::CollectEntry entry;
    for (;;) {
        CollectDialog collect = collectDialog(window(), sale, entry);
        auto answer = dialogs::open(collect.dialog, collect.read);
        const std::optional<invoice_detail::Collected> got = co_await answer;
        // A cancelled dialog or a closed screen ends the collect with nothing sent.
        if (!got || !nav::isOpen(self))
            co_return;

        auto post = m_payments->post(
            QStringLiteral("/sales/") + Api::seg(m_id) + QStringLiteral("/payments"), got->body);
        const std::optional<json::value> saved = co_await post;
        if (!nav::isOpen(self))
            co_return;
        // A value means the server recorded the payment: the loop ends with the toast and a
        // reload.
        if (saved)
            break;
        // Refused: the dialog comes back with what was typed and why. A payment without an
        // answer may have been recorded, and is not offered again.
        const std::optional<save::Runner::Refusal> &refusal = m_payments->refusal();
        // No refusal means the outcome is unknown. Only a status of 500 or more (for example 502)
        // reloads the bill; below that, nothing is reloaded.
        if (!refusal) {
            // A gateway answered in the server's place: whether the server recorded the
            // payment is for the bill to say, which is read again.
            if (m_payments->outcomeUnknown() && m_payments->unknownStatus() >= 500)
                co_await self->reload();
            co_return;
        }
        entry = got->typed;
        // Errors are kept per field. When there are none, the refusal's message goes under an
        // empty key, so the dialog still has a reason to show.
        entry.refused = m_payments->errors();
        if (entry.refused.isEmpty())
            entry.refused.insert(QString(), refusal->message);
        // One thing at a time: a question the user is answering meanwhile (the window's close,
        // asked while the payment was out) stays in front and names the payment; the dialog
        // comes back once it is answered with "Stay".
        const leave::Loss unsaved{
            QStringLiteral("this payment"),
            QStringLiteral("The payment of %1 you typed was not recorded and will be lost.")
                .arg(common::money(common::numOf(got->body, "amount")))};
        // Resolves false when the user leaves, which ends the collect; on true the loop reopens
        // the dialog with the saved entry.
        auto back = leave::afterQuestions(this, unsaved);
        const bool again = co_await back;
        if (!again || !nav::isOpen(self))
            co_return;
    }
    // The reload redraws the ticket, the summary and the bar from the bill that now includes the
    // payment.
    common::toast(self, QStringLiteral("Payment recorded"));
    co_await self->reload();
}
