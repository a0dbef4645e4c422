#include "screens/sales/pos_screen.h"

#include "base/amount_limit.h"
#include "base/format.h"
#include "components/decimal_field.h"
#include "components/form.h"
#include "components/icons.h"
#include "components/v_app_bar.h"
#include "screens/sales/data/bill_loss.h"
#include "screens/sales/links.h"
#include "screens/sales/pos/customer.h"
#include "screens/sales/pos/exchange.h"
#include "screens/sales/pos/lines.h"
#include "screens/sales/pos/payments.h"
#include "screens/sales/pos/search.h"
#include "screens/sales/pos/summary.h"
#include "session/shop.h"
#include "ui/dialogs.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

int &PosScreen::debounceMs = pos::Search::pauseMs;

namespace {

const QString kBillUnknown = QStringLiteral(
    "No answer from the server. The bill may have been saved: check Sales before saving again.");
const QString kBillUnexpected =
    QStringLiteral("Unexpected reply from the server. Check Sales before billing again.");
const QString kBillNotSentBack =
    QStringLiteral("The server did not send the bill back. Check Sales before billing again.");

QScrollArea *column(QWidget *parent, const QString &name)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

} // namespace

PosScreen::PosScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PosScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    m_form = new Form(this);
    m_form->runner()->setUnknownOutcome(kBillUnknown);
    m_form->runner()->setUnexpectedReply(kBillUnexpected);
    connect(m_form, &Form::busyChanged, this, [this](bool on) {
        m_saving = on;
        refresh();
    });
    // Leaving with a bill begun asks first, saying what of it would be lost.
    leave::watch(this, [this]() -> std::optional<leave::Loss> {
        const QString lost = sales::billLoss(m_bill, m_opened);
        if (lost.isEmpty())
            return std::nullopt;
        return leave::Loss{QStringLiteral("this bill"), lost};
    });
    initState();
    m_opened = m_bill;
    build();
}

PosScreen::~PosScreen() = default;

void PosScreen::initState()
{
    const QString code = common::str(Shop::data, "state_code");
    if (!code.isEmpty())
        m_bill.customerState = code;
}

const json::array &PosScreen::results() const
{
    return m_search->results();
}

bool PosScreen::searching() const
{
    return m_search->searching();
}

const save::Errors &PosScreen::fieldErrors() const
{
    return m_form->errors();
}

// ---- View ----

