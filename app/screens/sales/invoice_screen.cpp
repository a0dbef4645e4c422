#include "screens/sales/invoice_screen.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/gst_split.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "invoice/invoice_pdf.h"
#include "kit/brand_badge.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/bill_viewer/bill_viewer_screen.h"
#include "screens/products/products.h"
#include "screens/sales/dashed_line.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/flow_layout.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "screens/sales/sale_links.h"
#include "session/meta.h"
#include "session/shop.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPaymentUnknown = QStringLiteral(
    "No answer from the server. The payment may have been recorded: check the bill before "
    "collecting again.");

constexpr int maxContentWidth = 860;
// Room under the last row so that the bottom bar never covers it.
constexpr int bottomRoom = 24;

const QColor ink = QColor::fromRgb(theme::ink);
const QColor muted = QColor::fromRgb(theme::muted);
const QColor navy = QColor::fromRgb(theme::navy);
const QColor brand = QColor::fromRgb(theme::brand);
const QColor green = QColor::fromRgb(theme::green);
const QColor red = QColor::fromRgb(theme::red);
const QColor orange(0xF0, 0x8A, 0x00);
const QColor gold = QColor::fromRgb(theme::gold);
const QColor whatsApp(0x25, 0xD3, 0x66);

Surface *box(QWidget *parent = nullptr)
{
    auto *s = new Surface(parent);
    s->setFill(Qt::white);
    s->setBorder(QColor::fromRgb(theme::border));
    s->setRadius(10);
    return s;
}

QFrame *divider(QWidget *parent = nullptr)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    return line;
}

// A small rounded tag in a colour, on that colour at a light tint.
QLabel *chip(const QString &text, const QColor &color, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    QColor tint = color;
    tint.setAlphaF(0.11f);
    l->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px;"
                                    " padding: 2px 7px; font-size: 11.5px; font-weight: 700;")
                         .arg(ui::css(tint), ui::css(color)));
    return l;
}

QPushButton *roundButton(const QString &name, const QPixmap &icon, const QColor &color,
                         const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(19, 19));
    QColor tint = color;
    tint.setAlphaF(0.12f);
    QColor hover = color;
    hover.setAlphaF(0.2f);
    b->setStyleSheet(
        theme::sheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: "
                                    "20px; padding: 0; } QPushButton:hover { background: %2; }"
                                    "QPushButton:focus { border: 2px solid @focus; }"))
            .arg(ui::css(tint), ui::css(hover)));
    return b;
}

} // namespace

// ---- InvoiceBar ----

InvoiceBar::InvoiceBar(std::function<void()> onReturn, std::function<void()> onMain,
                       Current current, QWidget *parent)
    : QWidget(parent), m_onReturn(std::move(onReturn)), m_onMain(std::move(onMain)),
      m_current(std::move(current))
{
    setObjectName(QStringLiteral("InvoiceBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::sheet(QStringLiteral(
        "QWidget#InvoiceBar { background: white; border-top: 1px solid @border; }")));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 12);
    // On wide windows the buttons line up with the content column above them.
    auto *inner = new QWidget(this);
    inner->setMaximumWidth(maxContentWidth);
    outer->addWidget(inner);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_return = new QPushButton(QStringLiteral("Return"), this);
    m_return->setObjectName(QStringLiteral("returnButton"));
    m_return->setMinimumHeight(48);
    m_return->setCursor(Qt::PointingHandCursor);
    m_return->setIcon(icons::icon(QStringLiteral("return"), red));
    m_return->setIconSize(QSize(19, 19));
    m_return->setStyleSheet(theme::sheet(
        QStringLiteral("QPushButton { background: white; color: @red; border: 1.4px solid @red;"
                       " border-radius: 8px; font-size: 15px; font-weight: 800; }"
                       "QPushButton:hover { background: @redTint; }"
                       "QPushButton:focus { border: 2px solid @focus; }")));
    connect(m_return, &QPushButton::clicked, this, [this] {
        if (m_onReturn)
            m_onReturn();
    });

    m_main = new QPushButton(this);
    m_main->setObjectName(QStringLiteral("mainButton"));
    m_main->setMinimumHeight(48);
    m_main->setCursor(Qt::PointingHandCursor);
    m_main->setIconSize(QSize(20, 20));
    connect(m_main, &QPushButton::clicked, this, [this] {
        if (m_onMain)
            m_onMain();
    });

    row->addWidget(m_return, 1);
    row->addWidget(m_main, 2);
    rebuild();
}

double InvoiceBar::dueOf(const std::optional<json::object> &sale)
{
    return sale ? sales::dueOf(*sale) : 0;
}

