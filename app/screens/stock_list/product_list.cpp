/*
 * Shows the products of one type (m_type) as a list the user can search, filter and sort. It has a
 * search box with a delay timer, filter chips with counts, a sort menu, and a stacked body of
 * loading, error, table, card and empty pages. reload() walks the server's pages into the model,
 * replacing the rows on page one and appending them after; the proxy applies the chip filter and
 * the sort, and both views read through it. rebuild() alone refreshes the chip counts, heading and
 * sort checks and picks the page, and it runs after every change of state. A generation counter
 * lets a later reload overtake one still running.
 */
#include "screens/stock_list/product_list.h"

#include "components/add_button.h"
#include "components/app_loader.h"
#include "components/chip_row.h"
#include "components/desk_table.h"
#include "components/error_view.h"
#include "components/icons.h"
#include "components/input_limit.h"
#include "components/search_box.h"
#include "components/spinner.h"
#include "components/surface.h"
#include "components/table_view.h"
#include "components/tap.h"
#include "components/ui.h"
#include "kit/product_walk.h"
#include "net/api.h"
#include "screens/catalog/links.h"
#include "screens/products/data/product_names.h"
#include "screens/products/links.h"
#include "screens/stock_list/filter_chip.h"
#include "screens/stock_list/stock_card.h"
#include "session/shop.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

using stock_list::StockFilter;
using stock_list::StockSort;

namespace {

// One filter chip's filter, icon name and colour.
struct ChipLook {
    StockFilter filter;
    const char *icon;
    QRgb color;
};

// The order matters: m_chips is built in this order, and rebuild and setFilter pair m_chips[i]
// with chipLooks[i].
const ChipLook chipLooks[] = {
    {StockFilter::all, "inventory", theme::brand},
    {StockFilter::inStock, "check_circle", theme::green},
    {StockFilter::low, "warning", theme::stockLow},
    {StockFilter::out, "cart_off", theme::red},
};

// Rethrows the stored exception to inspect it: an ApiException with status 401 or 403 is a refused
// sign-in, and any other exception gives false.
bool isSignInRefusal(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.status == 401 || e.status == 403;
    } catch (...) {
    }
    return false;
}

} // namespace

ProductList::ProductList(QString type, QWidget *parent)
    : QWidget(parent), m_type(std::move(type)), m_model(new stock_list::ProductListModel(this)),
      m_proxy(new stock_list::StockProxy(this))
{
    setObjectName(QStringLiteral("ProductList"));
    // The proxy gets its source before build(), so the DeskTable is created over a proxy already
    // wired to the model; rebuild() then sets the chips and page before the first show, which
    // starts the first reload.
    m_proxy->setSourceModel(m_model);
    build();
    rebuild();
}

ProductList::~ProductList()
{
    // A pending search goes with the list.
    m_timer->stop();
}

const QList<json::object> &ProductList::items() const
{
    return m_model->records();
}

stock_list::Counts ProductList::counts() const
{
    return m_model->counts();
}

// Returns the records in the order the proxy shows them, after filter and sort, each mapped back
// to its model row.
QList<json::object> ProductList::shown() const
{
    QList<json::object> out;
    const int rows = m_proxy->rowCount();
    out.reserve(rows);
    for (int r = 0; r < rows; ++r)
        out << m_model->record(m_proxy->modelRow(r));
    return out;
}

// Names the current page of the stack by comparing it with each page widget; any page not matched
// reads as "empty".
QString ProductList::shownView() const
{
    QWidget *w = m_views->currentWidget();
    if (w == m_loader)
        return QStringLiteral("loading");
    if (w == m_errorHolder)
        return QStringLiteral("error");
    if (w == m_table)
        return QStringLiteral("table");
    if (w == m_cardScroll)
        return QStringLiteral("cards");
    return QStringLiteral("empty");
}