void PosScreen::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_bar = new VAppBar(QStringLiteral("New Bill"));
    m_dateChip = new QPushButton(m_bar);
    m_dateChip->setObjectName(QStringLiteral("dateChip"));
    m_dateChip->setCursor(Qt::PointingHandCursor);
    m_dateChip->setFocusPolicy(Qt::NoFocus);
    m_dateChip->setToolTip(QStringLiteral("Invoice date"));
    connect(m_dateChip, &QPushButton::clicked, this, [this] { _pickDate(); });
    m_bar->addAction(m_dateChip);
    root->addWidget(m_bar);

    // The bill: search, lines, the customer and the old phone taken in exchange.
    m_left = new QWidget();
    m_left->setObjectName(QStringLiteral("posLeft"));
    auto *left = new QVBoxLayout(m_left);
    left->setSpacing(10);
    m_search = new pos::Search(m_left);
    m_lines = new pos::Lines(m_bill, m_form, m_left);
    m_customer = new pos::Customer(m_bill, m_form, m_left);
    m_exchange = new pos::Exchange(m_bill, m_form, m_left);
    left->addWidget(m_search);
    left->addWidget(m_lines);
    left->addWidget(m_customer);
    left->addWidget(m_exchange);
    left->addStretch(1);

    // Paying it: payments, the bill discount and the figures. On the desktop this is a side
    // column that holds all of it at the default window size, beside the bill.
    m_right = new QWidget();
    m_right->setObjectName(QStringLiteral("posRight"));
    auto *right = new QVBoxLayout(m_right);
    right->setSpacing(8);
    m_payments = new pos::Payments(m_bill, m_form, m_right);
    m_billDiscount = new pos::BillDiscount(m_bill, m_form, m_right);
    m_summary = new pos::Summary(m_bill, m_right);
    right->addWidget(m_payments);
    right->addWidget(m_billDiscount);
    right->addWidget(m_summary);
    right->addStretch(1);

    m_leftScroll = column(this, QStringLiteral("posScroll"));
    m_rightScroll = column(this, QStringLiteral("posSideScroll"));
    m_side = new QFrame(this);
    m_side->setObjectName(QStringLiteral("posSide"));
    theme::mark(m_side, "sidePanel");
    m_side->setFixedWidth(520); // narrower where the screen is given less room
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addWidget(m_rightScroll, 1);
    m_column = new QWidget();
    auto *col = new QVBoxLayout(m_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *bodyRow = new QHBoxLayout();
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    bodyRow->addWidget(m_leftScroll, 1);
    bodyRow->addWidget(m_side);
    root->addLayout(bodyRow, 1);
    m_checkout = new pos::Checkout(this);
    root->addWidget(m_checkout);

    // Every edit of a part changes the figures; rebuilt parts change the keyboard chain.
    const auto figures = [this] { refresh(); };
    connect(m_lines, &pos::Lines::changed, this, figures);
    connect(m_exchange, &pos::Exchange::changed, this, figures);
    connect(m_payments, &pos::Payments::changed, this, figures);
    connect(m_billDiscount, &pos::BillDiscount::changed, this, figures);
    connect(m_summary, &pos::Summary::changed, this, figures);
    connect(m_search, &pos::Search::picked, this, [this](const json::object &hit) { _add(hit); });
    connect(m_search, &pos::Search::rowsChanged, this, [this] { _fixTabOrder(); });
    connect(m_lines, &pos::Lines::removed, this, [this] { _lineRemoved(); });
    // Rebuilt rows show the messages of their keys again.
    connect(m_lines, &pos::Lines::rebuilt, this, [this] {
        _placeErrors();
        _fixTabOrder();
    });
    connect(m_exchange, &pos::Exchange::toggled, this, [this] { _fixTabOrder(); });
    connect(m_payments, &pos::Payments::rebuilt, this, [this] {
        _placeErrors();
        _fixTabOrder();
    });
    connect(m_checkout, &pos::Checkout::create, this, [this] { _save(); });
    connect(m_form, &Form::errorsChanged, m_summary, &pos::Summary::showErrors);

    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *save = new QShortcut(keys, this);
        save->setContext(Qt::WidgetWithChildrenShortcut);
        connect(save, &QShortcut::activated, this, [this] { _save(); });
    }
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] { _focusSearch(); });

    setFocusProxy(m_search);
    _layoutColumns();
}

// ---- Layout of the two columns ----

namespace {

// The side column holds all of paying at 520 pixels, and stays readable down to 400.
constexpr int sideWidest = 520;
constexpr int sideNarrowest = 400;
// The bill beside it needs this much room for its search, lines and customer.
constexpr int billNarrowest = 480;
// A line as one row (rate, discount, quantity and net beside the title), and the customer as
// three fields across, need this much of the bill's width.
constexpr int lineRowFrom = 820;
constexpr int customerRowFrom = 740;

} // namespace

PosScreen::Columns PosScreen::columnsFor(int width, bool wide)
{
    Columns c;
    if (!wide) {
        c.mode = Columns::OneColumn;
        return c;
    }
    const int side = std::clamp(width - sideWidest, sideNarrowest, sideWidest);
    if (width - side >= billNarrowest) {
        c.mode = Columns::SideBySide;
        c.side = side;
    } else {
        c.mode = Columns::Stacked;
    }
    const int bill = c.mode == Columns::SideBySide ? width - side : width;
    c.lineRows = bill >= lineRowFrom;
    c.customerRow = bill >= customerRowFrom;
    return c;
}

