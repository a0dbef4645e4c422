/*
 * Shows one product. A Loader fetches GET /products/<id>, and _body builds the identity card,
 * action tiles, pricing, stock, tax and, for mobiles, IMEI panels from that record. Each action is
 * a coroutine that pushes a screen or dialog and, after a save, calls _reload; _reload also sets
 * m_changed, so Back reports true to whoever opened this screen. Delete goes through a
 * save::Runner whose isRunning state keeps a second delete from starting, and a finished delete
 * closes the screen with true.
 */
#include "screens/products/product_detail_screen.h"

#include "base/format.h"
#include "components/flow_layout.h"
#include "components/icons.h"
#include "components/stock_parts.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/brand_badge.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/products/adjust_stock.h"
#include "screens/products/data/product_names.h"
#include "screens/products/data/product_record.h"
#include "screens/products/product_form_screen.h"
#include "screens/purchases/links.h"
#include "screens/sales/links.h"
#include "screens/stock/links.h"
#include "session/meta.h"
#include "session/shop.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace {

// A delete whose answer did not come may have been carried out: the list, read again, tells.
const QString kDeleteUnknown =
    QStringLiteral("No answer from the server. The product may be deleted already: refresh the "
                   "stock list to see whether it is still there.");
// The message the runner shows for its gateway outcome. Like the one above, it sends the user to
// the list because the delete's result is not known.
const QString kProductDeleteGateway =
    QStringLiteral("The server may have deleted the product already: refresh the stock list to "
                   "see whether it is still there.");

// Out is red, Low the stock-low tone and In green. The identity strip, the status strip and the
// stock panel all take their color from here, so the three agree.
QColor stateColor(products::StockState s)
{
    switch (s) {
    case products::StockState::Out:
        return QColor::fromRgb(theme::red);
    case products::StockState::Low:
        return QColor::fromRgb(theme::stockLow);
    case products::StockState::In:
        break;
    }
    return QColor::fromRgb(theme::green);
}

// One of the four pricing tiles: the label, the figure, the note under it.
QWidget *priceTile(const QString &key, const QString &label, const QString &value,
                   const QString &note, const QColor &color)
{
    // The fill is the tile's color at 6% opacity, while the figure uses it at full strength. The
    // object names key, key + "Value" and key + "Note" let each part be found by name.
    auto *tile = new Surface();
    tile->setObjectName(key);
    QColor bg = color;
    bg.setAlphaF(0.06f);
    tile->setFill(bg)->setRadius(8);
    auto *v = new QVBoxLayout(tile);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(2);
    v->addWidget(ui::label(label, theme::Text::CaptionStrong, QColor::fromRgb(theme::muted), tile));
    auto *figure = ui::label(value, theme::Text::Title, color, tile);
    figure->setObjectName(key + QStringLiteral("Value"));
    v->addWidget(figure);
    auto *n = ui::label(note, theme::Text::Caption, QColor::fromRgb(theme::muted), tile);
    n->setObjectName(key + QStringLiteral("Note"));
    v->addWidget(n);
    return tile;
}

