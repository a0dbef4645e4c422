/*
 * Runs the new-purchase form around one PurchaseBill, m_bill. Every input writes into m_bill as it
 * changes, and refresh redraws the items subtitle, line cards, totals and save bar from it. Line
 * cards are rebuilt whole from m_bill.items after each add or remove, and fixTabOrder then chains
 * Tab across them again. Picking a supplier, product, date or scanned code runs as a coroutine
 * that first checks the screen is still open. _save checks the bill locally, posts it through the
 * Form, and then either moves the keyboard to the first refused IMEI or closes the screen with
 * true.
 */
#include "screens/purchases/purchase_form_screen.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_card.h"
#include "components/form_page.h"
#include "components/icons.h"
#include "components/save_bar.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "screens/parties/links.h"

#include "screens/purchases/data/purchase_loss.h"
#include "screens/purchases/product_picker_screen.h"
#include "screens/purchases/purchase_form_parts.h"
#include "screens/purchases/purchase_line_card.h"
#include "screens/scan/links.h"
#include "ui/dialogs.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

using purchases::ImeiCheck;
using purchases::PItem;

// Shown when a post gets no answer at all, so that the user checks Purchases before sending the
// same bill twice.
const QString PurchaseFormScreen::unknownOutcome = QStringLiteral(
    "No answer from the server. The purchase may have been saved: check Purchases before saving "
    "again.");

PurchaseFormScreen::PurchaseFormScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PurchaseFormScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    build();
    // A snapshot of the bill as first built. purchaseLoss compares against it, so a form opened
    // and left untouched asks nothing on leaving.
    m_opened = m_bill;
    // Leaving with a bill begun asks first, saying what of it would be lost.
    leave::watch(this, [this]() -> std::optional<leave::Loss> {
        const QString lost = purchases::purchaseLoss(m_bill, m_opened);
        if (lost.isEmpty())
            return std::nullopt;
        return leave::Loss{QStringLiteral("this purchase"), lost};
    });
    // Run once here so the placeholder and the grey save bar match the empty bill.
    refresh();
}

bool PurchaseFormScreen::saving() const
{
    return m_form->isBusy();
}

PurchaseLineCard *PurchaseFormScreen::lineCard(int index) const
{
    // An index outside the lines gives null, and every caller checks for that.
    return index >= 0 && index < m_lines.size() ? m_lines.at(index) : nullptr;
}

