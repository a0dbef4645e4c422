/*
 * Builds the card of one phone from its stock record: a header row (brand badge or phone tile,
 * title, status pill), a box of IMEI rows, a facts row and a life line of steps. The constructor
 * fixes the status, its colour and the trace key, then takes the sale from the TraceBook when
 * there is one, or else from the record itself. refresh rebuilds only the facts row and the life
 * line. So when the book emits traced for this card's key, the sale figures and steps are replaced
 * while the header and IMEIs stay. Rows that act are CardTap buttons, and their painted children
 * let mouse events pass through to them.
 */
#include "screens/stock/phone_card.h"

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/spinner.h"
#include "components/ui.h"
#include "kit/brand_badge.h"
#include "screens/products/data/product_names.h"
#include "screens/products/links.h"
#include "screens/purchases/links.h"
#include "screens/sales/links.h"
#include "screens/stock/data/phone_trace.h"
#include "screens/stock/imei_look.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A row of the card that acts when tapped (mouse, Enter, Space) if it has an action; without
// one it is a plain row that takes no focus.
class CardTap final : public QAbstractButton {
public:
    // Being active decides the cursor, the focus policy and hover tracking at once. An inactive
    // row neither takes focus nor paints any hover or focus look, since paintEvent returns early
    // for it.
    CardTap(bool active, QWidget *parent) : QAbstractButton(parent), m_active(active)
    {
        setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
        setAttribute(Qt::WA_Hover, active);
        // A button keeps its preferred size as its least; a row shrinks with the card and
        // wraps its texts.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool isActive() const { return m_active; }
    // The button's size comes from its layout, so a row is as big as the texts it holds; with no
    // layout it has no preferred size.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_active)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The focus pen is 1.5 wide and centred on the path, so insetting by half of it keeps the
        // whole ring inside the widget; a 200×60 row gets a rectangle from 0.75 to 199.25 across.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        // The hover fill also shows while the button is pressed, so a press made by keyboard is
        // seen too.
        if (underMouse() || isDown()) {
            QPainterPath path;
            path.addRoundedRect(r, 8, 8);
            p.fillPath(path, QColor(theme::rowHover));
        }
        if (hasFocus()) {
            p.setPen(QPen(QColor(theme::focus), 1.5));
            p.drawRoundedRect(r, 8, 8);
        }
    }

private:
    bool m_active;
};

// The circle of a step with the line down to the next one.
class StepRail final : public QWidget {
public:
    StepRail(const QColor &c, const QString &icon, bool last, QWidget *parent)
        : QWidget(parent), m_color(c), m_icon(icon), m_last(last)
    {
        // The width matches the 28-pixel circle, and the minimum height keeps the circle whole
        // when the texts beside it are short.
        setFixedWidth(28);
        setMinimumHeight(28);
        // The rail lets mouse events through, so a press on the circle reaches the CardTap row
        // under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_last) {
            // The circle's centre is at x 14, so a 2-wide bar from x 13 is centred on it. The bar
            // starts at y 30, 2 pixels under the circle, and runs to the bottom edge: in an
            // 80-high row it is 50 pixels long.
            p.fillRect(QRectF(13, 30, 2, height() - 30), QColor(theme::border));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(0, 0, 28, 28));
        // A 16-pixel icon inset by 6 sits centred in the 28-pixel circle.
        icons::paint(p, m_icon, QRectF(6, 6, 16, 16), Qt::white);
    }

private:
    QColor m_color;
    QString m_icon;
    bool m_last;
};