void ProductList::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_panel = new Surface(this);
    m_panel->setObjectName(QStringLiteral("deskPanel"));
    root->addWidget(m_panel);
    auto *col = new QVBoxLayout(m_panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    // The search box: an icon, the text, and a small spinner while a reload runs over rows.
    SearchBox::Look look;
    look.border = QColor::fromRgb(theme::borderWide);
    look.margins = QMargins(12, 2, 10, 2);
    look.iconPx = 18;
    look.iconColour = QColor::fromRgb(theme::muted);
    auto *searchRow = new SearchBox(look, m_panel);
    m_search = searchRow->edit();
    m_search->setObjectName(QStringLiteral("searchBox"));
    m_search->setPlaceholderText(isMobiles() ? QStringLiteral("Search model, variant, colour")
                                             : QStringLiteral("Search accessories"));
    theme::mark(m_search, "bare", QStringLiteral("roomy"));
    m_search->setClearButtonEnabled(true);
    // The filter catches the Down key; see eventFilter.
    m_search->installEventFilter(this);
    m_spinner = new Spinner(18, QColor::fromRgb(theme::brand), searchRow);
    m_spinner->setObjectName(QStringLiteral("searchSpinner"));
    m_spinner->setRunning(false);
    searchRow->addTrailing(m_spinner);
    col->addWidget(searchRow);
    col->addWidget(new LimitNote(m_search, m_panel));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("searchTimer"));
    m_timer->setSingleShot(true);
    // Single-shot and restarted on each edit, so typing searches only once the user pauses for
    // searchDelayMs.
    m_timer->setInterval(searchDelayMs);
    connect(m_timer, &QTimer::timeout, this, [this] { searchNow(); });
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    // The clear button changes the text without an edit signal.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Acts only when the text became empty while a query is in force, so clearing an already
        // empty search starts nothing.
        if (t.isEmpty() && !m_q.isEmpty())
            m_timer->start();
    });
    // Enter searches at once, and searchNow stops the timer so the same search does not run a
    // second time.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { searchNow(); });

    // The filter chips, in a row that scrolls sideways when narrow.
    auto *chipScroll = new ChipRow(m_panel);
    for (const ChipLook &look : chipLooks) {
        auto *chip =
            new FilterChip(QString::fromLatin1(look.icon), stock_list::caption(look.filter),
                           QColor::fromRgb(look.color), chipScroll->strip());
        // textForm gives, for example, "StockFilter.inStock", and the part after the dot makes
        // "chip_inStock".
        chip->setObjectName(QStringLiteral("chip_") +
                            stock_list::textForm(look.filter).section(u'.', 1));
        // Copied into the lambda so each chip keeps its own filter.
        const StockFilter f = look.filter;
        connect(chip, &QAbstractButton::clicked, this, [this, f] { setFilter(f); });
        chipScroll->addChip(chip);
        m_chips << chip;
    }
    chipScroll->addStretch();
    m_chipScroll = chipScroll;
    chipScroll->setFixedHeight(38);
    col->addWidget(chipScroll);

    // The heading line: how many are shown, then "Catalog" and "Sort".
    auto *head = new QHBoxLayout();
    head->setContentsMargins(2, 0, 2, 0);
    head->setSpacing(8);
    m_heading = ui::label(QString(), theme::Text::BodyStrong, QColor::fromRgb(theme::ink), m_panel);
    m_heading->setObjectName(QStringLiteral("heading"));
    head->addWidget(m_heading, 1);
    // Guards the handlers that start a navigation, whose completion can outlive the list.
    QPointer<ProductList> self = this;
    if (!isMobiles() && Shop::isOwner()) {
        m_catalog =
            new Tap(icons::icon(QStringLiteral("library_add"), QColor::fromRgb(theme::brand)),
                    QStringLiteral("Catalog"), m_panel);
        m_catalog->setObjectName(QStringLiteral("catalogButton"));
        m_catalog->setProperty("ghost", true);
        connect(m_catalog, &QPushButton::clicked, this, [self] {
            if (self)
                self->_open(catalog::catalogScreen());
        });
        head->addWidget(m_catalog);
    }
    m_sortButton = new QToolButton(m_panel);
    m_sortButton->setObjectName(QStringLiteral("sortButton"));
    m_sortButton->setText(QStringLiteral("Sort"));
    m_sortButton->setIcon(icons::icon(QStringLiteral("tune"), QColor::fromRgb(theme::brand)));
    m_sortButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    theme::text(m_sortButton, theme::Text::BodyStrong);
    theme::mark(m_sortButton, "menuLink");
    auto *menu = new QMenu(m_sortButton);
    menu->setObjectName(QStringLiteral("sortMenu"));
    for (StockSort s : stock_list::allSorts) {
        QAction *a = menu->addAction(stock_list::caption(s));
        // Named, for example, "sort_stockHigh"; rebuild reads the part after the underscore to
        // decide which action to check.
        a->setObjectName(QStringLiteral("sort_") + stock_list::textForm(s).section(u'.', 1));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, s] { setSort(s); });
    }
    m_sortButton->setMenu(menu);
    head->addWidget(m_sortButton);
    col->addLayout(head);

    m_cutNote =
        ui::label(QString(), theme::Text::DetailStrong, QColor::fromRgb(theme::stockLow), m_panel);
    m_cutNote->setObjectName(QStringLiteral("cutNote"));
    m_cutNote->setWordWrap(true);
    m_cutNote->hide();
    col->addWidget(m_cutNote);

    // The body.
    m_views = new QStackedWidget(m_panel);
    m_views->setObjectName(QStringLiteral("views"));
    auto *loading = new QWidget();
    auto *lv = new QVBoxLayout(loading);
    m_loader = new AppLoader(130, loading);
    lv->addStretch(1);
    lv->addWidget(m_loader, 0, Qt::AlignCenter);
    lv->addStretch(2);
    m_views->addWidget(loading);
    m_loader->setParent(loading);
    m_errorHolder = new QWidget();
    m_errorHolder->setObjectName(QStringLiteral("errorHolder"));
    new QVBoxLayout(m_errorHolder);
    m_views->addWidget(m_errorHolder);

    m_table = new DeskTable(m_model, m_proxy, m_views);
    m_table->setObjectName(QStringLiteral("stockTable"));
    m_views->addWidget(m_table);
    connect(m_table, &DeskTable::rowOpened, this, [this](int row) {
        // row is a model row, checked against the model's count before its record is read.
        if (row >= 0 && row < m_model->rowCount())
            openProduct(m_model->record(row));
    });
    connect(m_table->view()->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // A header click maps back to a menu sort when one has that column and order.
                // Otherwise, as when clicking Sale, m_sort becomes empty and no menu entry is
                // checked.
                const QString key = column >= 0 && column < m_model->columnCount()
                                        ? m_model->columns().at(column).key
                                        : QString();
                m_sort = stock_list::sortOf(key, order);
                rebuild();
            });

    m_cardScroll = new QScrollArea();
    m_cardScroll->setObjectName(QStringLiteral("cardScroll"));
    m_cardScroll->setWidgetResizable(true);
    m_cardScroll->setFrameShape(QFrame::NoFrame);
    m_cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards = new QWidget();
    m_cards->setObjectName(QStringLiteral("cards"));
    m_cardLayout = new QVBoxLayout(m_cards);
    m_cardLayout->setContentsMargins(0, 0, 0, 80);
    m_cardLayout->setSpacing(8);
    m_cardLayout->addStretch(1);
    m_cardScroll->setWidget(m_cards);
    connect(m_cardScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // Loads the next batch of cards once the view is within 300 pixels of the bottom.
        if (v >= m_cardScroll->verticalScrollBar()->maximum() - 300)
            moreCards();
    });
    m_views->addWidget(m_cardScroll);

    m_empty = new QWidget();
    m_empty->setObjectName(QStringLiteral("emptyView"));
    new QVBoxLayout(m_empty);
    m_views->addWidget(m_empty);
    col->addWidget(m_views, 1);

    // Whatever changes the rows shown makes the cards stale.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { m_cardsStale = true; });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] { m_cardsStale = true; });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] { m_cardsStale = true; });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] { m_cardsStale = true; });

    if (Shop::isOwner()) {
        // On the desktop it ends the heading line, after "Sort".
        m_fab = new AddButton(
            QStringLiteral("add"),
            isMobiles() ? QStringLiteral("Add Mobile") : QStringLiteral("Add Accessory"), this,
            [head](QWidget *b) { head->addWidget(b); }, 16);
        m_fab->setObjectName(QStringLiteral("addButton"));
        const QString type = m_type;
        connect(m_fab, &QPushButton::clicked, this, [self, type] {
            if (self)
                self->_open(products::newProductScreen(type));
        });
    }

    // Sorted by name to begin with.
    m_table->sortBy(QStringLiteral("product"), Qt::AscendingOrder);
    setFocusProxy(m_search);
}

