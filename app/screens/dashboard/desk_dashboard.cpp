/*
 * Builds the desktop dashboard page: a header, four KPI tiles and a set of panels. Each panel
 * lives inside a fixed holder widget, so it can be replaced without anything else moving. The
 * constructor builds everything with placeholder values. The first show starts _load, which reads
 * GET /dashboard and then starts the chart and product loads, plus the top-seller and expense
 * loads for an owner. Each load is a coroutine that ends by calling an update method, which
 * rebuilds its panel through setPanel. Every load bumps its own run counter and throws away its
 * result if a later run has started or the page has closed. arrange lays out the header, tiles and
 * holders again whenever the body's width crosses one of the thresholds.
 */
#include "screens/dashboard/desk_dashboard.h"

#include "base/format.h"
#include "components/app_loader.h"
#include "components/desk_panel.h"
#include "components/elided_label.h"
#include "components/fit_label.h"
#include "components/icons.h"
#include "components/ui.h"
#include "kit/unread_count.h"
#include "net/api.h"
#include "screens/dashboard/charts.h"
#include "screens/dashboard/desk_panels.h"
#include "screens/expenses/data/expense_data.h"
#include "screens/products/data/product_names.h"

#include "screens/sales/data/sale_columns.h"
#include "screens/sales/links.h"
#include "session/shop.h"
#include "ui/desktop.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The panel titles are also the keys of m_holders and m_panels and part of object names, so each
// title must stay distinct.
const QString kSales = QStringLiteral("Sales Overview");
const QString kRecent = QStringLiteral("Recent Bills");
const QString kLow = QStringLiteral("Low Stock Alerts");
const QString kTop = QStringLiteral("Top Selling Products");
const QString kExpense = QStringLiteral("Expense Summary");

// "from" the first of the month "to" today.
json::object monthQuery(const QDate &today)
{
    json::object q;
    // The same month-to-date window goes to both owner reports, the sales report and the expenses.
    q["from"] = json::js(common::ymd(QDate(today.year(), today.month(), 1)));
    q["to"] = json::js(common::ymd(today));
    return q;
}

// The colours of the expense categories, in the order they come.
const QList<QRgb> &expensePalette()
{
    // There are seven colours to match the seven-slice cap in expenseSlices, so at(i) stays in
    // range.
    static const QList<QRgb> palette = {theme::blueAction, theme::green, theme::orangeAccent,
                                        theme::purple,     theme::pink,  theme::cyan,
                                        theme::red};
    return palette;
}

// A holder that keeps a panel's place in its row while the panel is rebuilt.
QWidget *holder(const QString &title, QWidget *parent)
{
    auto *h = new QWidget(parent);
    // The holder for "Sales Overview" is named "panel_SalesOverview", and setPanel names the panel
    // inside it "panelSalesOverview"; the underscore keeps the two names apart.
    h->setObjectName(QStringLiteral("panel_") + QString(title).remove(u' '));
    auto *l = new QVBoxLayout(h);
    // With no margins, a holder adds nothing around the panel it carries.
    l->setContentsMargins(0, 0, 0, 0);
    return h;
}

} // namespace

