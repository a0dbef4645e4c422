/*
 * Builds the stock summary page from two sources fetched together: the server's stock summary and
 * every product. A Loader runs the static `_load`, which merges both into one JSON object, then
 * hands it to `summaryBody`. `summaryBody` turns that object into figures with `stock::summarize`
 * and stacks the page inside a scroll page: the value panel, two type tiles, the health bar,
 * restock alerts and the top-by-value list. Tiles, alert cards and top rows capture a `QPointer`
 * to the screen, so their taps do nothing once it is gone. Those taps open the product tabs, a
 * product's detail or the purchase form. A saved purchase or the refresh button makes the loader
 * build the whole body again from fresh data.
 */
#include "screens/stock/stock_summary_screen.h"

#include "base/format.h"
#include "components/fit_label.h"
#include "components/icons.h"
#include "components/stock_parts.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/tap_panel.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/brand_badge.h"
#include "kit/loader.h"
#include "kit/product_walk.h"
#include "net/api.h"
#include "screens/products/data/product_names.h"
#include "screens/products/data/product_record.h"
#include "screens/products/links.h"
#include "screens/purchases/links.h"
#include "screens/stock/data/stock_summary.h"
#include "screens/stock_list/links.h"
#include "session/meta.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <tuple>

namespace {

// Prefers the brand-qualified name and falls back to `productTitle` only when `nameWithBrand`
// comes back empty.
QString titleOf(const json::object &p)
{
    const QString name = products::nameWithBrand(p);
    return name.isEmpty() ? products::productTitle(p) : name;
}

// The faint warehouse in the value panel's lower right corner.
class Watermark : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The 110 px icon square is placed so it runs 12 px past the right edge and 18 px past the
    // bottom, so only part of it shows. It is drawn in white at 7% alpha.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int side = 110;
        icons::paint(p, QStringLiteral("warehouse"),
                     QRectF(width() - side + 12, height() - side + 18, side, side),
                     ui::withAlpha(theme::white, 0.07));
    }
};

// The frame carries no size or colour of its own; its look depends only on what styles the
// "divider" property.
QFrame *divider(QWidget *parent)
{
    auto *d = new QFrame(parent);
    d->setProperty("divider", true);
    return d;
}

} // namespace

StockSummaryScreen::StockSummaryScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StockSummaryScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The builder lambda may run on any later reload, so it checks the screen still exists and
    // returns an empty widget rather than dereferencing a dead screen.
    QPointer<StockSummaryScreen> self = this;
    m_loader =
        new Loader([] { return _load(); },
                   [self](QWidget *, const json::value &data, std::function<void()>) -> QWidget * {
                       return self ? self->summaryBody(data) : new QWidget();
                   },
                   this);
    m_loader->setObjectName(QStringLiteral("summaryLoader"));
    // The refresh action holds its own guarded pointer, so a click after the loader is destroyed
    // is ignored.
    QPointer<Loader> loader = m_loader;
    auto *refreshButton = VAppBar::refreshAction([loader] {
        if (loader)
            loader->reload();
    });
    outer->addWidget(
        new VAppBar(QStringLiteral("Stock Summary"), QList<QWidget *>{refreshButton}, this));
    outer->addWidget(m_loader, 1);
    // The screen forwards focus to the loader. Once a body is built, `summaryBody` hands focus on
    // to the scroll area.
    m_loader->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_loader);
}

QCoro::Task<json::value> StockSummaryScreen::_load()
{
    // Both start at once; either failing fails the load.
    auto summary = Api::get(QStringLiteral("/stock/summary"));
    auto products = products::allProducts();
    // Both tasks were created before either await, so the products fetch is already under way
    // while the summary is awaited.
    const json::value reply = co_await std::move(summary);
    const products::AllProducts all = co_await std::move(products);
    // The product rows are copied into a plain JSON array so the whole load is one JSON value.
    // "cut" carries whether the product fetch stopped at the page cap.
    json::array list;
    list.reserve(size_t(all.rows.size()));
    for (const json::object &p : all.rows)
        list.push_back(p);
    co_return json::object{
        {"summary", stock::summaryOf(reply)}, {"products", std::move(list)}, {"cut", all.cut}};
}