// A label and value line of the tax panel.
QWidget *line(const QString &key, const QString &label, const QString &value)
{
    // The label takes the spare width. The value sits on the right and can be selected with the
    // mouse, so codes such as the HSN can be copied.
    auto *w = new QWidget();
    w->setObjectName(key);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(ui::label(label, theme::Text::Body, QColor::fromRgb(theme::muted), w), 1);
    auto *v = ui::label(value, theme::Text::BodyStrong, QColor::fromRgb(theme::ink), w);
    v->setObjectName(key + QStringLiteral("Value"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(v);
    return w;
}

QFrame *divider(QWidget *parent)
{
    // Only the "divider" property marks this frame; it separates IMEI rows.
    auto *d = new QFrame(parent);
    d->setProperty("divider", true);
    return d;
}

} // namespace

ProductDetailScreen::ProductDetailScreen(json::value id, QWidget *parent)
    : QWidget(parent), m_id(std::move(id))
{
    setObjectName(QStringLiteral("ProductDetailScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The refresh callback holds a QPointer, so it does nothing once the screen is destroyed.
    QPointer<ProductDetailScreen> self = this;
    auto *refreshButton = VAppBar::refreshAction([self] {
        if (self)
            self->_reload();
    });
    outer->addWidget(
        new VAppBar(QStringLiteral("Product Details"), QList<QWidget *>{refreshButton}, this));

    // The fetch keeps its own copy of the id and does not reach back into the screen.
    const json::value id_ = m_id;
    m_loader = new Loader(
        [id_]() -> QCoro::Task<json::value> {
            auto request = Api::get(QStringLiteral("/products/") + Api::seg(id_));
            const json::value reply = co_await request;
            // No product in the reply is a failed load: its Edit would save blanks.
            co_return json::value(api::recordOf(reply));
        },
        [self](QWidget *, const json::value &data, std::function<void()>) -> QWidget * {
            // The builder may run after the screen is gone and then returns an empty widget. A
            // reply that is not an object builds the body from an empty record.
            if (!self)
                return new QWidget();
            return self->_body(data.is_object() ? data.get_object() : json::object{});
        },
        this);
    m_loader->setObjectName(QStringLiteral("productLoader"));
    outer->addWidget(m_loader, 1);
    // Focus given to the screen goes to the loader, and _body later hands it on to the scroll area
    // of the loaded page.
    m_loader->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_loader);

    // The bottom bar: always there, also while the product loads.
    auto *bar = new Surface(this);
    bar->setObjectName(QStringLiteral("detailBar"));
    common::keepClearOfNotices(bar);
    bar->setFill(Qt::white)->setBorder(QColor::fromRgb(theme::borderWide), 1, Surface::Top);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    m_restock = new Tap(icons::icon(QStringLiteral("storefront"), QColor::fromRgb(theme::brand)),
                        QStringLiteral("Restock"), bar);
    m_restock->setObjectName(QStringLiteral("restockButton"));
    m_restock->setMinimumHeight(46);
    m_sell = new Tap(icons::icon(QStringLiteral("point_of_sale"), Qt::white),
                     QStringLiteral("Sell"), bar);
    m_sell->setObjectName(QStringLiteral("sellButton"));
    m_sell->setProperty("filled", true);
    m_sell->setMinimumHeight(46);
    row->addWidget(m_restock, 1);
    row->addWidget(m_sell, 1);
    outer->addWidget(bar);
    // The bar's buttons are connected once, here, and need no record, so they work while the
    // product is still loading.
    connect(m_restock, &QPushButton::clicked, this, [this] { _restock(); });
    connect(m_sell, &QPushButton::clicked, this, [this] { _sell(); });

    // One runner per screen. Its running state is what isDeleting reports to _delete.
    m_deleter = new save::Runner(this);
    m_deleter->setUnknownOutcome(kDeleteUnknown);
    m_deleter->setGatewayOutcome(kProductDeleteGateway);
}

bool ProductDetailScreen::isDeleting() const
{
    return m_deleter->isRunning();
}

bool ProductDetailScreen::handleBack()
{
    // Back is always handled here: the screen closes itself with m_changed, which is true once any
    // reload has happened.
    nav::closeByProgram(this, m_changed);
    return true;
}

QCoro::Task<void> ProductDetailScreen::_reload()
{
    // Every reload counts as a change, the refresh button's too, so the opener reloads its own
    // list after Back.
    m_changed = true;
    QPointer<Loader> loader = m_loader;
    if (loader)
        co_await loader->reload();
}

QCoro::Task<void> ProductDetailScreen::_edit(json::object product)
{
    // The screen may close while the form is open. The reload runs only when the form reports a
    // save and this screen is still open.
    QPointer<ProductDetailScreen> self = this;
    auto opened =
        nav::push(this, new ProductFormScreen(common::str(product, "type"), std::move(product)));
    const json::value saved = co_await opened;
    if (nav::isOpen(self) && saved.is_bool() && saved.get_bool())
        co_await self->_reload();
}

QCoro::Task<void> ProductDetailScreen::_history(json::object product)
{
    // Inside the desktop shell: in its content area.
    auto opened = nav::push(this, stock::movementsScreen(m_id, products::nameWithBrand(product)));
    co_await opened;
}

QCoro::Task<void> ProductDetailScreen::_adjust()
{
    QPointer<ProductDetailScreen> self = this;
    // adjustStock completes with true when an adjustment was saved; only then is the record
    // fetched again.
    auto adjusted = products::adjustStock(this, m_id);
    const bool saved = co_await adjusted;
    if (saved && nav::isOpen(self))
        co_await self->_reload();
}

QCoro::Task<void> ProductDetailScreen::_restock()
{
    QPointer<ProductDetailScreen> self = this;
    // A saved purchase bill may have added stock to this product, so the record is fetched again
    // when one was saved.
    auto opened = purchases::openForm(this);
    const bool saved = co_await opened;
    if (saved && nav::isOpen(self))
        co_await self->_reload();
}

QCoro::Task<void> ProductDetailScreen::_sell()
{
    QPointer<ProductDetailScreen> self = this;
    // The new bill has no link to this product and its result is not read. The record is reloaded
    // whenever the bill closes, saved or not.
    auto opened = nav::push(this, sales::newBillScreen());
    co_await opened;
    if (nav::isOpen(self))
        co_await self->_reload();
}

QCoro::Task<void> ProductDetailScreen::_delete(json::object product)
{
    // While a delete is on its way a second press asks nothing and sends nothing.
    if (isDeleting())
        co_return;
    QPointer<ProductDetailScreen> self = this;
    auto asked = common::confirm(this, QStringLiteral("Delete product?"),
                                 QStringLiteral("Delete ") + products::nameWithBrand(product) +
                                     QStringLiteral("? If it has stock history it will be "
                                                    "deactivated instead."));
    const bool yes = co_await asked;
    // The running state is checked again after the dialog, because a delete may have started while
    // the dialog was open.
    if (!yes || !nav::isOpen(self) || self->isDeleting())
        co_return;
    auto sent = m_deleter->del(QStringLiteral("/products/") + Api::seg(m_id));
    const std::optional<json::value> reply = co_await sent;
    // Without a reply the screen stays open; the runner was given the messages for unclear
    // outcomes above.
    if (!reply || !nav::isOpen(self))
        co_return;
    // deactivated exactly true picks the "deactivated" toast, and anything else the "deleted" one.
    // Either way the screen closes with true so the opener refreshes.
    const json::value *deactivated = json::at(*reply, "deactivated");
    const bool kept = deactivated && deactivated->is_bool() && deactivated->get_bool();
    common::toast(self, kept ? QStringLiteral("Product deactivated (has stock history)")
                             : QStringLiteral("Product deleted"));
    nav::closeByProgram(self, true);
}

// ---- The body ----

QWidget *ProductDetailScreen::_body(const json::object &p)
{
    const stockui::ScrollPage sp = stockui::scrollPage(QStringLiteral("detailScroll"),
                                                       QStringLiteral("detailContent"), 860, 10);
    QScrollArea *scroll = sp.scroll;
    QWidget *page = sp.page;
    QVBoxLayout *col = sp.col;

    // Panels are added in their on-screen order. The IMEI section comes last and only for mobiles.
    col->addWidget(_identity(p));
    col->addWidget(_actions(p));
    col->addWidget(stockui::sectionHead(QStringLiteral("rupee"), QStringLiteral("Pricing")));
    col->addWidget(_pricing(p));
    col->addWidget(stockui::sectionHead(QStringLiteral("inventory"), QStringLiteral("Stock")));
    col->addWidget(_stock(p));
    col->addWidget(stockui::sectionHead(QStringLiteral("receipt"), QStringLiteral("Tax & codes")));
    col->addWidget(_tax(p));
    if (products::isMobile(p))
        col->addWidget(_imeis(p));
    col->addStretch(1);
    scroll->setWidget(page);
    scroll->setFocusPolicy(Qt::StrongFocus);
    stockui::takeFocusFrom(m_loader, scroll);
    return scroll;
}

QWidget *ProductDetailScreen::_identity(const json::object &p)
{
    // The state decides the tone of both the top strip and the status strip of this card.
    const products::StockState state = products::stateOf(p);
    const QColor tone = stateColor(state);
    const bool mobile = products::isMobile(p);

    auto *card = stockui::panel();
    card->setObjectName(QStringLiteral("identity"));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(0, 0, 0, 12);
    v->setSpacing(10);
    auto *strip = new Surface(card);
    strip->setFill(tone)->setRadius(10, Surface::TopLeft | Surface::TopRight);
    strip->setFixedHeight(4);
    v->addWidget(strip);

    auto *head = new QHBoxLayout();
    head->setContentsMargins(14, 2, 14, 0);
    head->setSpacing(12);
    // The brand badge appears only when a brand id is found and it names an entry in the brand
    // list. Otherwise a smartphone or headphones tile, by type, takes its place.
    const json::value brandId = products::brandIdOf(p);
    if (!brandId.is_null() && common::brandById(brandId)) {
        head->addWidget(new BrandBadge(brandId, products::brandOf(p), std::nullopt, 56, card), 0,
                        Qt::AlignTop);
    } else {
        head->addWidget(
            ui::iconTile(mobile ? QStringLiteral("smartphone") : QStringLiteral("headphones"),
                         QColor::fromRgb(theme::navy), 56, 28, card),
            0, Qt::AlignTop);
    }
    auto *names = new QVBoxLayout();
    names->setSpacing(2);
    // The brand line above the name is left out when no brand is found.
    if (const QString brand = products::brandOf(p); !brand.isEmpty()) {
        auto *b = ui::label(brand.toUpper(), theme::Text::CaptionStrong,
                            QColor::fromRgb(theme::muted), card);
        b->setObjectName(QStringLiteral("brandName"));
        names->addWidget(b);
    }
    auto *name =
        ui::label(common::str(p, "name"), theme::Text::Headline, QColor::fromRgb(theme::ink), card);
    name->setObjectName(QStringLiteral("productName"));
    name->setWordWrap(true);
    names->addWidget(name);
    head->addLayout(names, 1);
    v->addLayout(head);

    auto *tagsHost = new QWidget(card);
    tagsHost->setObjectName(QStringLiteral("tags"));
    auto *tags = new FlowLayout(tagsHost, 6, 6);
    tags->setContentsMargins(14, 0, 14, 0);
    const QColor slate = QColor::fromRgb(theme::slate);
    auto *kind = stockui::tag(mobile ? QStringLiteral("Mobile") : QStringLiteral("Accessory"),
                              QColor::fromRgb(theme::brand), tagsHost);
    kind->setObjectName(QStringLiteral("typeTag"));
    tags->addWidget(kind);
    // Variant and color tags follow the rule of productTitle, but are compared with the bare name,
    // not the name with brand.
    const QString lowerName = common::str(p, "name").toLower();
    for (const char *key : {"variant", "color"}) {
        const QString t = common::str(p, key);
        if (!t.isEmpty() && !lowerName.contains(t.toLower()))
            tags->addWidget(stockui::tag(t, slate, tagsHost));
    }
    // Only "used" gets a tag; any other condition, including a missing one, shows none.
    if (common::str(p, "condition") == QLatin1String("used"))
        tags->addWidget(
            stockui::tag(QStringLiteral("Used"), QColor::fromRgb(theme::orange), tagsHost));
    if (!mobile) {
        // Only accessories show a category tag, labelled from the category lookup list.
        if (const json::value *category = json::first(p, {"category"}))
            tags->addWidget(
                stockui::tag(Meta::label(Meta::categories(), *category), slate, tagsHost));
    }
    if (!products::isActiveProduct(p)) {
        auto *inactive =
            stockui::tag(QStringLiteral("Inactive"), QColor::fromRgb(theme::red), tagsHost);
        inactive->setObjectName(QStringLiteral("inactiveTag"));
        tags->addWidget(inactive);
    }
    v->addWidget(tagsHost);

    auto *status = new Surface(card);
    status->setObjectName(QStringLiteral("statusStrip"));
    QColor tint = tone;
    tint.setAlphaF(0.10f);
    status->setFill(tint)->setRadius(8);
    auto *srow = new QHBoxLayout(status);
    srow->setContentsMargins(12, 8, 12, 8);
    srow->setSpacing(8);
    srow->addWidget(ui::iconLabel(state == products::StockState::Out ? QStringLiteral("cart_off")
                                                                     : QStringLiteral("inventory"),
                                  18, tone, status));
    auto *stateText = ui::label(products::stateText(state), theme::Text::BodyStrong, tone, status);
    stateText->setObjectName(QStringLiteral("statusText"));
    srow->addWidget(stateText, 1);
    // The status strip gives the quantity in "pcs" for mobiles and "qty" otherwise, next to the
    // state text.
    auto *qty = ui::label(products::qtyText(products::qtyOf(p)) +
                              (mobile ? QStringLiteral(" pcs") : QStringLiteral(" qty")),
                          theme::Text::BodyStrong, tone, status);
    qty->setObjectName(QStringLiteral("statusQty"));
    srow->addWidget(qty);
    auto *statusRow = new QHBoxLayout();
    statusRow->setContentsMargins(14, 0, 14, 0);
    statusRow->addWidget(status);
    v->addLayout(statusRow);
    return card;
}

QWidget *ProductDetailScreen::_actions(const json::object &p)
{
    auto *box = stockui::panel();
    box->setObjectName(QStringLiteral("actions"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    QPointer<ProductDetailScreen> self = this;
    // The helper captures box and row by reference and is only called within this function, while
    // both exist. Each tile's action is connected with box as its context, so it is dropped when
    // the panel goes.
    auto add = [&](const QString &key, const QString &icon, const QString &label, QRgb color,
                   std::function<void()> act) {
        auto *tile = new stockui::ActionTile(icon, label, QColor::fromRgb(color), box);
        tile->setObjectName(key);
        connect(tile, &QAbstractButton::clicked, box, std::move(act));
        row->addWidget(tile, 1);
    };
    // Only owners get Edit, Adjust and Delete; History is shown to everyone.
    const bool owner = Shop::isOwner();
    if (owner)
        add(QStringLiteral("editAction"), QStringLiteral("edit"), QStringLiteral("Edit"),
            theme::brand, [self, p] {
                if (self)
                    self->_edit(p);
            });
    add(QStringLiteral("historyAction"), QStringLiteral("history"), QStringLiteral("History"),
        theme::purple, [self, p] {
            if (self)
                self->_history(p);
        });
    // A mobile's stock is never adjusted by hand: phones come in through purchase bills.
    if (owner && !products::isMobile(p))
        add(QStringLiteral("adjustAction"), QStringLiteral("tune"), QStringLiteral("Adjust"),
            theme::teal, [self] {
                if (self)
                    self->_adjust();
            });
    if (owner)
        add(QStringLiteral("deleteAction"), QStringLiteral("delete"), QStringLiteral("Delete"),
            theme::red, [self, p] {
                if (self)
                    self->_delete(p);
            });
    return box;
}

QWidget *ProductDetailScreen::_pricing(const json::object &p)
{
    const products::Pricing pr = products::pricingOf(p);
    auto *box = stockui::panel();
    box->setObjectName(QStringLiteral("pricing"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(8);
    // Without a cost above 0, the cost and margin tiles show a dash and the margin note asks for a
    // cost price.
    const bool hasCost = pr.cost > 0;
    const QString dash = QStringLiteral("—");
    grid->addWidget(priceTile(QStringLiteral("salePrice"), QStringLiteral("Sale price"),
                              common::money(pr.sale), QStringLiteral("incl. GST"),
                              QColor::fromRgb(theme::brand)),
                    0, 0);
    grid->addWidget(priceTile(QStringLiteral("costPrice"), QStringLiteral("Cost price"),
                              hasCost ? common::money(pr.cost) : dash, QStringLiteral("excl. GST"),
                              QColor::fromRgb(theme::ink)),
                    0, 1);
    grid->addWidget(priceTile(QStringLiteral("mrp"), QStringLiteral("MRP"),
                              pr.mrp > 0 ? common::money(pr.mrp) : dash,
                              pr.belowMrp > 0 ? QString::number(qRound(pr.belowMrp)) +
                                                    QStringLiteral("% below MRP")
                                              : QStringLiteral("printed price"),
                              QColor::fromRgb(theme::muted)),
                    1, 0);
    // The margin tile is green at 0 or above and red below, and takes that color even when it
    // shows a dash.
    const QColor marginColor = QColor::fromRgb(pr.margin >= 0 ? theme::green : theme::red);
    grid->addWidget(
        priceTile(QStringLiteral("margin"), QStringLiteral("Margin / unit"),
                  hasCost ? common::money(pr.margin) : dash,
                  hasCost ? QString::number(pr.marginOnCost, 'f', 1) + QStringLiteral("% on cost")
                          : QStringLiteral("set a cost price"),
                  marginColor),
        1, 1);
    return box;
}

QWidget *ProductDetailScreen::_stock(const json::object &p)
{
    const products::StockState state = products::stateOf(p);
    const QColor tone = stateColor(state);
    const double qty = products::qtyOf(p);
    const double alert = products::alertOf(p);
    auto *box = stockui::panel();
    box->setObjectName(QStringLiteral("stockPanel"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(10);
    auto *top = new QHBoxLayout();
    auto *figure = ui::label(products::qtyText(qty), theme::Text::FigureLarge, tone, box);
    figure->setObjectName(QStringLiteral("stockQty"));
    top->addWidget(figure);
    auto *unit =
        ui::label(products::isMobile(p) ? QStringLiteral("phones") : QStringLiteral("units"),
                  theme::Text::BodyStrong, QColor::fromRgb(theme::muted), box);
    top->addWidget(unit, 0, Qt::AlignBottom);
    top->addStretch(1);
    // The alert chip appears only with an alert level above 0, and the level is cut to a whole
    // number: 4.7 shows as "Alert at 4".
    if (alert > 0) {
        auto *chip =
            stockui::tag(QStringLiteral("Alert at ") + products::qtyText(std::trunc(alert)),
                         QColor::fromRgb(theme::stockLow), box);
        chip->setObjectName(QStringLiteral("alertChip"));
        top->addWidget(chip, 0, Qt::AlignVCenter);
    }
    v->addLayout(top);
    // The bar uses the same state tone as the quantity figure above it.
    auto *bar = new stockui::LevelBar(products::barFill(qty, alert), tone, 8, box);
    bar->setObjectName(QStringLiteral("stockBar"));
    v->addWidget(bar);
    auto *figures = new QHBoxLayout();
    // Both values are 0 when the quantity is 0 or less, so a negative stock never shows a negative
    // worth.
    for (const auto &[key, label, value] :
         {std::tuple{QStringLiteral("valueAtCost"), QStringLiteral("Value at cost"),
                     products::valueAtCost(p)},
          std::tuple{QStringLiteral("valueAtSale"), QStringLiteral("Value at sale"),
                     products::valueAtSale(p)}}) {
        auto *cell = new QVBoxLayout();
        cell->setSpacing(0);
        cell->addWidget(
            ui::label(label, theme::Text::CaptionStrong, QColor::fromRgb(theme::muted), box));
        auto *money =
            ui::label(common::money(value), theme::Text::Item, QColor::fromRgb(theme::ink), box);
        money->setObjectName(key);
        cell->addWidget(money);
        figures->addLayout(cell, 1);
    }
    v->addLayout(figures);
    return box;
}

QWidget *ProductDetailScreen::_tax(const json::object &p)
{
    auto *box = stockui::panel();
    box->setObjectName(QStringLiteral("taxPanel"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(14, 8, 14, 8);
    v->setSpacing(0);
    v->addWidget(line(QStringLiteral("gstLine"), QStringLiteral("GST rate"),
                      products::qtyText(common::numOf(p, "gst_percent")) + u'%'));
    const QString hsn = common::str(p, "hsn");
    v->addWidget(line(QStringLiteral("hsnLine"), QStringLiteral("HSN code"),
                      hsn.isEmpty() ? QStringLiteral("—") : hsn));
    if (const QString barcode = common::str(p, "barcode"); !barcode.isEmpty())
        v->addWidget(line(QStringLiteral("barcodeLine"), QStringLiteral("Barcode"), barcode));
    QString condition = common::str(p, "condition");
    // When the record has no condition, "new" is shown, the same default as the form.
    if (!json::first(p, {"condition"}))
        condition = QStringLiteral("new");
    v->addWidget(line(QStringLiteral("conditionLine"), QStringLiteral("Condition"),
                      Meta::label(Meta::conditions(), condition)));
    return box;
}

QWidget *ProductDetailScreen::_imeis(const json::object &p)
{
    QList<json::object> units;
    // Only object entries of imeis_in_stock count, and the section head shows how many there are.
    if (const json::array *list = json::arrayAt(p, "imeis_in_stock"))
        for (const json::value &u : *list)
            if (u.is_object())
                units << u.get_object();

    auto *section = new QWidget();
    section->setObjectName(QStringLiteral("imeiSection"));
    auto *v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    v->addWidget(
        stockui::sectionHead(QStringLiteral("smartphone"), QStringLiteral("IMEIs in stock"),
                             QString::number(units.size()), QColor::fromRgb(theme::brand)));
    auto *box = stockui::panel(section);
    box->setObjectName(QStringLiteral("imeiPanel"));
    auto *list = new QVBoxLayout(box);
    list->setContentsMargins(14, 6, 10, 6);
    list->setSpacing(0);
    QPointer<ProductDetailScreen> self = this;
    // With no phones listed, an Add stock button runs the same restock as the bottom bar.
    if (units.isEmpty()) {
        auto *row = new QHBoxLayout();
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(8);
        row->addWidget(
            ui::iconLabel(QStringLiteral("info"), 18, QColor::fromRgb(theme::muted), box));
        auto *text = ui::label(QStringLiteral("No phones in stock. Add them with a purchase bill."),
                               theme::Text::Body, QColor::fromRgb(theme::muted), box);
        text->setObjectName(QStringLiteral("noImeis"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto *add = new Tap(QStringLiteral("Add stock"), box);
        add->setObjectName(QStringLiteral("addStock"));
        add->setProperty("outlinedBlue", true);
        connect(add, &QPushButton::clicked, box, [self] {
            if (self)
                self->_restock();
        });
        row->addWidget(add);
        list->addLayout(row);
    }
    // Dividers go between rows, never before the first. Rows are named imei_0, imei_1 and so on.
    for (int i = 0; i < units.size(); ++i) {
        const json::object &u = units.at(i);
        if (i > 0)
            list->addWidget(divider(box));
        auto *row = new QWidget(box);
        row->setObjectName(QStringLiteral("imei_%1").arg(i));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 8, 0, 8);
        h->setSpacing(10);
        h->addWidget(
            ui::iconLabel(QStringLiteral("smartphone"), 18, QColor::fromRgb(theme::muted), row));
        auto *ids = new QVBoxLayout();
        ids->setSpacing(1);
        const QString imei1 = common::str(u, "imei1");
        auto *first = ui::label(imei1, theme::Text::BodyStrong, QColor::fromRgb(theme::ink), row);
        first->setObjectName(QStringLiteral("imei1"));
        theme::mark(first, "mono");
        first->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ids->addWidget(first);
        if (const QString imei2 = common::str(u, "imei2"); !imei2.isEmpty()) {
            auto *second =
                ui::label(imei2, theme::Text::Caption, QColor::fromRgb(theme::muted), row);
            second->setObjectName(QStringLiteral("imei2"));
            theme::mark(second, "mono");
            ids->addWidget(second);
        }
        h->addLayout(ids, 1);
        // The purchase rate is shown only when the unit carries one.
        if (const json::value *rate = json::first(u, {"purchase_rate"})) {
            auto *r = ui::label(common::money(*rate), theme::Text::DetailStrong,
                                QColor::fromRgb(theme::ink), row);
            r->setObjectName(QStringLiteral("purchaseRate"));
            h->addWidget(r);
        }
        auto *copy = new Tap(row);
        copy->setObjectName(QStringLiteral("copyImei"));
        copy->setProperty("iconButton", true);
        copy->setIcon(icons::icon(QStringLiteral("copy"), QColor::fromRgb(theme::brand)));
        copy->setIconSize(QSize(18, 18));
        copy->setToolTip(QStringLiteral("Copy IMEI"));
        // The copy keeps its own imei1 and writes it to the clipboard even when the screen is
        // gone; only the toast needs the screen.
        connect(copy, &QPushButton::clicked, row, [self, imei1] {
            QApplication::clipboard()->setText(imei1);
            if (self)
                common::toast(self, QStringLiteral("IMEI copied"));
        });
        h->addWidget(copy);
        list->addWidget(row);
    }
    v->addWidget(box);
    return section;
}