DeskDashboard::DeskDashboard(OpenLabel onOpenLabel, Push onPush, QWidget *parent)
    : QWidget(parent), m_onOpenLabel(std::move(onOpenLabel)), m_onPush(std::move(onPush))
{
    setObjectName(QStringLiteral("DeskDashboard"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    // Strong focus lets the page receive the F5 key that keyPressEvent handles.
    setFocusPolicy(Qt::StrongFocus);
    // The owner flag is read once and decides which holders exist for the page's whole life. _load
    // checks Shop::isOwner again before its owner reads.
    m_owner = Shop::isOwner();
    build();
}

Kpi *DeskDashboard::kpi(const QString &label) const
{
    // Tiles are found by the label they were given in build. updateKpis relies on its labels
    // matching those exactly.
    for (Kpi *k : m_kpis)
        if (k->label() == label)
            return k;
    return nullptr;
}

QWidget *DeskDashboard::panel(const QString &title) const
{
    // Null until setPanel has put a panel under that title.
    return m_panels.value(title);
}

void DeskDashboard::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("dashboardBody"));
    m_body = body;
    // The panels rearrange with the width the dashboard is given rather than scroll sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resize events on the body reach eventFilter, which calls arrange, so the layout follows the
    // width of the scroll area's viewport.
    body->installEventFilter(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(14);
    scroll->setWidget(body);
    outer->addWidget(scroll);

    // Header: title and date, the financial year and the refresh button.
    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    auto *title =
        ui::label(QStringLiteral("Dashboard"), theme::Text::Figure, QColor(theme::inkStrong), body);
    title->setObjectName(QStringLiteral("dashboardTitle"));
    head->addWidget(title);
    // The date sits beside the title, or under it where the row has no room for it.
    m_dateLine = new QWidget(body);
    auto *dateRow = new QHBoxLayout(m_dateLine);
    dateRow->setContentsMargins(6, 0, 0, 0);
    dateRow->setSpacing(10);
    dateRow->addWidget(
        ui::iconLabel(QStringLiteral("calendar"), 16, QColor(theme::slateMuted), m_dateLine));
    // The date is written in English whatever the system locale, and it is fixed when the page is
    // built.
    auto *date = ui::label(QLocale(QLocale::English)
                               .toString(QDate::currentDate(), QStringLiteral("dddd, d MMMM yyyy")),
                           theme::Text::DetailStrong, QColor(theme::slateMuted), m_dateLine);
    date->setObjectName(QStringLiteral("dashboardDate"));
    dateRow->addWidget(date);
    // The date line sits at index 1, right after the title. That is the place arrange puts it back
    // when it leaves the stacked layout.
    head->addWidget(m_dateLine);
    m_head = head;
    head->addStretch(1);
    // Like the date, the financial year is worked out once, at build time.
    auto *fy = new QLabel(dash::financialYear(QDate::currentDate()), body);
    fy->setObjectName(QStringLiteral("financialYear"));
    theme::text(fy, theme::Text::CaptionStrong, QColor(theme::inkStrong));
    theme::mark(fy, "boxed");
    head->addWidget(fy);
    auto *refresh = new QToolButton(body);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setToolTip(QStringLiteral("Refresh (F5)"));
    refresh->setIcon(icons::icon(QStringLiteral("refresh"), QColor(theme::inkStrong)));
    refresh->setIconSize(QSize(18, 18));
    refresh->setFixedSize(34, 34);
    refresh->setCursor(Qt::PointingHandCursor);
    theme::mark(refresh, "boxed");
    // The QPointer lets the lambdas check that the page still exists before calling into it.
    QPointer<DeskDashboard> self = this;
    connect(refresh, &QToolButton::clicked, this, [self] {
        if (self)
            self->_load();
    });
    head->addWidget(refresh);
    column->addLayout(head);
    m_dateUnder = new QVBoxLayout();
    m_dateUnder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_dateUnder);

    // The KPI row (two rows of two where the tiles would be too narrow for their figures).
    m_kpiGrid = new QGridLayout();
    m_kpiGrid->setSpacing(14);
    // Every tile starts at "…". The order here is the order in which arrange places them, row by
    // row.
    m_kpis = {
        new Kpi(QStringLiteral("Today's Sales"), QStringLiteral("…"), QStringLiteral("rupee"),
                theme::green, std::nullopt, false, body),
        new Kpi(QStringLiteral("Today's Bills"), QStringLiteral("…"), QStringLiteral("receipt"),
                theme::blueAction, std::nullopt, false, body),
        new Kpi(QStringLiteral("This Month Sales"), QStringLiteral("…"), QStringLiteral("trend_up"),
                theme::purple, std::nullopt, false, body),
        new Kpi(QStringLiteral("Total Stock (Qty)"), QStringLiteral("…"),
                QStringLiteral("inventory"), theme::orangeAccent, std::nullopt, true, body),
    };
    column->addLayout(m_kpiGrid);

    // The panels, in rows that arrange() makes for the width.
    m_panelRows = new QVBoxLayout();
    m_panelRows->setSpacing(14);
    column->addLayout(m_panelRows);

    // Sales chart and recent bills.
    m_rangeDrop = new QComboBox(body);
    m_rangeDrop->setObjectName(QStringLiteral("rangeDrop"));
    m_rangeDrop->addItem(QStringLiteral("This Week"), QStringLiteral("week"));
    m_rangeDrop->addItem(QStringLiteral("This Month"), QStringLiteral("month"));
    m_rangeDrop->addItem(QStringLiteral("Last 30 Days"), QStringLiteral("30"));
    // The drop starts on This Month. Each item's data holds the range key that setRange stores and
    // periodStart reads.
    m_rangeDrop->setCurrentIndex(1);
    theme::text(m_rangeDrop, theme::Text::CaptionStrong);
    theme::mark(m_rangeDrop, "drop", QStringLiteral("compact"));
    m_rangeDrop->setMinimumWidth(110);
    // activated fires only when the user picks an item, not on setCurrentIndex, so setRange
    // setting the index does not come back here.
    connect(m_rangeDrop, &QComboBox::activated, this, [self](int index) {
        if (self)
            self->setRange(self->m_rangeDrop->itemData(index).toString());
    });
    m_chartStack = new QStackedWidget();
    // 200 pixels at least, and the whole panel where the row beside it makes it taller: the
    // chart never leaves a blank band under it.
    m_chartStack->setMinimumHeight(200);
    m_chartStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The loader stays in front while the series is empty, and updateChart switches to the chart
    // once _loadChart fills it.
    m_chartLoader = new AppLoader(80);
    m_chart = new AreaChart();
    m_chartStack->addWidget(m_chartLoader);
    m_chartStack->addWidget(m_chart);
    auto *chartBody = new QWidget();
    auto *chartColumn = new QVBoxLayout(chartBody);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    chartColumn->addWidget(m_chartStack, 1);
    auto *salesHolder = holder(kSales, body);
    m_holders.insert(kSales, salesHolder);
    // The sales panel is set only once. Later loads change only the chart inside it, while the
    // other panels are rebuilt whole by their update methods.
    setPanel(kSales, new DeskPanel(kSales, QStringLiteral("bar_chart"), QColor(theme::blueAction),
                                   chartBody, {}, m_rangeDrop));
    auto *recentHolder = holder(kRecent, body);
    // This holder stays empty until updateRecent puts a panel in it.
    m_holders.insert(kRecent, recentHolder);

    // Stock alerts, top sellers and, for the owner, the month's expenses.
    auto *lowHolder = holder(kLow, body);
    m_holders.insert(kLow, lowHolder);
    // Top sellers come from an owner-only report: staff get neither the request nor the panel.
    if (m_owner) {
        auto *topHolder = holder(kTop, body);
        m_holders.insert(kTop, topHolder);
        auto *expenseHolder = holder(kExpense, body);
        m_holders.insert(kExpense, expenseHolder);
    }
    column->addStretch(1);
    // arrange runs before the updates, so the holders already sit in rows. The updates then fill
    // them with placeholder panels, and real data waits for the first show.
    arrange();

    updateKpis();
    updateChart();
    updateRecent();
    updateLowStock();
    updateTop();
    updateExpenses();
}