QWidget *StockSummaryScreen::summaryBody(const json::value &loaded)
{
    // Every figure below comes from this one call; `loaded` must have the shape `_load` produces.
    const stock::SummaryFigures f = stock::summarize(loaded);

    const stockui::ScrollPage sp = stockui::scrollPage(QStringLiteral("summaryScroll"),
                                                       QStringLiteral("summaryContent"), 900, 12);
    QScrollArea *scroll = sp.scroll;
    QWidget *page = sp.page;
    QWidget *column = sp.column;
    QVBoxLayout *col = sp.col;

    // Shown only when the product list hit `products::maxProductPages`; the page count in the text
    // comes from that same constant.
    if (f.cut) {
        // Said as the stock list says it: a shop past the cap would otherwise read partial
        // figures as the whole stock.
        auto *note = ui::label(QStringLiteral("These figures count the first %1 pages of products "
                                              "only.")
                                   .arg(products::maxProductPages),
                               theme::Text::DetailStrong, QColor::fromRgb(theme::stockLow));
        note->setObjectName(QStringLiteral("cutNote"));
        note->setWordWrap(true);
        col->addWidget(note);
    }
    col->addWidget(_valuePanel(f.valueAtCost, f.saleValue, f.margin, f.totalUnits));
    auto *tiles = new QHBoxLayout();
    tiles->setSpacing(12);
    // The last argument is the tab index `_openTabs` opens: 0 for mobiles, 1 for accessories. Both
    // tiles stretch equally.
    tiles->addWidget(_typeTile(QStringLiteral("mobilesTile"), QStringLiteral("Mobiles"),
                               f.mobileUnits, f.totalUnits, QStringLiteral("smartphone"),
                               theme::brand, 0),
                     1);
    tiles->addWidget(_typeTile(QStringLiteral("accessoriesTile"), QStringLiteral("Accessories"),
                               f.accessoryUnits, f.totalUnits, QStringLiteral("headphones"),
                               theme::green, 1),
                     1);
    col->addLayout(tiles);

    // `activeProducts` is shown as the count beside the "Stock health" heading.
    auto *count = ui::label(QString::number(f.activeProducts) + QStringLiteral(" products"),
                            theme::Text::DetailStrong, QColor::fromRgb(theme::muted));
    count->setObjectName(QStringLiteral("activeProducts"));
    col->addWidget(stockui::sectionHead(QStringLiteral("inventory"), QStringLiteral("Stock health"),
                                        {}, {}, count));
    col->addWidget(_health(f.healthy, f.low, f.out));

    // The header count is the full restock list size, while at most `stock::restockShown` cards
    // follow it. For example, 9 products needing restock with a cap of 5 shows "9" above five
    // cards.
    const bool needs = !f.restock.isEmpty();
    auto *restockHead =
        stockui::sectionHead(needs ? QStringLiteral("warning") : QStringLiteral("verified"),
                             QStringLiteral("Needs restock"), QString::number(f.restock.size()),
                             QColor::fromRgb(needs ? theme::red : theme::green));
    restockHead->setObjectName(QStringLiteral("restockHead"));
    col->addWidget(restockHead);
    // With nothing to restock, a reassurance panel takes the place of the cards and the header
    // turns green.
    if (!needs) {
        auto *fine = stockui::panel(column);
        fine->setObjectName(QStringLiteral("allAbove"));
        auto *row = new QHBoxLayout(fine);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        row->addWidget(
            ui::iconLabel(QStringLiteral("check_circle"), 20, QColor::fromRgb(theme::green), fine));
        row->addWidget(ui::label(QStringLiteral("All products are above their alert level."),
                                 theme::Text::BodyStrong, QColor::fromRgb(theme::ink), fine),
                       1);
        col->addWidget(fine);
    }
    for (int i = 0; i < f.restock.size() && i < stock::restockShown; ++i)
        col->addWidget(_alertCard(f.restock.at(i)));

    // The whole section, heading included, is left out when no product has a top value.
    if (!f.top.isEmpty()) {
        col->addWidget(
            stockui::sectionHead(QStringLiteral("trend_up"), QStringLiteral("Top stock by value")));
        auto *box = stockui::panel(column);
        box->setObjectName(QStringLiteral("topPanel"));
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(6, 4, 6, 4);
        rows->setSpacing(0);
        // A divider goes between rows only, never before the first. Ranks are 1-based, so `i == 0`
        // is rank 1.
        for (int i = 0; i < f.top.size() && i < stock::topShown; ++i) {
            if (i > 0)
                rows->addWidget(divider(box));
            rows->addWidget(_topRow(i + 1, f.top.at(i).product, f.top.at(i).value, f.valueAtCost));
        }
        col->addWidget(box);
    }
    col->addStretch(1);
    // The page is set into the scroll area only after all of its content is laid out.
    scroll->setWidget(page);
    scroll->setFocusPolicy(Qt::StrongFocus);
    // Moves focus from the loader to the new scroll area, so keyboard scrolling works straight
    // after a load.
    stockui::takeFocusFrom(m_loader, scroll);
    return scroll;
}