void PurchaseFormScreen::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new VAppBar(QStringLiteral("New Purchase")));
    auto *page = new FormPage(this);
    m_page = page;
    root->addWidget(page, 1);
    page->addSpacing(4);
    m_form = new Form(this);

    // Supplier, bill number and date.
    m_supplier = new SupplierTile();
    connect(m_supplier, &SupplierTile::clicked, this, [this] { _pickSupplier(); });
    // Held as a QPointer because the Form keeps this callback, and the tile may be gone by the
    // time an error arrives.
    QPointer<SupplierTile> tile = m_supplier;
    m_form->addPlace({QStringLiteral("supplier_id")}, [tile](const QString &message) {
        if (tile)
            tile->setError(message);
    });
    m_billNo = m_form->field(QStringLiteral("bill_no"), QStringLiteral("Supplier bill no."));
    m_billNo->setIcon(QStringLiteral("receipt"));
    // Written into the bill without a refresh, since no figure on the page depends on the bill
    // number.
    m_billNo->onChanged([this](const QString &text) { m_bill.billNo = text; });
    m_date = new DateBox(QStringLiteral("Bill date"));
    m_date->setObjectName(QStringLiteral("billDate"));
    m_date->setDate(m_bill.billDate);
    connect(m_date, &DateBox::clicked, this, [this] { _pickDate(); });
    auto *billRow = new QWidget();
    auto *billLayout = new QHBoxLayout(billRow);
    billLayout->setContentsMargins(0, 10, 0, 0);
    billLayout->setSpacing(10);
    billLayout->addWidget(m_billNo, 3);
    billLayout->addWidget(m_date, 2, Qt::AlignTop);
    page->add(new FormCard(QStringLiteral("truck"), QStringLiteral("Supplier"), {},
                           {m_supplier, billRow}));

    // Lines.
    m_add = new Tap(QStringLiteral("Add"));
    m_add->setObjectName(QStringLiteral("addItem"));
    m_add->setProperty("outlinedBlue", true);
    m_add->setIcon(icons::icon(QStringLiteral("add"), QColor(theme::brand)));
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, [this] { _addItem(); });
    m_itemsCard = new FormCard(QStringLiteral("box"), QStringLiteral("Items"),
                               m_bill.itemsSubtitle(), {}, m_add);
    m_itemsCard->setObjectName(QStringLiteral("itemsCard"));
    // The subtitle label is reached through FormCard's object name, so that refresh can update the
    // item count in place.
    m_itemsSubtitle = m_itemsCard->findChild<QLabel *>(QStringLiteral("formCardSubtitle"));

    auto *placeholder = new Tap();
    placeholder->setObjectName(QStringLiteral("addFirstItem"));
    placeholder->setCursor(Qt::PointingHandCursor);
    placeholder->setMinimumHeight(86);
    theme::mark(placeholder, "placeholder");
    auto *ph = new QVBoxLayout(placeholder);
    ph->setSpacing(2);
    ph->addStretch(1);
    auto *phTitle = ui::label(QStringLiteral("Add first item"), theme::Text::Item,
                              QColor(theme::brand), placeholder);
    phTitle->setAlignment(Qt::AlignCenter);
    auto *phSub = ui::label(QStringLiteral("Phones need IMEIs; accessories need a quantity"),
                            theme::Text::Detail, QColor(theme::muted), placeholder);
    phSub->setAlignment(Qt::AlignCenter);
    phSub->setWordWrap(true);
    for (QLabel *l : {phTitle, phSub}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        ph->addWidget(l);
    }
    ph->addStretch(1);
    connect(placeholder, &QPushButton::clicked, this, [this] { _addItem(); });
    m_placeholder = placeholder;
    m_itemsCard->addChild(m_placeholder);
    auto *linesHost = new QWidget();
    linesHost->setObjectName(QStringLiteral("lines"));
    m_linesLayout = new QVBoxLayout(linesHost);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    m_itemsCard->addChild(linesHost);
    // Every message of the lines, of the lines as a whole ("items") and of each line's fields
    // ("items.0.imeis" finds it by its parent key), stands under them, one per line of text.
    m_itemsErrors = ui::label(QString(), theme::Text::DetailStrong, QColor(theme::red));
    m_itemsErrors->setObjectName(QStringLiteral("itemsErrors"));
    m_itemsErrors->setWordWrap(true);
    m_itemsErrors->hide();
    m_itemsCard->addChild(m_itemsErrors);
    m_form->addLabel({QStringLiteral("items")}, m_itemsErrors);
    page->add(m_itemsCard);

    // Payment.
    m_discount = m_form->decimal(QStringLiteral("discount"), QStringLiteral("Discount"));
    m_discount->setPrefix(QStringLiteral("₹ "));
    m_discount->setText(m_bill.discount);
    // Each keystroke updates the bill and refreshes it, so the totals panel follows the typing.
    m_discount->onChanged([this](const QString &text) {
        m_bill.discount = text;
        refresh();
    });
    m_paid = m_form->decimal(QStringLiteral("paid_amount"), QStringLiteral("Paid now"));
    m_paid->setPrefix(QStringLiteral("₹ "));
    m_paid->setText(m_bill.paid);
    m_paid->onChanged([this](const QString &text) {
        m_bill.paid = text;
        refresh();
    });
    auto *amounts = new QWidget();
    auto *amountRow = new QHBoxLayout(amounts);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->setSpacing(10);
    amountRow->addWidget(m_discount, 1, Qt::AlignTop);
    amountRow->addWidget(m_paid, 1, Qt::AlignTop);
    auto *chips = new QWidget();
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 6);
    chipRow->setSpacing(8);
    // Makes one chip and stores it by name. "unpaid" fills m_unpaid and any other name fills
    // m_paidInFull, which fixTabOrder then chains.
    auto chip = [&](const QString &name, const QString &text, std::function<void()> act) {
        auto *b = new Tap(text);
        (name == QLatin1String("unpaid") ? m_unpaid : m_paidInFull) = b;
        b->setObjectName(name);
        b->setProperty("chip", true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, std::move(act));
        chipRow->addWidget(b);
    };
    chip(QStringLiteral("unpaid"), QStringLiteral("Unpaid"),
         [this] { m_paid->setText(QStringLiteral("0")); });
    chip(QStringLiteral("paidInFull"), QStringLiteral("Paid in full"),
         [this] { m_paid->setText(m_bill.paidInFullText()); });
    chipRow->addStretch(1);
    page->add(
        new FormCard(QStringLiteral("wallet"), QStringLiteral("Payment"), {}, {amounts, chips}));

    m_totals = page->add(new TotalsPanel());

    m_saveBar = page->setSaveBar(new SaveBar(m_bill.saveLabel(), QStringLiteral("inventory")));
    m_saveBar->setObjectName(QStringLiteral("saveBar"));
    m_form->setSaveBar(m_saveBar);
    m_form->runner()->setUnknownOutcome(unknownOutcome);
    // Focus given to the screen itself lands on the supplier tile.
    setFocusProxy(m_supplier);
}

void PurchaseFormScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first show takes focus. Coming back from a pushed picker leaves focus where it was.
    if (!m_started) {
        m_started = true;
        m_supplier->setFocus(Qt::OtherFocusReason);
    }
}

void PurchaseFormScreen::refresh()
{
    m_itemsSubtitle->setText(m_bill.itemsSubtitle());
    // The "Add first item" placeholder shows only while the bill has no lines.
    m_placeholder->setVisible(m_bill.items.isEmpty());
    for (PurchaseLineCard *card : std::as_const(m_lines))
        card->refresh();
    m_totals->show(m_bill);
    m_saveBar->setLabel(m_bill.saveLabel());
    // No lines, nothing to save: the bar stays grey.
    if (m_bill.items.isEmpty())
        m_saveBar->setOnPressed({});
    else
        m_saveBar->setOnPressed([this] { _save(); });
}

// Cards are rebuilt rather than patched because each one holds its index into m_bill.items, and a
// removal shifts those indexes. Old cards use deleteLater because a removal arrives through the
// card's own removeRequested signal. They are hidden at once so they are not shown next to the new
// cards until that deletion happens.
void PurchaseFormScreen::rebuildLines()
{
    for (PurchaseLineCard *card : std::as_const(m_lines))
        card->deleteLater();
    for (PurchaseLineCard *card : std::as_const(m_lines))
        card->hide();
    m_lines.clear();
    for (int i = 0; i < m_bill.items.size(); ++i) {
        // Each card edits m_bill through this pointer, so the screen must outlive its cards, which
        // it does as their owner.
        auto *card = new PurchaseLineCard(&m_bill, i);
        connect(card, &PurchaseLineCard::changed, this, [this] { refresh(); });
        connect(card, &PurchaseLineCard::removeRequested, this,
                [this](int index) { removeLine(index); });
        connect(card, &PurchaseLineCard::scanRequested, this, [this](int index) { _scan(index); });
        m_linesLayout->addWidget(card);
        // Shown now, not when the layout gets round to it: the focus may go to it at once.
        card->show();
        m_lines << card;
    }
    // Run after every rebuild because the new cards were made after the rest of the form.
    fixTabOrder();
}