void PosScreen::_layoutColumns()
{
    // The width the screen is given decides, not the window's: inside the desktop shell the
    // counter has the content area between the menus.
    const Columns c =
        columnsFor(width() > 0 ? width() : common::frameWidth(this), common::isWide(this));
    if (c.mode == Columns::SideBySide)
        m_side->setFixedWidth(c.side);
    if (c == m_columns)
        return;
    const bool moved = c.mode != m_columns.mode;
    const bool linesChanged = c.lineRows != m_columns.lineRows;
    m_columns = c;
    if (moved) {
        // Take the parts out of wherever they are before placing them again.
        m_leftScroll->takeWidget();
        m_rightScroll->takeWidget();
        auto *column = static_cast<QVBoxLayout *>(m_column->layout());
        for (QWidget *w : {m_left, m_right})
            column->removeWidget(w);
        if (c.mode == Columns::SideBySide) {
            m_leftScroll->setWidget(m_left);
            m_rightScroll->setWidget(m_right);
            m_side->show();
            m_column->setParent(this);
            m_column->hide();
            m_left->layout()->setContentsMargins(18, 16, 18, 20);
            m_right->layout()->setContentsMargins(16, 6, 16, 8);
        } else {
            // One column: the bill first, paying it below; the checkout bar stays in sight.
            m_column->setParent(nullptr);
            column->addWidget(m_left);
            column->addWidget(m_right);
            m_leftScroll->setWidget(m_column);
            m_side->hide();
            const int edge = c.mode == Columns::Stacked ? 18 : 14;
            m_left->layout()->setContentsMargins(edge, c.mode == Columns::Stacked ? 16 : 12, edge,
                                                 0);
            m_right->layout()->setContentsMargins(edge, 4, edge, 16);
        }
        for (QWidget *w : {m_left, m_right})
            w->show();
    }
    m_customer->setWide(c.customerRow);
    m_exchange->setWide(c.customerRow);
    if (moved || linesChanged)
        m_lines->rebuild(c.lineRows);
    refresh();
}

void PosScreen::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_leftScroll)
        _layoutColumns();
}

void PosScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    _layoutColumns();
    if (!m_started) {
        m_started = true;
        _focusSearch();
    }
}

void PosScreen::_fixTabOrder()
{
    QList<QWidget *> order = m_search->tabOrder();
    order << m_lines->tabOrder() << m_customer->tabOrder() << m_exchange->tabOrder()
          << m_payments->tabOrder() << m_billDiscount->tabOrder() << m_summary->tabOrder()
          << m_checkout->button();
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void PosScreen::refresh()
{
    m_lines->refresh();
    m_payments->refresh();
    m_billDiscount->refresh();
    m_summary->refresh();
    m_checkout->showBill(m_bill.payable(), m_bill.lines.size(), m_saving);

    const bool wide = m_columns.mode != Columns::OneColumn;
    m_dateChip->setText(common::niceDate(common::ymd(m_bill.invoiceDate)));
    m_dateChip->setIcon(
        icons::icon(QStringLiteral("calendar"), wide ? QColor(theme::brand) : QColor(Qt::white)));
    theme::mark(m_dateChip, "dateChip", wide ? QStringLiteral("wide") : QStringLiteral("narrow"));
}

void PosScreen::_placeErrors()
{
    const save::Errors errors = m_form->errors();
    m_form->setErrors(errors);
}

void PosScreen::_focusSearch()
{
    m_search->focusBox();
}

// ---- Bill edits ----

void PosScreen::_lookup(const QString &text)
{
    m_search->lookup(text);
}

void PosScreen::_add(const json::object &hit)
{
    if (m_bill.duplicatePhone(hit) >= 0) {
        common::toast(this, QStringLiteral("This phone is already in the bill"));
        m_search->focusAndSelect();
        return;
    }
    const int target = m_bill.mergeTarget(hit);
    if (target >= 0) {
        sales::Line &line = m_bill.lines[target];
        line.quantity = QString::number(sales::readInt(line.quantity).value_or(0) + 1);
    } else {
        m_bill.lines.append(sales::Line(hit));
        m_lines->rebuild(m_columns.lineRows);
    }
    m_search->clear();
    refresh();
    _focusSearch();
    if (target < 0 && m_lines->lastCard())
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<PosScreen>(this)] {
                if (self && self->m_lines->lastCard())
                    self->m_leftScroll->ensureWidgetVisible(self->m_lines->lastCard());
            },
            Qt::QueuedConnection);
}