QWidget *StockSummaryScreen::_valuePanel(double valueAtCost, double saleValue, double margin,
                                         double units)
{
    auto *panel = new Surface();
    panel->setObjectName(QStringLiteral("valuePanel"));
    panel->setFill(QColor::fromRgb(theme::navy))->setRadius(14);
    // The watermark is a child of the panel but not in its layout. It is lowered beneath the
    // content further down, and the `Fit` filter keeps it sized to the panel.
    auto *mark = new Watermark(panel);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(18, 16, 18, 14);
    v->setSpacing(6);
    auto *top = new QHBoxLayout();
    auto *heading = ui::label(QStringLiteral("STOCK VALUE AT COST"), theme::Text::CaptionStrong,
                              QColor::fromRgb(theme::onNavyMuted), panel);
    top->addWidget(heading, 1);
    auto *pill = ui::label(products::qtyText(units) + QStringLiteral(" units"),
                           theme::Text::CaptionStrong, Qt::white, panel);
    pill->setObjectName(QStringLiteral("unitsPill"));
    theme::pill(pill, Qt::white);
    top->addWidget(pill);
    v->addLayout(top);
    auto *atCost = new FitLabel(common::money(valueAtCost), theme::Text::Display, Qt::white, panel);
    atCost->setObjectName(QStringLiteral("valueAtCost"));
    // 34 × 1.35 = 45.9, rounded to a fixed 46 px height. The label's minimum pixel size is set to
    // 10.
    atCost->setFixedHeight(qRound(34 * 1.35));
    atCost->setMinimumPixelSize(10);
    // The accessible name repeats the shown money text, so screen readers read the figure itself.
    atCost->setAccessibleName(atCost->text());
    v->addWidget(atCost);

    auto *band = new Surface(panel);
    band->setFill(ui::withAlpha(theme::white, 0.08))->setRadius(10);
    auto *figures = new QHBoxLayout(band);
    figures->setContentsMargins(12, 8, 12, 8);
    // Each figure is a caption over a value in a vertical layout. Its labels are parented to the
    // band, and the value label gets `key` as its object name.
    const auto figure = [band](const QString &key, const QString &label, const QString &value,
                               const QColor &c) {
        auto *cell = new QVBoxLayout();
        cell->setSpacing(0);
        cell->addWidget(ui::label(label, theme::Text::CaptionStrong,
                                  QColor::fromRgb(theme::onNavyMuted), band));
        auto *l = ui::label(value, theme::Text::Section, c, band);
        l->setObjectName(key);
        cell->addWidget(l);
        return cell;
    };
    figures->addLayout(figure(QStringLiteral("saleValue"), QStringLiteral("Sale value"),
                              common::money(saleValue), Qt::white),
                       1);
    // A margin of zero or more shows in light green; only a negative margin turns red.
    figures->addLayout(figure(QStringLiteral("expectedMargin"), QStringLiteral("Expected margin"),
                              common::money(margin),
                              QColor::fromRgb(margin >= 0 ? theme::greenLight : theme::redOnNavy)),
                       1);
    v->addWidget(band);
    // The watermark spans the panel, under its content.
    mark->lower();
    // Each panel resize stretches the watermark to the panel's full rect. The filter returns
    // false, so the panel still handles its own resize. It is parented to the watermark, so it is
    // deleted with it.
    struct Fit : QObject {
        QWidget *mark;
        explicit Fit(QWidget *m) : QObject(m), mark(m) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Resize)
                mark->setGeometry(static_cast<QWidget *>(o)->rect());
            return false;
        }
    };
    panel->installEventFilter(new Fit(mark));
    return panel;
}