DeskDashboard::Arrangement DeskDashboard::arrangementFor(int width)
{
    // Pairs can be reached only when wideFrom is greater than pairsFrom.
    if (width >= wideFrom)
        return Arrangement::AsDrawn;
    if (width >= pairsFrom)
        return Arrangement::Pairs;
    return Arrangement::Stacked;
}

void DeskDashboard::arrange()
{
    // Before the body has been laid out its width is 0, so common::frameWidth(this) decides the
    // first arrangement.
    const int width = m_body->width() > 0 ? m_body->width() : common::frameWidth(this);
    const Arrangement a = arrangementFor(width);
    // When the arrangement has not changed, the method returns here, so resizes inside one band
    // leave the rows alone.
    if (a == m_arrangement)
        return;
    m_arrangement = a;

    if (a == Arrangement::Stacked) {
        // Stacked moves the date under the header row, and the other arrangements put it back at
        // index 1 in the header.
        m_head->removeWidget(m_dateLine);
        m_dateUnder->addWidget(m_dateLine);
    } else {
        m_dateUnder->removeWidget(m_dateLine);
        m_head->insertWidget(1, m_dateLine);
    }

    // Four figures across, or two rows of two.
    for (Kpi *k : m_kpis)
        m_kpiGrid->removeWidget(k);
    const int across = a == Arrangement::Stacked ? 2 : 4;
    for (int i = 0; i < m_kpis.size(); ++i)
        m_kpiGrid->addWidget(m_kpis[i], i / across, i % across);
    for (int c = 0; c < 4; ++c)
        m_kpiGrid->setColumnStretch(c, c < across ? 1 : 0);

    // As drawn: the chart beside the latest bills, then the stock alerts, top sellers and
    // expenses side by side. Narrower, the chart takes a row of its own and the other panels go
    // two by two; narrower still, one under the other.
    while (QLayoutItem *item = m_panelRows->takeAt(0)) {
        // Only the layout items are deleted here. The holder widgets stay children of body and are
        // added again below, so the panels inside them survive the change.
        if (QLayout *row = item->layout())
            while (QLayoutItem *inner = row->takeAt(0))
                delete inner;
        delete item;
    }
    // A row none of whose titles has a holder, such as top sellers and expenses for staff, is
    // thrown away rather than added empty.
    auto addRow = [this](const QList<std::pair<QString, int>> &panels) {
        auto *row = new QHBoxLayout();
        row->setSpacing(14);
        for (const auto &[title, share] : panels)
            if (QWidget *h = m_holders.value(title))
                row->addWidget(h, share);
        if (row->count() == 0) {
            delete row;
            return;
        }
        m_panelRows->addLayout(row);
    };
    QList<QString> rest{kLow};
    if (m_owner)
        rest << kTop << kExpense;
    switch (a) {
    case Arrangement::AsDrawn:
        // As drawn, the chart and the recent bills split the width 13 : 7, and the lower row
        // splits it 6 : 6 : 5. Staff get only the stock alerts there, across the full width.
        addRow({{kSales, 13}, {kRecent, 7}});
        if (m_owner)
            addRow({{kLow, 6}, {kTop, 6}, {kExpense, 5}});
        else
            addRow({{kLow, 1}});
        break;
    case Arrangement::Pairs: {
        addRow({{kSales, 1}});
        QList<QString> order{kRecent};
        order += rest;
        // For an owner, order is recent, low, top, expense, which gives rows of recent with low
        // and top with expense. For staff it gives one row of recent with low.
        for (qsizetype i = 0; i < order.size(); i += 2) {
            QList<std::pair<QString, int>> pair{{order[i], 1}};
            if (i + 1 < order.size())
                pair.push_back({order[i + 1], 1});
            addRow(pair);
        }
        break;
    }
    case Arrangement::Stacked:
        addRow({{kSales, 1}});
        addRow({{kRecent, 1}});
        for (const QString &title : rest)
            addRow({{title, 1}});
        break;
    // arrangementFor never returns Unset; the case is here only to complete the switch.
    case Arrangement::Unset:
        break;
    }
}