void PurchaseFormScreen::showRefusedImei()
{
    // The first line whose IMEIs were refused takes the keyboard, at the code its message names,
    // so that the reader's next scan replaces it; unless the form gave it to a refused input
    // above the lines, the first in Tab order.
    static const QRegularExpression key(QStringLiteral("^items\\.(\\d+)\\.imeis$"));
    static const QRegularExpression code(QStringLiteral("(?<!\\d)\\d{15}(?!\\d)"));
    PurchaseLineCard *card = nullptr;
    QString message;
    const save::Errors &errors = m_form->errors();
    // Either of these keys means a field above the lines was refused, and that field comes first
    // in Tab order.
    if (errors.contains(QStringLiteral("supplier_id")) ||
        errors.contains(QStringLiteral("bill_no")))
        return;
    for (auto it = errors.cbegin(); it != errors.cend(); ++it) {
        // A key such as "items.2.imeis" captures 2, which selects the third card. A key in any
        // other form names no card.
        const auto m = key.match(it.key());
        PurchaseLineCard *named = m.hasMatch() ? lineCard(m.captured(1).toInt()) : nullptr;
        // Only lines with an IMEI input count, and the lowest index wins whatever the order of the
        // errors map.
        if (named && named->imeis() && (!card || named->index() < card->index())) {
            card = named;
            message = it.value();
        }
    }
    if (!card)
        return;
    // The 15-digit pattern skips longer digit runs. A message with no such code passes an empty
    // string.
    card->showRefusedCode(code.match(message).captured(0));
    // The messages under the lines and the code in view, above the save bar pinned under the
    // page, once the page has laid the shown messages out.
    QPointer<PurchaseLineCard> refused = card;
    QPointer<FormPage> page = m_page;
    QPointer<QLabel> said = m_itemsErrors;
    // Queued so it runs after the messages shown just now have been given a place. Flushing the
    // posted layout requests first makes their geometry current before scrolling.
    QMetaObject::invokeMethod(
        this,
        [refused, page, said] {
            if (!refused || !page || !said || !refused->imeis())
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QScrollArea *scroll = page->scrollArea();
            // Brings the messages into view first, then the text cursor of the refused input with
            // a 40 px vertical margin.
            scroll->ensureWidgetVisible(said, 20, 20);
            QPlainTextEdit *edit = refused->imeis()->textEdit();
            const QPoint at =
                edit->viewport()->mapTo(scroll->widget(), edit->cursorRect().center());
            scroll->ensureVisible(at.x(), at.y(), 20, 40);
        },
        Qt::QueuedConnection);
}