// A tap anywhere on the tile opens the stock list tabs at `tab`.
QWidget *StockSummaryScreen::_typeTile(const QString &key, const QString &label, double units,
                                       double total, const QString &icon, QRgb color, int tab)
{
    QPointer<StockSummaryScreen> self = this;
    auto *tile = new TapPanel([self, tab] {
        if (self)
            self->_openTabs(tab);
    });
    tile->setObjectName(key);
    auto *v = new QVBoxLayout(tile);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(6);
    v->addWidget(ui::iconTile(icon, QColor::fromRgb(color), 34, 18, tile));
    auto *figure =
        ui::label(products::qtyText(units), theme::Text::Figure, QColor::fromRgb(theme::ink), tile);
    figure->setObjectName(key + QStringLiteral("Units"));
    v->addWidget(figure);
    v->addWidget(ui::label(label + QStringLiteral(" in stock"), theme::Text::DetailStrong,
                           QColor::fromRgb(theme::muted), tile));
    // The share of `units` in `total` drives both the level bar and the percent label, so the two
    // always agree.
    const double share = stock::shareOf(units, total);
    v->addWidget(new stockui::LevelBar(share, QColor::fromRgb(color), 6, tile));
    auto *pct = ui::label(QString::number(stock::percentOf(share)) + QStringLiteral("% of units"),
                          theme::Text::CaptionStrong, QColor::fromRgb(color), tile);
    pct->setObjectName(key + QStringLiteral("Share"));
    v->addWidget(pct);
    return tile;
}