void InvoiceBar::rebuild()
{
    const std::optional<json::object> sale = m_current ? m_current() : std::nullopt;
    const double due = dueOf(sale);
    m_return->setVisible(Shop::isOwner());
    const bool collect = due > 0;
    m_main->setText(collect ? QStringLiteral("Collect ") + common::money(due)
                            : QStringLiteral("New Bill"));
    m_main->setIcon(collect ? icons::icon(QStringLiteral("cash"), Qt::white)
                            : icons::icon(QStringLiteral("cart"), Qt::white));
    m_main->setProperty("collect", collect);
    m_main->setStyleSheet(theme::sheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 8px; font-size: 15.5px; font-weight: 800; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:focus { border: 2px solid @focus; }")
            .arg(collect ? QStringLiteral("@collect") : QStringLiteral("@navy"),
                 collect ? QStringLiteral("@collectHover") : QStringLiteral("@navyHover"))));
}

// ---- InvoiceScreen ----

InvoiceScreen::InvoiceScreen(json::value id, bool justCreated, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_justCreated(justCreated)
{
    setObjectName(QStringLiteral("InvoiceScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QPointer<InvoiceScreen> self = this;
    auto *share =
        VAppBar::action(QStringLiteral("share"), QStringLiteral("Share bill PDF"), [self] {
            if (self && self->m_sale)
                self->_shareBill();
        });
    share->setObjectName(QStringLiteral("shareAction"));
    outer->addWidget(new VAppBar(QStringLiteral("Invoice"), QList<QWidget *>{share}, this));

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
}

QCoro::Task<void> InvoiceScreen::reload()
{
    QPointer<Loader> loader = m_loader;
    if (loader)
        co_await loader->reload();
}

QWidget *InvoiceScreen::_content(const json::value &data)
{
    const json::object sale = data.is_object() ? data.get_object() : json::object{};
    // Every record the loader hands over becomes the current bill, and the bar is redrawn from
    // it at once: its label and its action always speak of the same, latest record.
    m_sale = sale;
    m_bar->rebuild();

    auto *scroll = new QScrollArea();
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

    if (m_justCreated)
        col->addWidget(_banner(sale));
    col->addWidget(_ticket(sale));
    col->addWidget(_actions());

    col->addSpacing(4);
    col->addWidget(_invHead(QStringLiteral("Customer")));
    const json::object *customer = json::objectAt(sale, "customer");
    col->addWidget(_customerCard(customer ? *customer : json::object{}));

    const QList<json::object> items = sales::itemsOf(sale);
    const json::array *rawItems = json::arrayAt(sale, "items");
    col->addSpacing(4);
    col->addWidget(
        _invHead(QStringLiteral("Items"), QString::number(rawItems ? rawItems->size() : 0)));
    auto *itemsBox = box(column);
    itemsBox->setObjectName(QStringLiteral("itemsBox"));
    auto *itemsCol = new QVBoxLayout(itemsBox);
    itemsCol->setContentsMargins(0, 2, 0, 2);
    itemsCol->setSpacing(0);
    if (items.isEmpty()) {
        auto *none = ui::label(QStringLiteral("No items"), 13.5, 500, muted, itemsBox);
        none->setObjectName(QStringLiteral("noItems"));
        none->setContentsMargins(16, 16, 16, 16);
        itemsCol->addWidget(none);
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            itemsCol->addWidget(divider(itemsBox));
        itemsCol->addWidget(_itemTile(sale, items.at(i), i));
    }
    col->addWidget(itemsBox);

    col->addSpacing(4);
    col->addWidget(_invHead(QStringLiteral("Bill summary")));
    col->addWidget(_summary(sale));

    const QList<json::object> payments = sales::paymentsOf(sale);
    if (!payments.isEmpty()) {
        col->addSpacing(4);
        col->addWidget(_invHead(QStringLiteral("Payments")));
        auto *payBox = box(column);
        payBox->setObjectName(QStringLiteral("paymentsBox"));
        auto *payCol = new QVBoxLayout(payBox);
        payCol->setContentsMargins(0, 2, 0, 2);
        payCol->setSpacing(0);
        for (int i = 0; i < payments.size(); ++i) {
            if (i > 0)
                payCol->addWidget(divider(payBox));
            payCol->addWidget(_paymentRow(payments.at(i)));
        }
        col->addWidget(payBox);
    }
    col->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

QWidget *InvoiceScreen::_banner(const json::object &sale)
{
    auto *banner = new Surface();
    banner->setObjectName(QStringLiteral("createdBanner"));
    banner->setFill(QColor(theme::greenTint));
    banner->setBorder(QColor(theme::greenLine));
    banner->setRadius(10);
    auto *h = new QHBoxLayout(banner);
    h->setContentsMargins(14, 11, 14, 11);
    h->setSpacing(10);
    h->addWidget(ui::iconLabel(QStringLiteral("check"), 20, QColor(theme::greenDark), banner));
    auto *text = ui::label(QStringLiteral("Bill created · ") + common::money(sales::totalOf(sale)),
                           14.5, 800, QColor(theme::greenDark), banner);
    text->setObjectName(QStringLiteral("createdText"));
    h->addWidget(text, 1);
    return banner;
}

QWidget *InvoiceScreen::_ticket(const json::object &sale)
{
    const double total = sales::totalOf(sale);
    const double paid = sales::paidOf(sale);
    const double due = sales::dueOf(sale);

    auto *ticket = box();
    ticket->setObjectName(QStringLiteral("ticket"));
    auto *v = new QVBoxLayout(ticket);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto *head = new Surface(ticket);
    head->setFill(navy);
    head->setRadius(10, Surface::TopLeft | Surface::TopRight);
    auto *hh = new QHBoxLayout(head);
    hh->setContentsMargins(18, 16, 18, 16);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *caption = ui::label(QStringLiteral("TAX INVOICE"), 11, 800, gold, head);
    caption->setStyleSheet(caption->styleSheet() + QStringLiteral(" letter-spacing: 1.5px;"));
    titles->addWidget(caption);
    auto *number = ui::label(common::str(json::at(sale, "invoice_no")), 22, 800, Qt::white, head);
    number->setObjectName(QStringLiteral("invoiceNo"));
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titles->addWidget(number);
    auto *date = ui::label(common::niceDate(common::str(json::at(sale, "invoice_date"))), 13, 500,
                           QColor(theme::onNavyFaint), head);
    date->setObjectName(QStringLiteral("invoiceDate"));
    titles->addWidget(date);
    hh->addLayout(titles, 1);

    QString status = common::str(json::at(sale, "status"));
    if (status.isEmpty())
        status = due > 0 ? QStringLiteral("due") : QStringLiteral("paid");
    const QColor pillColor = due > 0 ? QColor(theme::orangeSoft) : QColor(theme::greenSoft);
    auto *pill = new QLabel(common::humanize(status).toUpper(), head);
    pill->setObjectName(QStringLiteral("statusPill"));
    pill->setProperty("tone", due > 0 ? QStringLiteral("orange") : QStringLiteral("green"));
    QColor pillTint = pillColor;
    pillTint.setAlphaF(0.18f);
    pill->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %2;"
                                       " border-radius: 11px; padding: 3px 11px;"
                                       " font-size: 11.5px; font-weight: 800;")
                            .arg(ui::css(pillTint), ui::css(pillColor)));
    hh->addWidget(pill, 0, Qt::AlignTop);
    v->addWidget(head);

    auto *cells = new QWidget(ticket);
    auto *ch = new QHBoxLayout(cells);
    ch->setContentsMargins(6, 12, 6, 14);
    ch->setSpacing(0);
    auto cell = [&](const QString &name, const QString &label, double amount, const QColor &c) {
        auto *w = new QWidget(cells);
        auto *cv = new QVBoxLayout(w);
        cv->setContentsMargins(12, 0, 12, 0);
        cv->setSpacing(3);
        auto *l = ui::label(label.toUpper(), 11, 700, muted, w);
        l->setStyleSheet(l->styleSheet() + QStringLiteral(" letter-spacing: 0.8px;"));
        auto *value = ui::label(common::money(amount), 18, 800, c, w);
        value->setObjectName(name);
        value->setMinimumWidth(0);
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cv->addWidget(l);
        cv->addWidget(value);
        return w;
    };
    ch->addWidget(cell(QStringLiteral("total"), QStringLiteral("Total"), total, ink), 1);
    auto *sep1 = new QFrame(cells);
    sep1->setFixedWidth(1);
    sep1->setStyleSheet(theme::sheet(QStringLiteral("background: @dividerSoft;")));
    ch->addWidget(sep1);
    ch->addWidget(cell(QStringLiteral("paidCell"), QStringLiteral("Paid"), paid, green), 1);
    auto *sep2 = new QFrame(cells);
    sep2->setFixedWidth(1);
    sep2->setStyleSheet(theme::sheet(QStringLiteral("background: @dividerSoft;")));
    ch->addWidget(sep2);
    ch->addWidget(cell(QStringLiteral("dueCell"), QStringLiteral("Due"), due, due > 0 ? red : ink),
                  1);
    v->addWidget(cells);
    return ticket;
}

QWidget *InvoiceScreen::_actions()
{
    auto *row = box();
    row->setObjectName(QStringLiteral("actionRow"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(4, 6, 4, 6);
    h->setSpacing(0);
    QPointer<InvoiceScreen> self = this;
    struct Spec {
        const char *name;
        const char *label;
        QPixmap icon;
        std::function<void()> run;
    };
    const QList<Spec> specs = {
        {"viewBillButton", "View bill", icons::pixmap(QStringLiteral("document"), 22, brand),
         [self] {
             if (self)
                 self->_openViewer(false);
         }},
        {"thermalButton", "Thermal", icons::pixmap(QStringLiteral("receipt"), 22, brand, 2.0),
         [self] {
             if (self)
                 self->_openViewer(true);
         }},
        {"whatsAppButton", "WhatsApp", icons::pixmap(QStringLiteral("chat"), 22, whatsApp, 2.0),
         [self] {
             if (self && self->m_sale)
                 self->_shareBill();
         }},
        {"saveBillButton", "Save", icons::pixmap(QStringLiteral("download"), 22, brand, 2.0),
         [self] {
             if (self && self->m_sale)
                 self->_saveBill();
         }},
    };
    for (int i = 0; i < specs.size(); ++i) {
        if (i > 0) {
            auto *sep = new QFrame(row);
            sep->setFixedWidth(1);
            sep->setStyleSheet(
                theme::sheet(QStringLiteral("background: @dividerSoft; margin: 8px 0;")));
            h->addWidget(sep);
        }
        auto *b = new QToolButton(row);
        b->setObjectName(QString::fromLatin1(specs[i].name));
        b->setText(QString::fromLatin1(specs[i].label));
        b->setIcon(QIcon(specs[i].icon));
        b->setIconSize(QSize(22, 22));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        b->setMinimumHeight(62);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(theme::sheet(QStringLiteral(
            "QToolButton { border: none; border-radius: 8px; background: transparent;"
            " color: @ink; font-size: 12.5px; font-weight: 700; padding: 6px 2px; }"
            "QToolButton:hover { background: @hoverWash; }"
            "QToolButton:focus { border: 2px solid @focus; }")));
        const auto run = specs[i].run;
        connect(b, &QToolButton::clicked, this, [run] { run(); });
        h->addWidget(b, 1);
    }
    return row;
}

QWidget *InvoiceScreen::_customerCard(const json::object &customer)
{
    auto *card = box();
    card->setObjectName(QStringLiteral("customerCard"));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(14, 14, 14, 14);
    h->setSpacing(12);

    const QString name =
        customer.empty() ? QStringLiteral("Walk-in customer") : common::str(customer, "name");
    auto *initials = new QLabel(sales::initialsOf(name), card);
    initials->setObjectName(QStringLiteral("initials"));
    initials->setFixedSize(48, 48);
    initials->setAlignment(Qt::AlignCenter);
    initials->setStyleSheet(
        theme::sheet(QStringLiteral("background: @navy; color: white; border-radius: 10px;"
                                    " font-size: 16px; font-weight: 800;")));
    h->addWidget(initials, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout();
    text->setSpacing(3);
    auto *nameLabel = ui::label(name, 15.5, 800, ink, card);
    nameLabel->setObjectName(QStringLiteral("customerName"));
    nameLabel->setWordWrap(true);
    text->addWidget(nameLabel);
    const QString mobile = common::str(customer, "mobile");
    QStringList lines;
    if (!mobile.isEmpty())
        lines << QStringLiteral("+91 ") + mobile;
    if (const QString g = common::str(customer, "gstin"); !g.isEmpty())
        lines << QStringLiteral("GSTIN ") + g;
    if (const QString a = common::str(customer, "address"); !a.isEmpty())
        lines << a;
    if (const json::value *code = json::at(customer, "state_code"); code && !code->is_null()) {
        const QString state = Meta::stateName(*code);
        if (!state.isEmpty())
            lines << state;
    }
    for (int i = 0; i < lines.size(); ++i) {
        auto *l = ui::label(lines.at(i), 13, 500, muted, card);
        l->setObjectName(QStringLiteral("customerLine_%1").arg(i));
        l->setWordWrap(true);
        text->addWidget(l);
    }
    h->addLayout(text, 1);

    if (!mobile.isEmpty()) {
        QPointer<InvoiceScreen> self = this;
        auto *call = roundButton(QStringLiteral("callButton"),
                                 icons::pixmap(QStringLiteral("phone"), 19, brand, 2.0), brand,
                                 QStringLiteral("Call"), card);
        connect(call, &QPushButton::clicked, this, [self, mobile] {
            if (self)
                sales::openUrl(self, sales::telLink(mobile));
        });
        auto *chat = roundButton(QStringLiteral("chatButton"),
                                 icons::pixmap(QStringLiteral("chat"), 19, whatsApp, 2.0), whatsApp,
                                 QStringLiteral("Chat on WhatsApp"), card);
        connect(chat, &QPushButton::clicked, this, [self, mobile] {
            if (self)
                sales::openUrl(self, sales::chatLink(mobile));
        });
        h->addWidget(call, 0, Qt::AlignVCenter);
        h->addWidget(chat, 0, Qt::AlignVCenter);
    }
    return card;
}

QWidget *InvoiceScreen::_itemTile(const json::object &sale, const json::object &item, int index)
{
    auto *tile = new QWidget();
    tile->setObjectName(QStringLiteral("itemTile_%1").arg(index));
    auto *v = new QVBoxLayout(tile);
    v->setContentsMargins(14, 12, 10, 12);
    v->setSpacing(0);
    auto *h = new QHBoxLayout();
    h->setContentsMargins(0, 0, 0, 0);
    v->addLayout(h);
    h->setSpacing(12);

    const bool phone = sales::isPhoneLine(item);
    json::value brandId;
    if (const json::object *product = json::objectAt(item, "product")) {
        if (const json::value *b = json::at(*product, "brand_id"); b && !b->is_null())
            brandId = *b;
        else if (const json::object *brandMap = json::objectAt(*product, "brand"))
            brandId = brandMap->contains("id") ? brandMap->at("id") : json::value();
    }
    if (!brandId.is_null()) {
        auto *badge = new BrandBadge(brandId, std::nullopt, std::nullopt, 44, tile);
        badge->setObjectName(QStringLiteral("brandBadge"));
        h->addWidget(badge, 0, Qt::AlignTop);
    } else {
        const QColor c = phone ? navy : green;
        auto *square = new QLabel(tile);
        square->setObjectName(QStringLiteral("lineIcon"));
        square->setProperty("phone", phone);
        square->setFixedSize(44, 44);
        square->setAlignment(Qt::AlignCenter);
        QColor tint = c;
        tint.setAlphaF(0.1f);
        square->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 10px;").arg(ui::css(tint)));
        square->setPixmap(icons::pixmap(
            phone ? QStringLiteral("smartphone") : QStringLiteral("headphones"), 22, c, 2.0));
        h->addWidget(square, 0, Qt::AlignTop);
    }

    auto *mid = new QVBoxLayout();
    mid->setSpacing(4);
    auto *title = ui::label(sales::itemTitle(item), 14.5, 700, ink, tile);
    title->setObjectName(QStringLiteral("itemTitle"));
    title->setWordWrap(true);
    mid->addWidget(title);

    auto *chipBox = new QWidget(tile);
    auto *chips = new FlowLayout(chipBox, 6, 5);
    const QString imei = sales::imeiOf(item);
    if (!imei.isEmpty()) {
        auto *c = chip(QStringLiteral("IMEI ") + imei, brand, tile);
        c->setObjectName(QStringLiteral("imeiChip"));
        chips->addWidget(c);
    }
    auto *qty = chip(common::str(sales::qtyOf(item)) + QStringLiteral(" × ") +
                         common::money(json::at(item, "rate")),
                     muted, tile);
    qty->setObjectName(QStringLiteral("qtyChip"));
    chips->addWidget(qty);
    if (common::numOf(item, "discount") > 0) {
        auto *d =
            chip(QStringLiteral("Disc ") + common::money(json::at(item, "discount")), green, tile);
        d->setObjectName(QStringLiteral("discChip"));
        chips->addWidget(d);
    }
    if (common::numOf(item, "returned_qty") > 0) {
        auto *r = chip(QStringLiteral("Returned ") + common::str(json::at(item, "returned_qty")),
                       red, tile);
        r->setObjectName(QStringLiteral("returnedChip"));
        chips->addWidget(r);
    }
    mid->addWidget(chipBox);
    h->addLayout(mid, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(4);
    auto *amount =
        ui::label(common::money(json::first(item, {"total", "amount"})), 15, 800, ink, tile);
    amount->setObjectName(QStringLiteral("itemAmount"));
    amount->setAlignment(Qt::AlignRight);
    right->addWidget(amount, 0, Qt::AlignRight);
    if (phone && Shop::isOwner()) {
        auto *more = new QToolButton(tile);
        more->setObjectName(QStringLiteral("itemMenu"));
        more->setToolTip(QStringLiteral("More"));
        more->setIcon(icons::icon(QStringLiteral("more"), muted));
        more->setIconSize(QSize(20, 20));
        more->setAutoRaise(true);
        more->setCursor(Qt::PointingHandCursor);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setStyleSheet(theme::sheet(
            QStringLiteral("QToolButton { border: none; border-radius: 6px; padding: 4px; }"
                           "QToolButton:hover { background: @tint; }"
                           "QToolButton:focus { border: 2px solid @focus; }"
                           "QToolButton::menu-indicator { image: none; width: 0; }")));
        auto *menu = new QMenu(more);
        menu->setObjectName(QStringLiteral("itemMenuPopup"));
        QAction *replace = menu->addAction(icons::icon(QStringLiteral("swap"), ink),
                                           QStringLiteral("Replace phone"));
        replace->setObjectName(QStringLiteral("replace"));
        replace->setData(QStringLiteral("replace"));
        QPointer<InvoiceScreen> self = this;
        const json::value *saleId = json::at(sale, "id");
        const json::value idValue = saleId ? *saleId : json::value();
        connect(replace, &QAction::triggered, this, [self, idValue, item] {
            if (self)
                self->_openReplace(idValue, item);
        });
        more->setMenu(menu);
        right->addWidget(more, 0, Qt::AlignRight);
    }
    right->addStretch(1);
    h->addLayout(right);

    // The GST split gets a line of its own under the title, so that it fits narrow windows.
    auto *gstRow = new QHBoxLayout();
    gstRow->setContentsMargins(44 + 12, 0, 0, 0);
    auto *gst = new GstSplit(item, std::nullopt, tile);
    gst->setObjectName(QStringLiteral("gstSplit"));
    gst->setMinimumWidth(0);
    gst->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    gstRow->addWidget(gst);
    gstRow->addStretch(1);
    v->addLayout(gstRow);
    return tile;
}

QWidget *InvoiceScreen::_sumRow(const QString &label, const QString &value, bool bold,
                                const QColor &color)
{
    auto *row = new QWidget();
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 5, 16, 5);
    auto *l = ui::label(label, bold ? 14.5 : 13.5, bold ? 800 : 500, bold ? ink : muted, row);
    l->setObjectName(QStringLiteral("sumLabel"));
    auto *v =
        ui::label(value, bold ? 15.5 : 14, bold ? 800 : 600, color.isValid() ? color : ink, row);
    v->setObjectName(QStringLiteral("sumValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(l, 1);
    h->addWidget(v);
    row->setProperty("sumLabel", label);
    row->setProperty("sumValue", value);
    return row;
}

QWidget *InvoiceScreen::_summary(const json::object &sale)
{
    auto *summary = box();
    summary->setObjectName(QStringLiteral("summaryBox"));
    auto *v = new QVBoxLayout(summary);
    v->setContentsMargins(0, 10, 0, 10);
    v->setSpacing(0);
    auto add = [&](QWidget *row, const QString &name) {
        row->setObjectName(name);
        row->setParent(summary);
        v->addWidget(row);
    };

    add(_sumRow(QStringLiteral("Taxable value"), common::money(sales::taxableOf(sale))),
        QStringLiteral("taxableRow"));
    for (const char *tax : {"cgst", "sgst", "igst"}) {
        const double amount = common::numOf(sale, tax);
        if (amount > 0)
            add(_sumRow(QString::fromLatin1(tax).toUpper(), common::money(amount)),
                QString::fromLatin1(tax) + QStringLiteral("Row"));
    }
    QString billedBy;
    if (const json::object *by = json::objectAt(sale, "billed_by"))
        billedBy = common::str(*by, "name");
    else
        billedBy = common::str(json::at(sale, "billed_by"));
    if (!billedBy.isEmpty())
        add(_sumRow(QStringLiteral("Billed by"), billedBy), QStringLiteral("billedByRow"));
    if (const double discount = common::numOf(sale, "discount"); discount > 0)
        add(_sumRow(QStringLiteral("Discount"), QStringLiteral("- ") + common::money(discount),
                    false, green),
            QStringLiteral("discountRow"));
    int n = 0;
    for (const json::object &ex : sales::exchangesOf(sale)) {
        add(_sumRow(QStringLiteral("Exchange ") + common::str(ex, "model"),
                    QStringLiteral("- ") + common::money(common::numOf(ex, "value")), false, green),
            QStringLiteral("exchangeRow_%1").arg(n++));
    }
    if (const json::value *r = json::at(sale, "round_off"); r && !r->is_null()) {
        const double roundOff = common::numOf(*r);
        if (roundOff != 0)
            add(_sumRow(QStringLiteral("Round off"), common::money(roundOff)),
                QStringLiteral("roundOffRow"));
    }

    auto *dashes = new DashedLine(summary);
    dashes->setContentsMargins(16, 0, 16, 0);
    auto *dashHolder = new QWidget(summary);
    auto *dh = new QHBoxLayout(dashHolder);
    dh->setContentsMargins(16, 0, 16, 0);
    dh->addWidget(dashes);
    v->addWidget(dashHolder);

    auto *band = new QWidget(summary);
    band->setObjectName(QStringLiteral("grandTotalBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(
        theme::sheet(QStringLiteral("QWidget#grandTotalBand { background: @brandWash; }")));
    auto *bh = new QHBoxLayout(band);
    bh->setContentsMargins(16, 10, 16, 10);
    bh->addWidget(ui::label(QStringLiteral("Grand total"), 15, 800, navy, band), 1);
    auto *grand = ui::label(common::money(sales::totalOf(sale)), 21, 900, brand, band);
    grand->setObjectName(QStringLiteral("grandTotal"));
    bh->addWidget(grand);
    v->addWidget(band);
    v->addSpacing(6);

    add(_sumRow(QStringLiteral("Paid"), common::money(sales::paidOf(sale)), false, green),
        QStringLiteral("paidRow"));
    const double due = sales::dueOf(sale);
    add(_sumRow(QStringLiteral("Balance due"), common::money(due), true, due > 0 ? red : ink),
        QStringLiteral("balanceRow"));
    return summary;
}

QWidget *InvoiceScreen::_paymentRow(const json::object &payment)
{
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("paymentRow"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(14, 11, 16, 11);
    h->setSpacing(12);
    const QString mode = common::str(payment, "mode");
    auto *icon = new QLabel(row);
    icon->setFixedSize(38, 38);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(
        theme::sheet(QStringLiteral("background: @brandWash; border-radius: 19px;")));
    icon->setPixmap(icons::pixmap(icons::paymentIcon(mode), 19, brand, 2.0));
    h->addWidget(icon);
    auto *text = new QVBoxLayout();
    text->setSpacing(2);
    auto *label = ui::label(Meta::label(Meta::paymentModes(), json::js(mode)), 14, 800, ink, row);
    label->setObjectName(QStringLiteral("paymentMode"));
    text->addWidget(label);
    QStringList parts;
    if (const QString ref = common::str(payment, "reference"); !ref.isEmpty())
        parts << ref;
    const json::value *when = json::first(payment, {"date", "paid_at", "created_at"});
    if (const QString d = when ? common::niceDate(*when) : QString(); !d.isEmpty())
        parts << d;
    if (!parts.isEmpty()) {
        auto *sub = ui::label(parts.join(QStringLiteral(" • ")), 12.5, 500, muted, row);
        sub->setObjectName(QStringLiteral("paymentSub"));
        text->addWidget(sub);
    }
    h->addLayout(text, 1);
    auto *amount = ui::label(common::money(json::at(payment, "amount")), 15, 800, green, row);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    h->addWidget(amount);
    return row;
}

QWidget *InvoiceScreen::_invHead(const QString &text, const QString &badge)
{
    auto *head = new QWidget();
    head->setObjectName(QStringLiteral("head_") + text);
    auto *h = new QHBoxLayout(head);
    h->setContentsMargins(2, 4, 2, 0);
    h->setSpacing(8);
    auto *bar = new QWidget(head);
    bar->setFixedSize(4, 15);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(theme::sheet(QStringLiteral("background: @gold; border-radius: 2px;")));
    h->addWidget(bar);
    auto *label = ui::label(text.toUpper(), 12.5, 800, ink, head);
    label->setObjectName(QStringLiteral("headText"));
    label->setStyleSheet(label->styleSheet() + QStringLiteral(" letter-spacing: 1px;"));
    h->addWidget(label);
    if (!badge.isEmpty()) {
        auto *b = ui::label(QStringLiteral("(") + badge + u')', 12.5, 700, muted, head);
        b->setObjectName(QStringLiteral("headBadge"));
        h->addWidget(b);
    }
    h->addStretch(1);
    return head;
}

void InvoiceScreen::_openViewer(bool thermal)
{
    if (!m_sale)
        return;
    products::go2(this, new BillViewerScreen(*m_sale, thermal));
}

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
            common::toast(self, downloads ? QStringLiteral("Bill saved to Downloads")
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

QCoro::Task<void> InvoiceScreen::_openReturn(json::object sale)
{
    QPointer<InvoiceScreen> self = this;
    const json::value saved = co_await products::go2(this, new ReturnScreen(std::move(sale)));
    if (nav::isOpen(self) && saved.is_bool() && saved.get_bool())
        co_await self->reload();
}

QCoro::Task<void> InvoiceScreen::_openReplace(json::value saleId, json::object item)
{
    QPointer<InvoiceScreen> self = this;
    const json::value saved =
        co_await products::go2(this, new ReplaceScreen(std::move(saleId), std::move(item)));
    if (nav::isOpen(self) && saved.is_bool() && saved.get_bool())
        co_await self->reload();
}

void InvoiceScreen::_mainTapped()
{
    // The bill is read again at the moment of the tap.
    if (!m_sale)
        return;
    if (sales::dueOf(*m_sale) > 0) {
        _collect(*m_sale);
        return;
    }
    if (auto *navigator = nav::Navigator::of(this))
        navigator->replace(this, new PosScreen());
}

json::object InvoiceScreen::paymentBody(const QString &mode, const QString &amount,
                                        const QString &reference)
{
    json::object body{{"mode", json::js(mode)}, {"amount", sales::numberBody(amount)}};
    if (const QString ref = reference.trimmed(); !ref.isEmpty())
        body["reference"] = json::js(ref);
    return body;
}

QCoro::Task<void> InvoiceScreen::_collect(json::object sale)
{
    // A second "Collect" while a dialog is open or its payment is out opens nothing.
    if (m_collecting)
        co_return;
    m_collecting = true;
    QPointer<InvoiceScreen> self = this;
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_collecting = false;
    });
    if (!m_payments) {
        m_payments = new save::Runner(this);
        m_payments->setUnknownOutcome(kPaymentUnknown);
    }
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("collectDialog"));
    dialog->setWindowTitle(QStringLiteral("Collect payment"));
    dialog->setMinimumWidth(380);
    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(24, 20, 24, 16);
    v->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("Collect payment"), dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    v->addWidget(title);
    v->addSpacing(6);

    auto mode = std::make_shared<QString>(QStringLiteral("cash"));
    QList<DropItem> modes;
    for (const json::value &m : Meta::paymentModes())
        modes << DropItem{json::js(common::str(json::at(m, "key"))),
                          common::str(json::at(m, "label")),
                          icons::icon(icons::paymentIcon(common::str(json::at(m, "key"))), muted)};
    auto *modeDrop = new Drop(QStringLiteral("Mode"), modes, json::js(*mode), dialog);
    modeDrop->setObjectName(QStringLiteral("collectMode"));
    modeDrop->onChanged([mode](const json::value &value) {
        const QString key = common::str(value);
        *mode = key.isEmpty() ? QStringLiteral("cash") : key;
    });
    v->addWidget(modeDrop);

    auto *amount = new DecimalField(QStringLiteral("Amount"), dialog);
    amount->setObjectName(QStringLiteral("collectAmount"));
    amount->setNonNegative();
    amount->setIcon(QStringLiteral("rupee"));
    amount->setText(sales::dueText(sale));
    v->addWidget(amount);

    auto *reference = new Field(QStringLiteral("Reference"), 1, dialog);
    reference->setObjectName(QStringLiteral("collectReference"));
    reference->setHint(QStringLiteral("UTR, card slip or cheque no."));
    v->addWidget(reference);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("collectCancel"));
    cancel->setProperty("flat", true);
    auto *save = new QPushButton(QStringLiteral("Save"), dialog);
    save->setObjectName(QStringLiteral("collectSave"));
    save->setProperty("filled", true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    v->addSpacing(6);
    v->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // "1,500" is no amount: the dialog answers under the field instead of recording 0.
    dialogs::acceptWith(dialog, save, [amount] { return amount->check(); });

    // The inputs are read as the dialog closes, before it goes away.
    std::function<json::object()> read = [mode, amount, reference] {
        return paymentBody(*mode, amount->text(), reference->text());
    };
    auto answer = dialogs::open(dialog, read);
    const std::optional<json::object> body = co_await answer;
    if (!body || !nav::isOpen(self))
        co_return;

    auto post = m_payments->post(
        QStringLiteral("/sales/") + Api::seg(m_id) + QStringLiteral("/payments"), *body);
    const std::optional<json::value> saved = co_await post;
    if (!saved || !nav::isOpen(self))
        co_return;
    common::toast(self, QStringLiteral("Payment recorded"));
    co_await self->reload();
}