bool DeskDashboard::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes of the body drive arrange, not resizes of this widget, so the width that counts is
    // the one inside the scroll area.
    if (watched == m_body && event->type() == QEvent::Resize)
        arrange();
    return QWidget::eventFilter(watched, event);
}

void DeskDashboard::setPanel(const QString &title, QWidget *panel)
{
    // A title with no holder, such as top sellers for staff, has its new panel deleted at once.
    QWidget *h = m_holders.value(title);
    if (!h) {
        delete panel;
        return;
    }
    if (QWidget *old = m_panels.value(title); old && old != panel)
        old->deleteLater();
    panel->setObjectName(QStringLiteral("panel") + QString(title).remove(u' '));
    // For a moment both panels are in the holder's layout, until the event loop deletes the old
    // one.
    h->layout()->addWidget(panel);
    m_panels.insert(title, panel);
}

void DeskDashboard::showEvent(QShowEvent *)
{
    // Only the first show loads. Later shows keep their figures until F5 or the refresh button.
    if (m_started)
        return;
    m_started = true;
    _load();
}

void DeskDashboard::keyPressEvent(QKeyEvent *e)
{
    // Only a plain F5 refreshes; with any modifier the key goes on to QWidget.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        _load();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- Loads ----

QCoro::Task<json::array> DeskDashboard::_allPages(QString path, json::object query, int max)
{
    // path and query are taken by value, so they live in the coroutine frame across the awaits.
    json::array rows;
    for (int page = 1;; ++page) {
        json::object q = query;
        q["page"] = page;
        // A failing request throws out of the loop, so the caller gets none of the rows already
        // read.
        const json::value reply = co_await Api::get(path, q);
        const dash::Page p = dash::deskPage(reply);
        for (const json::value &row : p.rows)
            rows.push_back(row);
        // Paging stops after the last page the reply names or after max pages. max 20 with
        // last_page 50 fetches pages 1 to 20, and a last of 0 stops after page 1.
        if (page + 1 > p.last || page + 1 > max)
            break;
    }
    co_return rows;
}

QCoro::Task<void> DeskDashboard::_load()
{
    QPointer<DeskDashboard> self = this;
    // Each call takes a new run number. A later call, such as a second F5, makes the earlier one
    // stop at its next check.
    const quint64 run = ++m_dashRun;
    // While m_loading is set, the three figure tiles show "…".
    m_loading = true;
    updateKpis();
    try {
        const json::value reply = co_await Api::get(QStringLiteral("/dashboard"));
        // After the await, the page may have closed or been reloaded, so both are checked before
        // any member is touched.
        if (!nav::isOpen(self) || run != self->m_dashRun)
            co_return;
        m_data = dash::payload(reply);
        // nullopt keeps the bills already shown. An empty list clears them.
        if (std::optional<json::array> bills = dash::recentBills(m_data))
            m_recentBills = *bills;
        updateRecent();
    } catch (...) {
        // No message: every panel keeps what it showed.
    }
    // This point is also reached after a failed request, so the tiles leave the loading state with
    // the figures they held and the other loads still start.
    if (!nav::isOpen(self) || run != self->m_dashRun)
        co_return;
    m_loading = false;
    updateKpis();
    notifications::refreshUnread();
    // These loads start without being awaited, so they run side by side, each guarded by its own
    // run counter.
    _loadChart();
    _loadProducts();
    // The top sellers and the expenses are owner-only reads: staff never ask for them.
    if (Shop::isOwner()) {
        _loadTop();
        _loadExpenses();
    }
}

QCoro::Task<void> DeskDashboard::_loadChart()
{
    QPointer<DeskDashboard> self = this;
    const quint64 run = ++m_chartRun;
    const QDate today = QDate::currentDate();
    const QDate start = dash::periodStart(m_range, today);
    // The fetch reaches back to the first of last month even for the week range, because
    // lastMonthToDate and yesterdaySales read from these same sums.
    const QDate from = std::min(start, dash::lastMonthStart(today));
    dash::DaySums sums;
    try {
        const QString path = QStringLiteral("/sales");
        json::object query;
        query["from"] = json::js(common::ymd(from));
        query["to"] = json::js(common::ymd(today));
        // At most 20 pages of sales are read, so sales beyond them are left out of every figure
        // here.
        const json::array rows = co_await _allPages(path, query, 20);
        dash::addSales(sums, rows);
    } catch (...) {
        // The chart then shows every day at 0.
    }
    if (!nav::isOpen(self) || run != self->m_chartRun)
        co_return;
    // The series covers only the chosen range, even though the sums span more days.
    m_series = dash::series(sums, start, today);
    m_lastMonthToDate = dash::lastMonthToDate(sums, today);
    m_yesterday = dash::yesterdaySales(sums, today);
    updateChart();
    // The tiles are refreshed too, since their change lines compare against yesterday and last
    // month.
    updateKpis();
}

QCoro::Task<void> DeskDashboard::_loadProducts()
{
    QPointer<DeskDashboard> self = this;
    const quint64 run = ++m_productsRun;
    // On failure m_products stays as it was, so the stock tile and the alerts keep their content.
    try {
        const QString path = QStringLiteral("/products");
        const json::object query;
        // At most 8 pages of products are read, with no filter in the query.
        const json::array rows = co_await _allPages(path, query, 8);
        if (!nav::isOpen(self) || run != self->m_productsRun)
            co_return;
        // Inactive products are dropped before both the stock totals and the alerts are worked
        // out.
        m_products = dash::activeProducts(rows);
        updateKpis();
        updateLowStock();
    } catch (...) {
    }
}

QCoro::Task<void> DeskDashboard::_loadTop()
{
    QPointer<DeskDashboard> self = this;
    const quint64 run = ++m_topRun;
    const QDate today = QDate::currentDate();
    try {
        const QString path = QStringLiteral("/reports/sales");
        const json::object query = monthQuery(today);
        const json::value reply = co_await Api::get(path, query);
        if (!nav::isOpen(self) || run != self->m_topRun)
            co_return;
        // A reply with no top-product list leaves the table as it was.
        if (std::optional<json::array> top = dash::topProducts(reply)) {
            m_topProducts = *top;
            updateTop();
        }
    } catch (...) {
    }
}

QCoro::Task<void> DeskDashboard::_loadExpenses()
{
    QPointer<DeskDashboard> self = this;
    const quint64 run = ++m_expensesRun;
    const QDate today = QDate::currentDate();
    try {
        const QString path = QStringLiteral("/expenses");
        const json::object query = monthQuery(today);
        const json::value reply = co_await Api::get(path, query);
        if (!nav::isOpen(self) || run != self->m_expensesRun)
            co_return;
        // Only a map reply replaces the stored expenses; any other reply keeps the panel as it is.
        if (const json::object *o = reply.if_object()) {
            m_expenses = *o;
            updateExpenses();
        }
    } catch (...) {
    }
}

void DeskDashboard::setRange(const QString &range)
{
    // m_range is set before _loadChart reads it. The new chart run makes any chart load still in
    // flight out of date.
    m_range = range;
    const int index = m_rangeDrop->findData(range);
    if (index >= 0)
        m_rangeDrop->setCurrentIndex(index);
    _loadChart();
}

// ---- View ----

void DeskDashboard::updateKpis()
{
    const QString dots = QStringLiteral("…");
    // Each figure reads the first key that is present and counts as 0 when neither key is.
    const double today = dash::v(m_data, {"today_sales", "sales_today"});
    const double month = dash::v(m_data, {"month_sales", "sales_month"});
    Kpi *sales = kpi(QStringLiteral("Today's Sales"));
    sales->setValue(m_loading ? dots : common::money(today));
    // The change line is worked out even while loading. A yesterday of 0 gives no change line.
    sales->setChange(dash::changeText(today, m_yesterday, QStringLiteral("yday")));
    kpi(QStringLiteral("Today's Bills"))
        ->setValue(m_loading ? dots
                             : QString::number(static_cast<long long>(
                                   std::trunc(dash::v(m_data, {"today_bills", "bills_today"})))));
    Kpi *monthTile = kpi(QStringLiteral("This Month Sales"));
    monthTile->setValue(m_loading ? dots : common::money(month));
    monthTile->setChange(dash::changeText(month, m_lastMonthToDate, QStringLiteral("last mth")));
    Kpi *stock = kpi(QStringLiteral("Total Stock (Qty)"));
    // The stock tile depends on the products and not on m_loading. It stays at "…" until a product
    // load brings back at least one active product.
    if (m_products.empty()) {
        stock->setValue(dots);
        stock->setChange(std::nullopt);
    } else {
        const dash::StockTotals t = dash::stockTotals(m_products);
        stock->setValue(QString::number(static_cast<long long>(std::trunc(t.qty))));
        stock->setChange(QStringLiteral("Value ") + dash::rupeesNoPaise(t.value));
    }
}

void DeskDashboard::updateChart()
{
    m_chart->setSeries(m_series);
    // A failed chart load still gives a series of zeros, so the loader shows only until the first
    // chart load finishes.
    m_chartStack->setCurrentWidget(m_series.isEmpty() ? static_cast<QWidget *>(m_chartLoader)
                                                      : m_chart);
}

QWidget *DeskDashboard::recentRow(const json::object &bill)
{
    QPointer<DeskDashboard> self = this;
    // The id is copied into the lambda, so a click opens that bill even after m_recentBills is
    // replaced. A bill with no id passes a null value.
    const json::value id = json::at(bill, "id") ? *json::at(bill, "id") : json::value();
    return new RecentRow(bill, [self, id] {
        if (self && self->m_onPush)
            self->m_onPush(sales::invoiceScreen(id, false));
    });
}

void DeskDashboard::updateRecent()
{
    QPointer<DeskDashboard> self = this;
    auto *body = new QWidget();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (m_recentBills.empty()) {
        auto *empty = ui::label(QStringLiteral("No bills yet"), theme::Text::Detail,
                                QColor(theme::slateMuted));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(120);
        column->addWidget(empty);
    } else {
        int n = 0;
        for (const json::value &b : m_recentBills) {
            // n runs from 0, so at most five bills are shown.
            if (n++ >= 5)
                break;
            // recentBills keeps only map entries, so each element can be taken as an object.
            column->addWidget(recentRow(b.as_object()));
        }
    }
    column->addStretch(1);
    // A new panel replaces the previous one every time, and setPanel schedules the old one for
    // deletion.
    setPanel(kRecent, new DeskPanel(kRecent, QStringLiteral("receipt"), QColor(theme::green), body,
                                    {}, deskdash::viewAll([self] {
                                        if (self && self->m_onOpenLabel)
                                            self->m_onOpenLabel(QStringLiteral("Sales & Invoices"));
                                    })));
}

void DeskDashboard::updateLowStock()
{
    QPointer<DeskDashboard> self = this;
    const json::array alerts = dash::stockAlerts(m_products);
    QList<table::Record> rows;
    for (const json::value &v : alerts) {
        // Only the first five alerts, the lowest stock first, become rows.
        if (rows.size() >= 5)
            break;
        rows.push_back(v.as_object());
    }
    // An empty product list means no product load has brought rows yet, so the panel shows
    // Loading… rather than all stocked.
    const QString empty = m_products.empty() ? QStringLiteral("Loading…")
                                             : QStringLiteral("All items are well stocked");
    auto *table = new MiniTable(dash::stockAlertColumns(), std::move(rows), empty);
    // The count in the subtitle covers every alert, not only the five that are shown.
    const QString subtitle =
        m_products.empty() ? QString() : QStringLiteral("(%1)").arg(alerts.size());
    setPanel(kLow, new DeskPanel(kLow, QStringLiteral("warning"), QColor::fromRgb(theme::red),
                                 table, subtitle, deskdash::viewAll([self] {
                                     if (self && self->m_onOpenLabel)
                                         self->m_onOpenLabel(QStringLiteral("Stock Summary"));
                                 })));
}

void DeskDashboard::updateTop()
{
    // Staff have no holder here, so nothing is built.
    if (!m_holders.contains(kTop))
        return;
    QPointer<DeskDashboard> self = this;
    QList<table::Record> rows;
    for (const json::value &v : m_topProducts) {
        if (rows.size() >= 5)
            break;
        if (v.is_object())
            rows.push_back(v.get_object());
    }
    auto *table = new MiniTable(dash::topSellerColumns(), std::move(rows),
                                QStringLiteral("Top sellers appear here once the server reports "
                                               "them"));
    setPanel(kTop, new DeskPanel(kTop, QStringLiteral("trend_up"), QColor(theme::purple), table,
                                 QStringLiteral("(This Month)"), deskdash::viewAll([self] {
                                     if (self && self->m_onOpenLabel)
                                         self->m_onOpenLabel(QStringLiteral("All Reports"));
                                 })));
}

void DeskDashboard::updateExpenses()
{
    if (!m_holders.contains(kExpense))
        return;
    QPointer<DeskDashboard> self = this;
    // The stored map is wrapped back into a value for ExpenseData::of.
    const ExpenseData data = ExpenseData::of(json::value(m_expenses));
    const QList<dash::Slice> slices = dash::expenseSlices(data);
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("expenseBody"));
    if (slices.isEmpty()) {
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        auto *empty = ui::label(QStringLiteral("No expenses this month"), theme::Text::Detail,
                                QColor(theme::slateMuted));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
        auto *add = new QPushButton(QStringLiteral("Add expense"));
        add->setObjectName(QStringLiteral("addExpense"));
        add->setProperty("flat", true);
        add->setCursor(Qt::PointingHandCursor);
        connect(add, &QPushButton::clicked, this, [self] {
            if (self && self->m_onOpenLabel)
                self->m_onOpenLabel(QStringLiteral("Expenses"));
        });
        column->addWidget(add, 0, Qt::AlignHCenter);
        column->addStretch(1);
    } else {
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        auto *donut = new Donut();
        donut->setFixedSize(130, 130);
        QList<Donut::Slice> parts;
        // Slice i takes palette colour i, which is the same colour as its legend dot below.
        for (int i = 0; i < slices.size(); ++i)
            parts.push_back({slices[i].amount, QColor::fromRgb(expensePalette().at(i))});
        donut->setSlices(parts);
        auto *middle = new QVBoxLayout(donut);
        // The total and caption sit inside the donut's own layout, and the 24-pixel margins keep
        // them away from its edge.
        middle->setContentsMargins(24, 24, 24, 24);
        middle->setSpacing(0);
        middle->addStretch(1);
        // A FitLabel holds the total, which is the same sum used for the legend shares.
        auto *total = new FitLabel(dash::rupeesNoPaise(data.total), theme::Text::BodyStrong,
                                   QColor(theme::inkStrong));
        total->setObjectName(QStringLiteral("expenseTotal"));
        total->setAlignment(Qt::AlignHCenter);
        middle->addWidget(total);
        auto *caption = ui::label(QStringLiteral("Total Expense"), theme::Text::Micro,
                                  QColor(theme::slateMuted));
        caption->setAlignment(Qt::AlignCenter);
        middle->addWidget(caption);
        middle->addStretch(1);
        // The donut stands beside its legend from the top, as the other panels' contents do,
        // however tall the row makes the panel.
        row->addWidget(donut, 0, Qt::AlignTop);
        auto *legend = new QVBoxLayout();
        legend->setSpacing(6);
        for (int i = 0; i < slices.size(); ++i) {
            const dash::Slice &s = slices[i];
            auto *line = new QWidget();
            line->setObjectName(QStringLiteral("legendLine"));
            auto *l = new QHBoxLayout(line);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(6);
            auto *dot = new Surface();
            dot->setFixedSize(9, 9);
            dot->setFill(QColor::fromRgb(expensePalette().at(i)))->setRadius(4);
            l->addWidget(dot);
            auto *name = new ElidedLabel(s.label);
            name->setObjectName(QStringLiteral("legendLabel"));
            name->setLook(theme::Text::CaptionStrong, QColor(theme::inkStrong));
            l->addWidget(name, 1);
            // The share is left out when the total is 0 or less, and the amount still shows.
            if (const std::optional<QString> share = dash::shareText(s.amount, data.total)) {
                auto *pct = ui::label(*share, theme::Text::Tag, QColor(theme::slateMuted));
                pct->setObjectName(QStringLiteral("legendShare"));
                l->addWidget(pct);
            }
            auto *amount = ui::label(dash::rupeesNoPaise(s.amount), theme::Text::CaptionStrong,
                                     QColor(theme::inkStrong));
            amount->setObjectName(QStringLiteral("legendAmount"));
            l->addWidget(amount);
            legend->addWidget(line);
        }
        legend->addStretch(1);
        row->addLayout(legend, 1);
    }
    // Unlike the other panels, the expense panel has no view-all link.
    setPanel(kExpense,
             new DeskPanel(kExpense, QStringLiteral("wallet"), QColor::fromRgb(theme::red), body,
                           QStringLiteral("(This Month)")));
}