void ProductList::setFilter(StockFilter filter)
{
    // Setting m_cardsBuilt to zero makes rebuildCards start again from one batch, with the cards
    // scrolled to the top. The loop then brings the chosen chip into view, stopping at whichever
    // of m_chips and chipLooks is shorter.
    m_filter = filter;
    m_proxy->setStockFilter(filter);
    m_cardsBuilt = 0;
    m_cardScroll->verticalScrollBar()->setValue(0);
    rebuild();
    for (qsizetype i = 0; i < m_chips.size() && i < qsizetype(std::size(chipLooks)); ++i)
        if (chipLooks[i].filter == filter)
            m_chipScroll->showChip(m_chips.at(i));
}

void ProductList::setSort(StockSort sort)
{
    // Like setFilter, this restarts the cards from the first batch at the top.
    const stock_list::SortColumn c = stock_list::sortColumn(sort);
    m_table->sortBy(c.key, c.order);
    m_sort = sort;
    m_cardsBuilt = 0;
    m_cardScroll->verticalScrollBar()->setValue(0);
    rebuild();
}

void ProductList::rebuild()
{
    // The counts cover every row in the model, not only those the filter shows, so each chip shows
    // its own total.
    const stock_list::Counts c = m_model->counts();
    for (int i = 0; i < m_chips.size(); ++i) {
        m_chips.at(i)->setCount(c.of(chipLooks[i].filter));
        m_chips.at(i)->setChosen(chipLooks[i].filter == m_filter);
    }
    const int shownRows = m_proxy->rowCount();
    const bool hasItems = m_model->rowCount() > 0;
    m_heading->setText(stock_list::headingText(shownRows, isMobiles()));
    // The spinner runs only while a reload runs over rows already shown; with no rows, the loader
    // page shows instead.
    m_spinner->setRunning(m_loading && hasItems);
    m_cutNote->setVisible(m_cut);
    m_cutNote->setText(QStringLiteral("Showing the first %1 pages of products only. Search to "
                                      "find the others.")
                           .arg(products::maxProductPages));
    for (QAction *a : m_sortButton->menu()->actions()) {
        const QString name = a->objectName().section(u'_', 1);
        // Checks only the action whose name matches m_sort; with no m_sort, none is checked.
        a->setChecked(m_sort && stock_list::textForm(*m_sort).section(u'.', 1) == name);
    }

    QWidget *view = nullptr;
    // Pages in order of priority: loading with no rows, an error with no rows, rows shown (table
    // when wide, cards when narrow), and otherwise the empty page. Rows already on screen win over
    // a running load or a failure.
    if (m_loading && !hasItems) {
        view = m_loader->parentWidget();
    } else if (m_error && !hasItems) {
        auto *layout = m_errorHolder->layout();
        // The old error view is deleted, and a fresh ErrorView for the current error is built each
        // time rebuild lands here.
        while (QLayoutItem *item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        QPointer<ProductList> self = this;
        auto *error = new ErrorView(m_error, [self] {
            if (self)
                self->reload();
        });
        layout->addWidget(error);
        view = m_errorHolder;
    } else if (shownRows > 0) {
        if (m_wide) {
            view = m_table;
        } else {
            view = m_cardScroll;
            // Cards are rebuilt only when the card page is chosen and the proxy's rows have
            // changed since the last build.
            if (m_cardsStale)
                rebuildCards();
        }
    } else {
        auto *layout = m_empty->layout();
        while (QLayoutItem *item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout->addWidget(emptyView());
        view = m_empty;
    }
    m_views->setCurrentWidget(view);
}

QWidget *ProductList::emptyView()
{
    // When rows exist but none pass the filter, the filter wording shows; with no rows at all, the
    // first-use wording shows.
    const bool filtered = m_model->rowCount() > 0;
    auto *w = new QWidget();
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(24, 40, 24, 40);
    v->setSpacing(8);
    v->addStretch(1);
    auto *badge = new QLabel(w);
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    theme::mark(badge, "circle", QStringLiteral("brand"));
    badge->setPixmap(
        icons::pixmap(isMobiles() ? QStringLiteral("smartphone") : QStringLiteral("headphones"), 34,
                      QColor::fromRgb(theme::brand), 2.0));
    v->addWidget(badge, 0, Qt::AlignHCenter);
    auto *title = ui::label(
        filtered ? QStringLiteral("Nothing matches this filter")
                 : QStringLiteral("No ") +
                       (isMobiles() ? QStringLiteral("mobiles") : QStringLiteral("accessories")) +
                       QStringLiteral(" yet"),
        theme::Text::Section, QColor::fromRgb(theme::ink), w);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    auto *line = ui::label(filtered ? QStringLiteral("Try another filter")
                                    : QStringLiteral("Add a product, then enter a purchase to "
                                                     "bring stock in"),
                           theme::Text::Body, QColor::fromRgb(theme::muted), w);
    line->setObjectName(QStringLiteral("emptyLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    v->addWidget(line);
    v->addStretch(2);
    return w;
}

void ProductList::rebuildCards()
{
    m_cardsStale = false;
    // As many cards as were there, so that rows arriving keep the place the user scrolled to.
    const int keep = std::max(cardBatch, m_cardsBuilt);
    const int scrolled = m_cardScroll->verticalScrollBar()->value();
    // Keeps the last item, the stretch added in build(), so the cards stay packed at the top.
    while (m_cardLayout->count() > 1) {
        QLayoutItem *item = m_cardLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    m_cardsBuilt = 0;
    // rowCount is read again on each pass, and each moreCards call adds at most one batch.
    while (m_cardsBuilt < std::min(keep, m_proxy->rowCount()))
        moreCards();
    // Restores the scroll position once the cards are back.
    m_cardScroll->verticalScrollBar()->setValue(scrolled);
}

void ProductList::moreCards()
{
    // Cards are built a batch at a time as the list scrolls, never one per product at once.
    const int total = m_proxy->rowCount();
    // Builds from m_cardsBuilt up to one batch further, capped at the shown total; once every
    // shown row has a card, it adds nothing.
    const int until = std::min(total, m_cardsBuilt + cardBatch);
    QPointer<ProductList> self = this;
    for (int r = m_cardsBuilt; r < until; ++r) {
        const json::object &p = m_model->record(m_proxy->modelRow(r));
        // The record is captured by value and the list through a guarded pointer, so a card opens
        // its own product and does nothing once the list is gone.
        auto *card = new StockCard(p, [self, p] {
            if (self)
                self->openProduct(p);
        });
        // Inserted before the trailing stretch.
        m_cardLayout->insertWidget(m_cardLayout->count() - 1, card);
    }
    m_cardsBuilt = until;
}

void ProductList::applyLook()
{
    const bool wide = common::isWide(this);
    // m_looked forces the first call through; after that the look changes only when the wide or
    // narrow class flips, not on every resize.
    if (m_looked && wide == m_wide)
        return;
    m_looked = true;
    m_wide = wide;
    if (wide) {
        m_panel->setLook(theme::Surface::Panel);
        m_panel->layout()->setContentsMargins(14, 14, 14, 0);
    } else {
        m_panel->setFill(Qt::transparent)->setBorder(Qt::transparent)->setRadius(0);
        m_panel->layout()->setContentsMargins(0, 0, 0, 0);
    }
    // Switches between the table and the cards for the new width class.
    rebuild();
}

void ProductList::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    applyLook();
    // The first show, not construction, starts the first load.
    if (!m_started) {
        m_started = true;
        reload();
    }
}

void ProductList::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    applyLook();
}

void ProductList::keyPressEvent(QKeyEvent *e)
{
    // F5 without modifiers reloads, and every other key goes on to QWidget.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        reload();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool ProductList::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the search box goes to the rows.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        // With the table showing, focus moves to it, the first shown row becomes current if none
        // is, and the event is consumed.
        if (m_views->currentWidget() == m_table) {
            m_table->setFocus();
            if (m_table->currentRow() < 0 && m_table->shownRows() > 0)
                m_table->setCurrentRow(m_table->modelRow(0));
            return true;
        }
        // With the cards showing, focus goes to the first card; a count above 1 means at least one
        // card sits before the stretch.
        if (m_views->currentWidget() == m_cardScroll && m_cardLayout->count() > 1) {
            m_cardLayout->itemAt(0)->widget()->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProductList::searchNow()
{
    m_timer->stop();
    // The trimmed text becomes the query that the next reload sends.
    m_q = m_search->text().trimmed();
    reload();
}

void ProductList::openProduct(const json::object &product)
{
    const json::value *id = json::first(product, {"id"});
    // A product with no id field opens nothing.
    if (!id)
        return;
    _open(products::detailScreen(*id));
}

QCoro::Task<void> ProductList::_open(QWidget *screen)
{
    QPointer<ProductList> self = this;
    auto opened = nav::push(this, screen);
    co_await opened;
    // Once the pushed screen's task completes, the list may be gone or hidden, so it reloads only
    // while nav::isOpen holds for the guarded pointer.
    if (nav::isOpen(self))
        co_await self->reload();
}

QCoro::Task<void> ProductList::reload()
{
    // Each reload takes a new generation. current() is true only while the list is open and no
    // later reload has started, so an older reload stops touching the model once it has been
    // overtaken.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error = nullptr;
    // Rebuilds at once so the loader or spinner shows before the first page arrives.
    rebuild();

    QPointer<ProductList> self = this;
    const auto current = [self, generation] {
        return nav::isOpen(self) && self->m_generation == generation;
    };
    // What the last good reload gave, for a reload that fails after its first page is shown.
    QList<json::object> kept;
    // Set once page one has swapped the rows in; only then is there a previous list to put back.
    bool replaced = false;
    int lastNamed = 1;
    json::object query{{"type", json::js(m_type)}, {"q", json::js(m_q)}};
    // Runs once per page: page one keeps a copy of the previous rows and replaces them, later
    // pages append, and each page rebuilds so rows appear as they arrive. When the reload is no
    // longer current, it returns false and touches nothing.
    const std::function<bool(products::WalkPage)> take = [&](products::WalkPage page) {
        if (!current())
            return false;
        lastNamed = page.lastPage;
        if (page.page == 1) {
            kept = self->m_model->records();
            self->m_model->setRecords(std::move(page.rows));
            replaced = true;
        } else {
            self->m_model->append(std::move(page.rows));
        }
        self->rebuild();
        return true;
    };
    try {
        auto walking = products::walk(query, true, take);
        co_await walking;
    } catch (...) {
        // A stale reload's failure is dropped. A current one stores the error and, if page one had
        // already replaced the rows, puts back the previous list so no partial result remains.
        if (!current())
            co_return;
        self->m_error = std::current_exception();
        if (replaced)
            self->m_model->setRecords(std::move(kept));
    }
    if (!current())
        co_return;
    self->m_loading = false;
    if (self->m_error) {
        // With rows on screen the failure would otherwise pass unseen. A refused sign-in is
        // the program's to report.
        if (self->m_model->rowCount() > 0 && !isSignInRefusal(self->m_error))
            common::toast(self, QStringLiteral("Could not refresh the list: ") +
                                    ErrorView::messageOf(self->m_error));
    } else {
        // Only a walk that succeeds updates the cut state; for example, a last page of 8 over a
        // limit of 5 shows the note, while a failure leaves the earlier value.
        self->m_cut = lastNamed > products::maxProductPages;
    }
    // The final rebuild stops the spinner or loader and shows the error, the rows or the empty
    // page.
    self->rebuild();
}