void PosScreen::_lineRemoved()
{
    // Field messages name lines by position; after a removal they would point at the wrong line.
    save::Errors errors = m_form->errors();
    for (auto it = errors.begin(); it != errors.end();) {
        if (it.key().startsWith(QLatin1String("items.")))
            it = errors.erase(it);
        else
            ++it;
    }
    m_lines->rebuild(m_columns.lineRows);
    m_form->setErrors(errors);
    refresh();
    _focusSearch();
}

QCoro::Task<void> PosScreen::_pickDate()
{
    QPointer<PosScreen> self = this;
    auto picked = dialogs::pickDate(window(), QStringLiteral("Invoice date"), QDate(2020, 1, 1),
                                    QDate::currentDate(), m_bill.invoiceDate);
    const std::optional<QDate> date = co_await picked;
    if (!self || !date || !date->isValid())
        co_return;
    m_bill.invoiceDate = *date;
    refresh();
}

QCoro::Task<void> PosScreen::_pickCustomer()
{
    return m_customer->pick();
}

// ---- Saving ----

QCoro::Task<void> PosScreen::_save()
{
    // A double click or a held Enter must not post the bill twice.
    if (m_saving || m_saved || m_form->isBusy())
        co_return;
    m_form->clearErrors();
    if (m_bill.lines.isEmpty()) {
        common::toast(this, QStringLiteral("Add at least one item"));
        co_return;
    }
    // "1,500" is no number: saving it as 0 would bill the wrong amount; a payment below 0
    // would pass the check against the bill and then be left out of it.
    const save::Errors unreadable = m_bill.amountErrors();
    if (!unreadable.isEmpty()) {
        m_form->setErrors(unreadable);
        const QList<QString> answers = unreadable.values();
        QString notice = DecimalField::noAmount;
        if (answers.contains(DecimalField::notANumber))
            notice = QStringLiteral("Enter amounts as plain numbers, without commas");
        else if (answers.contains(DecimalField::belowZero))
            notice = QStringLiteral("Payments cannot be below 0");
        else if (answers.contains(common::aboveMostRupees()))
            notice = common::aboveMostRupees();
        common::toast(this, notice);
        co_return;
    }
    const double paid = m_bill.paidTotal();
    const double payable = m_bill.payable();
    if (paid > payable) {
        common::toast(this, QStringLiteral("Payments (") + common::money(paid) +
                                QStringLiteral(") exceed the bill (") + common::money(payable) +
                                QStringLiteral(")"));
        co_return;
    }
    const json::object body = m_bill.request(&m_sentPayRows);
    QPointer<PosScreen> self = this;
    // Payments go out without the empty rows: the server's "payments.N" are the rows sent.
    m_form->runner()->setSentRows(QStringLiteral("payments"), m_sentPayRows);
    auto save = m_form->post(QStringLiteral("/sales"), body);
    const std::optional<json::value> reply = co_await save;
    if (!self || !reply)
        co_return;
    // The invoice opens by the bill's id. An answer without one (no body, {}, {"data": null})
    // brought no bill to print or share: closing as though it had would pass a failure off as
    // a success. The bill may have been stored all the same, so the counter keeps it and asks
    // for a look at Sales first.
    const std::optional<json::object> record = json::oneRecord(*reply);
    const std::optional<json::value> id = record ? common::idOf(*record) : std::nullopt;
    if (!id || !sales::isBillId(*id)) {
        common::toast(this, kBillNotSentBack);
        co_return;
    }
    // The bill is stored: the screen must not post it a second time.
    m_saved = true;
    if (nav::Navigator *navigator = nav::Navigator::of(this))
        navigator->replaceByProgram(this, sales::invoiceScreen(*id, true));
    else
        nav::closeByProgram(this);
}