void PurchaseFormScreen::fixTabOrder()
{
    // Lines are made after the rest of the form: Tab still follows the page from top to bottom.
    QList<QWidget *> chain{m_supplier, m_billNo->lineEdit(), m_date, m_add, m_placeholder};
    for (PurchaseLineCard *card : std::as_const(m_lines))
        chain << card->tabChain();
    chain << m_discount->lineEdit() << m_paid->lineEdit() << m_unpaid << m_paidInFull
          << m_saveBar->button();
    // Chains each widget to the next one in the list, so Tab runs from the supplier down to the
    // save button.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void PurchaseFormScreen::addProduct(const json::object &product)
{
    // The product becomes a new last line, and the cards are rebuilt and refreshed before it takes
    // focus.
    m_bill.items << PItem(product);
    rebuildLines();
    refresh();
    if (PurchaseLineCard *card = m_lines.isEmpty() ? nullptr : m_lines.last()) {
        card->focusEntry();
        // The new line's first input in view, once the page has laid it out.
        QPointer<PurchaseLineCard> added = card;
        QPointer<FormPage> page = m_page;
        QMetaObject::invokeMethod(
            this,
            [added, page] {
                if (!added || !page)
                    return;
                // A phone line starts at its IMEI input; any other line starts at its rate.
                QWidget *entry = added->imeis() ? added->imeis()->editor()
                                                : static_cast<QWidget *>(added->rate());
                page->scrollArea()->ensureWidgetVisible(entry, 20, 40);
            },
            Qt::QueuedConnection);
    }
}

void PurchaseFormScreen::removeLine(int index)
{
    // An index that is out of range removes nothing.
    if (index < 0 || index >= m_bill.items.size())
        return;
    m_bill.items.removeAt(index);
    rebuildLines();
    refresh();
    // Focus goes to the line that took the removed line's place. Removing index 1 of 3 focuses the
    // new index 1, while removing index 2 of 3 leaves two lines, so focus goes to Add.
    if (index < m_lines.size())
        m_lines.at(index)->focusEntry();
    else
        m_add->setFocus(Qt::OtherFocusReason);
}

void PurchaseFormScreen::setSupplier(const json::object &supplier)
{
    m_bill.supplier = supplier;
    m_supplier->setSupplier(supplier);
}

void PurchaseFormScreen::setBillDate(const QDate &date)
{
    // An invalid date changes nothing.
    if (!date.isValid())
        return;
    m_bill.billDate = date;
    m_date->setDate(date);
}

QCoro::Task<void> PurchaseFormScreen::_scan(int index)
{
    QPointer<PurchaseFormScreen> self = this;
    const std::optional<QString> code = co_await scan::scanCode(this, true);
    // Stops if the screen closed while scanning, if the scan was cancelled, or if the code is
    // blank. A line removed in the meantime gives null below.
    if (!nav::isOpen(self) || !code || code->trimmed().isEmpty())
        co_return;
    if (PurchaseLineCard *card = lineCard(index))
        card->appendCode(code->trimmed());
}

QCoro::Task<void> PurchaseFormScreen::_addItem()
{
    QPointer<PurchaseFormScreen> self = this;
    const json::value picked = co_await nav::push(this, new ProductPickerScreen());
    // Anything other than an object, such as going back from the picker, adds nothing.
    if (!nav::isOpen(self) || !picked.is_object())
        co_return;
    addProduct(picked.get_object());
}

QCoro::Task<void> PurchaseFormScreen::_pickSupplier()
{
    QPointer<PurchaseFormScreen> self = this;
    const json::value picked = co_await parties::pick(this, QStringLiteral("suppliers"));
    if (!nav::isOpen(self) || !picked.is_object())
        co_return;
    // A shown "Select a supplier" stays until the next save attempt.
    setSupplier(picked.get_object());
}

QCoro::Task<void> PurchaseFormScreen::_pickDate()
{
    QPointer<PurchaseFormScreen> self = this;
    // The picker offers dates from 1 Jan 2020 up to today, so no future bill date can be chosen.
    auto picked = dialogs::pickDate(window(), QStringLiteral("Bill date"), QDate(2020, 1, 1),
                                    QDate::currentDate(), m_bill.billDate);
    const std::optional<QDate> date = co_await picked;
    if (!nav::isOpen(self) || !date)
        co_return;
    setBillDate(*date);
}

bool PurchaseFormScreen::checkNumbers()
{
    // "1,500" is no amount: sending it as 0 would store a wrong bill.
    bool ok = m_form->check();
    DecimalField *firstBad = nullptr;
    for (PurchaseLineCard *card : std::as_const(m_lines))
        for (DecimalField *f : {card->rate(), card->qty()})
            if (f && !f->check() && !firstBad)
                firstBad = f;
    // Line fields take the keyboard only when the form's own fields passed. Otherwise focus is not
    // moved here.
    if (ok && firstBad)
        firstBad->lineEdit()->setFocus(Qt::OtherFocusReason);
    return ok && !firstBad;
}

QCoro::Task<void> PurchaseFormScreen::_save()
{
    // A second press while the bill is on its way sends nothing.
    if (m_form->isBusy())
        co_return;
    // Messages from an earlier attempt are cleared before the checks, so only this attempt's
    // problems show.
    m_form->clearErrors();
    if (!m_bill.supplier) {
        m_form->setError(QStringLiteral("supplier_id"), QStringLiteral("Select a supplier"));
        co_return;
    }
    if (m_bill.items.isEmpty()) {
        common::toast(this, QStringLiteral("Add at least one item"));
        co_return;
    }
    if (!checkNumbers())
        co_return;
    // Catches IMEI problems before anything is sent. The failing line is given the span of the bad
    // text to mark.
    const ImeiCheck check = m_bill.checkImeis(scan::isImei);
    if (!check.ok()) {
        common::toast(this, check.notice);
        if (PurchaseLineCard *card = lineCard(check.line))
            card->showImeiProblem(check.from, check.length);
        co_return;
    }

    QPointer<PurchaseFormScreen> self = this;
    auto save = m_form->post(QStringLiteral("/purchases"), m_bill.requestBody());
    const std::optional<json::value> reply = co_await save;
    // The screen may have been destroyed while the post was out, and then nothing more is touched.
    if (!self)
        co_return;
    // No reply means the post was refused or failed. The Form has shown its messages, and only the
    // refused IMEI is steered to here.
    if (!reply) {
        showRefusedImei();
        co_return;
    }
    // Any 2xx is a saved bill, even one without a body: staying open would invite a second
    // purchase of the same stock.
    common::toast(self, QStringLiteral("Purchase saved. Stock updated."));
    nav::closeByProgram(self, true);
}