// Three segments in healthy, low, out order, in green, the low-stock colour and red. Each count is
// converted to double for the bar.
QWidget *StockSummaryScreen::_health(int healthy, int low, int out)
{
    auto *box = stockui::panel();
    box->setObjectName(QStringLiteral("healthPanel"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(14, 14, 14, 12);
    v->setSpacing(12);
    v->addWidget(new stockui::SegmentBar({{double(healthy), QColor::fromRgb(theme::green)},
                                          {double(low), QColor::fromRgb(theme::stockLow)},
                                          {double(out), QColor::fromRgb(theme::red)}},
                                         QColor::fromRgb(theme::healthEmpty), 12, box));
    auto *legend = new QHBoxLayout();
    // All three tuples must have the same element types, since the braced list deduces a single
    // `std::initializer_list` type. Each `key` names its count label, such as "lowCount".
    for (const auto &[key, label, n, icon, c] :
         {std::tuple{QStringLiteral("healthy"), QStringLiteral("Healthy"), healthy,
                     QStringLiteral("check_circle"), theme::green},
          std::tuple{QStringLiteral("low"), QStringLiteral("Low"), low, QStringLiteral("warning"),
                     theme::stockLow},
          std::tuple{QStringLiteral("out"), QStringLiteral("Out"), out, QStringLiteral("cart_off"),
                     theme::red}}) {
        auto *cell = new QHBoxLayout();
        cell->setSpacing(6);
        cell->addWidget(ui::iconLabel(icon, 16, QColor::fromRgb(c), box));
        auto *texts = new QVBoxLayout();
        texts->setSpacing(0);
        auto *count = ui::label(QString::number(n), theme::Text::Section, QColor::fromRgb(c), box);
        count->setObjectName(key + QStringLiteral("Count"));
        texts->addWidget(count);
        texts->addWidget(
            ui::label(label, theme::Text::CaptionStrong, QColor::fromRgb(theme::muted), box));
        cell->addLayout(texts, 1);
        legend->addLayout(cell, 1);
    }
    v->addLayout(legend);
    return box;
}

QWidget *StockSummaryScreen::_alertCard(const json::object &product)
{
    // A quantity of zero or below counts as out of stock, so a negative quantity is shown as "Out
    // of stock", not low.
    const bool out = products::qtyOf(product) <= 0;
    const QColor tone = QColor::fromRgb(out ? theme::red : theme::stockLow);
    QPointer<StockSummaryScreen> self = this;
    std::function<void()> open;
    // A tap action is built only when the product has an "id". Without one the card gets an empty
    // function.
    if (const json::value *id = json::first(product, {"id"})) {
        const json::value pid = *id;
        open = [self, pid] {
            if (self)
                self->_openProduct(pid);
        };
    }
    auto *card = new TapPanel(open);
    card->setObjectName(QStringLiteral("alertCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(12);
    auto *stripe = new Surface(card);
    stripe->setFill(tone)->setRadius(2);
    stripe->setFixedWidth(4);
    stripe->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The 4 px tone stripe sits outside the layout, pinned to the card's left edge. On every card
    // resize it is set to the full card height.
    struct Place : QObject {
        QWidget *stripe;
        explicit Place(QWidget *s) : QObject(s), stripe(s) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Resize)
                stripe->setGeometry(0, 0, 4, static_cast<QWidget *>(o)->height());
            return false;
        }
    };
    card->installEventFilter(new Place(stripe));

    // A product with a brand id shows its brand badge; one without shows a box icon in the card's
    // tone.
    const json::value brandId = products::brandIdOf(product);
    if (!brandId.is_null()) {
        row->addWidget(new BrandBadge(brandId, products::brandOf(product), std::nullopt, 44, card),
                       0, Qt::AlignVCenter);
    } else {
        row->addWidget(ui::iconTile(QStringLiteral("box"), tone, 44, 22, card), 0,
                       Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout();
    texts->setSpacing(5);
    auto *title =
        new stockui::WrapLabel(titleOf(product), 14, 800, QColor::fromRgb(theme::ink), 2, card);
    title->setObjectName(QStringLiteral("alertTitle"));
    texts->addWidget(title);
    auto *line = new QHBoxLayout();
    line->setSpacing(8);
    auto *tag = stockui::tag(out ? QStringLiteral("Out of stock") : QStringLiteral("Low stock"),
                             tone, card);
    tag->setObjectName(QStringLiteral("alertTag"));
    line->addWidget(tag);
    auto *figures = ui::label(stock::alertFigures(product), theme::Text::DetailStrong,
                              QColor::fromRgb(theme::muted), card);
    figures->setObjectName(QStringLiteral("alertFigures"));
    line->addWidget(figures);
    line->addStretch(1);
    texts->addLayout(line);
    row->addLayout(texts, 1);

    auto *restock =
        new Tap(icons::icon(QStringLiteral("add"), Qt::white), QStringLiteral("Restock"), card);
    restock->setObjectName(QStringLiteral("restockButton"));
    restock->setProperty("filled", true);
    // The card is the connection's context, so the connection ends with the card. The guarded
    // screen pointer covers a click after the screen is gone.
    connect(restock, &QPushButton::clicked, card, [self] {
        if (self)
            self->_restock();
    });
    row->addWidget(restock, 0, Qt::AlignVCenter);
    return card;
}

// `value` is this product's stock value and `valueAtCost` is the total. Their ratio sets the row's
// level bar.
QWidget *StockSummaryScreen::_topRow(int rank, const json::object &product, double value,
                                     double valueAtCost)
{
    QPointer<StockSummaryScreen> self = this;
    std::function<void()> open;
    if (const json::value *id = json::first(product, {"id"})) {
        const json::value pid = *id;
        open = [self, pid] {
            if (self)
                self->_openProduct(pid);
        };
    }
    auto *row = new TapPanel(open);
    row->setObjectName(QStringLiteral("topRow"));
    row->setRestingBorder(Qt::transparent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(12);

    // Ranks 1 to 3 take gold, silver and bronze fills with white text. Any other rank gets the
    // page fill with muted text.
    static const QRgb medals[] = {theme::rankGold, theme::rankSilver, theme::rankBronze};
    // This range check keeps `medals[rank - 1]` within indices 0 to 2.
    const bool medal = rank >= 1 && rank <= 3;
    auto *circle = ui::label(QString::number(rank), theme::Text::DetailStrong,
                             medal ? QColor(Qt::white) : QColor::fromRgb(theme::muted), row);
    circle->setObjectName(QStringLiteral("rank"));
    circle->setFixedSize(28, 28);
    circle->setAlignment(Qt::AlignCenter);
    theme::mark(circle, "fill",
                theme::roleName(QColor::fromRgb(medal ? medals[rank - 1] : theme::page)));
    theme::mark(circle, "badge", QStringLiteral("rank"));
    h->addWidget(circle);

    auto *middle = new QVBoxLayout();
    middle->setSpacing(6);
    auto *name =
        new stockui::WrapLabel(titleOf(product), 14, 700, QColor::fromRgb(theme::ink), 1, row);
    name->setObjectName(QStringLiteral("topName"));
    middle->addWidget(name);
    middle->addWidget(new stockui::LevelBar(stock::valueShare(value, valueAtCost),
                                            QColor::fromRgb(theme::brand), 5, row));
    h->addLayout(middle, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(1);
    auto *money =
        ui::label(common::money(value), theme::Text::BodyStrong, QColor::fromRgb(theme::ink), row);
    money->setObjectName(QStringLiteral("topValue"));
    money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(money);
    auto *units = ui::label(stock::unitsText(product), theme::Text::CaptionStrong,
                            QColor::fromRgb(theme::muted), row);
    units->setObjectName(QStringLiteral("topUnits"));
    units->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(units);
    h->addLayout(right);
    return row;
}

// The guarded pointer is taken before the await because the screen may close while the purchase
// form is open.
QCoro::Task<void> StockSummaryScreen::_restock()
{
    QPointer<StockSummaryScreen> self = this;
    auto opened = purchases::openForm(this);
    const bool saved = co_await opened;
    // The summary reloads only when a purchase was saved and the screen is still open with its
    // loader, so a cancelled form leaves the current figures in place.
    if (saved && nav::isOpen(self) && self->m_loader)
        co_await self->m_loader->reload();
}

QCoro::Task<void> StockSummaryScreen::_openProduct(json::value id)
{
    // Pushes the product's detail screen and waits for that navigation to complete.
    auto opened = nav::push(this, products::detailScreen(std::move(id)));
    co_await opened;
}

QCoro::Task<void> StockSummaryScreen::_openTabs(int index)
{
    // Opens the stock list tabs at `index`, with `false` as the first argument.
    auto opened = nav::push(this, stock_list::productsTabs(false, index));
    co_await opened;
}