// Makes a label let mouse events through and returns it, so it can wrap a label as it is created;
// a press on the text then reaches the tappable row behind.
QLabel *transparent(QLabel *l)
{
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

// ---- Parts ----

QWidget *PhoneCard::step(const Step &s, QWidget *parent)
{
    // The row is active exactly when the step has an action, and the connection uses the row as
    // context, so it ends when the row is deleted.
    auto *row = new CardTap(bool(s.onTap), parent);
    if (s.onTap)
        QObject::connect(row, &QAbstractButton::clicked, row, s.onTap);
    auto *h = new QHBoxLayout(row);
    // The rail runs to the row's bottom edge, so that its line meets the next step's circle;
    // the room between steps is under the texts.
    h->setContentsMargins(4, 4, 6, 0);
    h->setSpacing(12);
    h->addWidget(new StepRail(s.c, s.icon, s.last, row));

    auto *texts = new QVBoxLayout();
    // The bottom room sits under the texts, not under the rail: 14 pixels between steps, 6 after
    // the last one.
    texts->setContentsMargins(0, 3, 0, s.last ? 6 : 14);
    texts->setSpacing(2);
    auto *title = new ClampLabel(s.title, 2, row);
    title->setObjectName(QStringLiteral("stepTitle"));
    title->setLook(theme::Text::BodyStrong, QColor(theme::ink));
    // Both text labels pass mouse events through to the row, so a press anywhere on a tappable
    // step triggers it.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    auto *line = new ClampLabel(s.line1, 2, row);
    line->setObjectName(QStringLiteral("stepLine"));
    line->setLook(theme::Text::Detail, QColor(theme::muted));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(line);
    texts->addStretch(1);
    h->addLayout(texts, 1);

    // An empty amount adds no label, so the texts take the whole width.
    if (!s.amount.isEmpty()) {
        auto *amount = transparent(ui::label(s.amount, theme::Text::BodyStrong, s.c, row));
        amount->setObjectName(QStringLiteral("stepAmount"));
        h->addWidget(amount, 0, Qt::AlignTop);
    }
    // The chevron shows only on steps that have an action, and marks which steps can be opened.
    if (s.onTap)
        h->addWidget(ui::iconLabel(QStringLiteral("chevron_right"), 18, QColor(theme::muted), row),
                     0, Qt::AlignTop);
    return row;
}

// The caption and value are elided labels, so a narrow card cuts them short instead of growing
// wider.
QWidget *PhoneCard::fact(const QString &icon, const QString &label, const QString &value,
                         const QColor &c, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(ui::iconLabel(icon, 18, QColor(theme::muted), box), 0, Qt::AlignVCenter);
    auto *v = new QVBoxLayout();
    v->setSpacing(1);
    auto *caption = new ElidedLabel(label, box);
    caption->setObjectName(QStringLiteral("factLabel"));
    caption->setLook(theme::Text::CaptionStrong, QColor(theme::muted));
    v->addWidget(caption);
    auto *shown = new ElidedLabel(value, box);
    shown->setObjectName(QStringLiteral("factValue"));
    shown->setLook(theme::Text::BodyStrong, c);
    // The value keeps at least 30 pixels, so eliding never squeezes it out of sight.
    shown->setMinimumWidth(30);
    v->addWidget(shown);
    h->addLayout(v, 1);
    return box;
}

QWidget *PhoneCard::imeiRow(const QString &label, const QString &imei, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto *pill = ui::label(label, theme::Text::Tag, Qt::white, row);
    pill->setObjectName(QStringLiteral("imeiLabel"));
    theme::text(pill, theme::Text::Tag, Qt::white);
    theme::mark(pill, "fill", QStringLiteral("brand"));
    theme::mark(pill, "badge", QStringLiteral("square"));
    h->addWidget(pill);
    auto *code = new QLabel(imei, row);
    code->setObjectName(QStringLiteral("imeiText"));
    theme::text(code, theme::Text::Item, QColor(theme::ink));
    theme::mark(code, "mono");
    // The IMEI can be selected with the mouse as well as copied with the button.
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(code, 1);
    auto *copy = new QToolButton(row);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setToolTip(QStringLiteral("Copy ") + label);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setIcon(icons::icon(QStringLiteral("copy"), QColor(theme::brand)));
    copy->setIconSize(QSize(17, 17));
    copy->setFixedSize(32, 32);
    theme::mark(copy, "quiet", QStringLiteral("ring"));
    // The label and IMEI are captured by value and the copy button is the context, so the handler
    // needs nothing else from the card and goes away with the button.
    QObject::connect(copy, &QToolButton::clicked, copy, [copy, label, imei] {
        QGuiApplication::clipboard()->setText(imei);
        common::toast(copy, label + QStringLiteral(" copied"));
    });
    h->addWidget(copy);
    return row;
}

// ---- The card ----

PhoneCard::PhoneCard(json::object unit, TraceBook *book, QWidget *parent)
    : Surface(parent), m_unit(std::move(unit)), m_book(book)
{
    setObjectName(QStringLiteral("PhoneCard"));
    setLook(theme::Surface::Panel);
    m_status = stock::statusOf(m_unit);
    m_color = stock::imeiLook(m_status).color;
    m_key = stock::traceKey(m_unit);
    // With a book, the card asks it for the trace at once and then listens to traced. Every card
    // hears every traced emit, so the key check keeps only the answers for this phone.
    if (m_book) {
        m_trace = m_book->trace(m_unit);
        connect(m_book, &TraceBook::traced, this, [this](const QString &key) {
            // The book is held through a QPointer, so an answer that arrives after the book is
            // gone is dropped instead of being read.
            if (key != m_key || !m_book)
                return;
            // What the search found; a search cut short is made again only by a new card.
            m_trace = m_book->known(m_unit);
            refresh();
        });
    } else if (auto sale = stock::givenSale(m_unit)) {
        m_trace.sale = std::move(sale);
    }

    // The top margin is the 4-pixel status strip painted in paintEvent plus 10 pixels of room, so
    // the header starts below the strip.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(12, 4 + 10, 12, 12);
    m_layout->setSpacing(10);
    m_layout->addWidget(_header());
    m_layout->addWidget(_imeis());
    // The first refresh adds the facts row and life line after the header and IMEIs, which keeps
    // them at the bottom of the card.
    refresh();
}

void PhoneCard::paintEvent(QPaintEvent *e)
{
    Surface::paintEvent(e);
    // The strip in the status colour along the top, inside the rounded frame.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Clipping to the rounded shape, inset by half a pixel, keeps the square strip inside the
    // frame's curved corners.
    p.setClipPath(shape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    p.fillRect(QRectF(0, 0, width(), 4), m_color);
}

QWidget *PhoneCard::_header()
{
    const json::value productId = stock::productIdOf(m_unit);
    // The row opens the product only when the record has a product id. It is also given the "Tap
    // for product details" hint; without an id it is a plain row.
    const bool openable = !productId.is_null();
    auto *row = new CardTap(openable, this);
    row->setObjectName(QStringLiteral("productRow"));
    if (openable)
        connect(row, &QAbstractButton::clicked, this, [this] { _openProduct(); });
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(12);

    const json::value brandId = stock::brandIdOf(m_unit);
    // A record with a brand id shows that brand's badge; one without gets a navy tile with a phone
    // icon. Both are 48 pixels, so the titles line up across cards.
    if (!brandId.is_null()) {
        auto *badge = new BrandBadge(brandId, std::nullopt, std::nullopt, 48, row);
        badge->setObjectName(QStringLiteral("brandBadge"));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(badge, 0, Qt::AlignTop);
    } else {
        auto *tile = new Surface(row);
        tile->setObjectName(QStringLiteral("phoneTile"));
        tile->setFill(QColor(theme::navy))->setRadius(10);
        tile->setFixedSize(48, 48);
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *t = new QHBoxLayout(tile);
        t->setContentsMargins(0, 0, 0, 0);
        t->addWidget(ui::iconLabel(QStringLiteral("smartphone"), 24, Qt::white, tile), 0,
                     Qt::AlignCenter);
        h->addWidget(tile, 0, Qt::AlignTop);
    }

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new ClampLabel(stock::titleOf(m_unit), 2, row);
    title->setObjectName(QStringLiteral("title"));
    title->setLook(theme::Text::Section, QColor(theme::ink));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    if (openable) {
        auto *hint = transparent(ui::label(QStringLiteral("Tap for product details"),
                                           theme::Text::Caption, QColor(theme::muted), row));
        hint->setObjectName(QStringLiteral("productHint"));
        texts->addWidget(hint);
    }
    texts->addStretch(1);
    h->addLayout(texts, 1);

    const stock::ImeiLook look = stock::imeiLook(m_status);
    auto *pill = new Surface(row);
    pill->setObjectName(QStringLiteral("statusPill"));
    // The pill's fill is the status colour at 12% opacity, behind its icon and label at full
    // colour.
    pill->setFill(ui::withAlpha(look.color.rgb(), 0.12))->setRadius(12);
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *p = new QHBoxLayout(pill);
    p->setContentsMargins(8, 4, 10, 4);
    p->setSpacing(5);
    p->addWidget(ui::iconLabel(look.icon, 14, look.color, pill));
    auto *label = ui::label(look.label, theme::Text::CaptionStrong, look.color, pill);
    label->setObjectName(QStringLiteral("statusLabel"));
    p->addWidget(label);
    h->addWidget(pill, 0, Qt::AlignTop);
    return row;
}

QWidget *PhoneCard::_imeis()
{
    auto *box = new Surface(this);
    box->setObjectName(QStringLiteral("imeiBox"));
    box->setFill(QColor(theme::tint))->setRadius(8);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(12, 6, 6, 6);
    v->setSpacing(2);
    const QString imei1 = common::str(m_unit, "imei1");
    const QString imei2 = common::str(m_unit, "imei2");
    if (!imei1.isEmpty()) {
        QWidget *row = imeiRow(QStringLiteral("IMEI 1"), imei1, box);
        row->setObjectName(QStringLiteral("imei1Row"));
        v->addWidget(row);
    }
    if (!imei2.isEmpty()) {
        QWidget *row = imeiRow(QStringLiteral("IMEI 2"), imei2, box);
        row->setObjectName(QStringLiteral("imei2Row"));
        v->addWidget(row);
    }
    // The box hides when the record has neither IMEI, so it leaves no empty tinted box.
    box->setVisible(!imei1.isEmpty() || !imei2.isEmpty());
    return box;
}

QWidget *PhoneCard::_facts()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("facts"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(12);
    // A record with no cost shows a dash instead of an amount.
    const json::value *cost = stock::costOf(m_unit);
    const QColor ink(theme::ink);
    h->addWidget(fact(QStringLiteral("shopping_bag"), QStringLiteral("Cost"),
                      cost ? common::money(*cost) : QStringLiteral("—"), ink, row),
                 1);
    // The label reads "In stock for" only for the in_stock status. Any other status reads "Held
    // for" and passes the found sale to daysHeld.
    const bool inStock = m_status == QLatin1String("in_stock");
    // The days are counted against the time the row is built, so the figure stays the same until
    // the next refresh.
    h->addWidget(fact(QStringLiteral("timer"),
                      inStock ? QStringLiteral("In stock for") : QStringLiteral("Held for"),
                      stock::daysHeld(m_unit, m_trace.sale, QDateTime::currentDateTime()), ink,
                      row),
                 1);
    // "Sold for" appears only when there is a sale and saleAmountOf gives an amount for this
    // phone; otherwise the row has two figures.
    if (m_trace.sale) {
        if (const std::optional<double> amount = stock::saleAmountOf(*m_trace.sale, m_unit))
            h->addWidget(fact(QStringLiteral("tag"), QStringLiteral("Sold for"),
                              common::money(*amount), QColor(theme::brand), row),
                         1);
    }
    return row;
}

QWidget *PhoneCard::_life()
{
    auto *life = new QWidget(this);
    life->setObjectName(QStringLiteral("lifeLine"));
    auto *v = new QVBoxLayout(life);
    v->setContentsMargins(0, 2, 0, 0);
    v->setSpacing(0);
    const stock::Steps steps = stock::stepsFor(m_status);
    // The tap handlers hold a QPointer to the card, so a tap that comes after the card is deleted
    // does nothing.
    QPointer<PhoneCard> self = this;

    // Where it came from.
    const json::object purchase = stock::purchaseOf(m_unit);
    const QString supplier = stock::supplierOf(m_unit);
    Step bought{QStringLiteral("truck"), QColor(theme::teal),
                supplier.isEmpty() ? QStringLiteral("Purchased")
                                   : QStringLiteral("Purchased from ") + supplier,
                stock::purchaseLine(m_unit)};
    if (const json::value *cost = stock::costOf(m_unit))
        bought.amount = common::money(*cost);
    // Whether the purchase step closes the line comes from the status's steps, so a phone that
    // never sold ends its rail at the purchase.
    bought.last = steps.purchaseLast;
    // The purchase step is tappable only when the purchase object has an id.
    if (json::first(purchase, {"id"}))
        bought.onTap = [self] {
            if (self)
                self->_openPurchase();
        };
    QWidget *first = step(bought, life);
    first->setObjectName(QStringLiteral("purchaseStep"));
    v->addWidget(first);

    // Where it went.
    if (steps.sale) {
        // While the book is still looking, a spinner row stands in for the sale step. Its bottom
        // margin is 14 when an after-sale step follows and 4 otherwise.
        if (finding()) {
            auto *row = new QWidget(life);
            row->setObjectName(QStringLiteral("findingSale"));
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(10, 2, 4, steps.afterSale ? 14 : 4);
            h->setSpacing(14);
            h->addWidget(new Spinner(16, QColor(theme::brand), row));
            h->addWidget(ui::label(QStringLiteral("Finding sale invoice…"),
                                   theme::Text::DetailStrong, QColor(theme::muted), row),
                         1);
            v->addWidget(row);
        } else {
            // With no sale found the step still shows, as "Sold" with "Invoice not found", and it
            // has no amount and no action.
            const auto &sale = m_trace.sale;
            Step out{QStringLiteral("tag"), QColor(theme::brand),
                     sale ? QStringLiteral("Sold to ") + stock::customerOf(*sale)
                          : QStringLiteral("Sold"),
                     sale ? stock::saleLine(*sale) : QStringLiteral("Invoice not found")};
            if (sale)
                if (const std::optional<double> amount = stock::saleAmountOf(*sale, m_unit))
                    out.amount = common::money(*amount);
            out.last = steps.saleLast;
            if (sale && json::first(*sale, {"id"}))
                out.onTap = [self] {
                    if (self)
                        self->_openSale();
                };
            QWidget *w = step(out, life);
            w->setObjectName(QStringLiteral("saleStep"));
            v->addWidget(w);
        }
    }

    // What happened after.
    if (steps.afterSale) {
        const stock::ImeiLook look = stock::imeiLook(m_status);
        // The after-sale step is always the last and has no amount and no action, so its rail
        // draws no line below it.
        QWidget *w = step(
            {look.icon, look.color, look.label, stock::afterSaleLine(m_status), {}, true}, life);
        w->setObjectName(QStringLiteral("afterSaleStep"));
        v->addWidget(w);
    }
    return life;
}

void PhoneCard::refresh()
{
    // The new rows are built before the old ones are removed. Each old row is hidden and
    // unparented, so it leaves the card at once, and deleteLater leaves its deletion to the event
    // loop.
    QWidget *facts = _facts();
    QWidget *life = _life();
    for (QWidget *old : {m_facts, m_life}) {
        if (!old)
            continue;
        m_layout->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_facts = facts;
    m_life = life;
    // Adding the new rows after the header and IMEIs keeps the card's order the same on every
    // refresh.
    m_layout->addWidget(m_facts);
    m_layout->addWidget(m_life);
}

QCoro::Task<void> PhoneCard::_openProduct()
{
    // The product id is read again from the record, and nothing opens when it is null.
    const json::value id = stock::productIdOf(m_unit);
    if (!id.is_null())
        co_await products::openDetail(this, id);
}

QCoro::Task<void> PhoneCard::_openPurchase()
{
    const json::object purchase = stock::purchaseOf(m_unit);
    if (const json::value *id = json::first(purchase, {"id"}))
        co_await purchases::openDetail(this, *id);
}

QCoro::Task<void> PhoneCard::_openSale()
{
    // With no sale, or a sale without an id, nothing opens.
    if (!m_trace.sale)
        co_return;
    if (const json::value *id = json::first(*m_trace.sale, {"id"}))
        co_await nav::push(this, sales::invoiceScreen(*id, false));
}
