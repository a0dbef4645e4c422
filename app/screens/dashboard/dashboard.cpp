/*
 * Builds the phone-style dashboard: a navy header rebuilt from shop data and the unread count, six
 * figure cells, a chart card and a recent-bills card inside a scroll area. reload() fetches
 * /dashboard into m_data, then calls updateCells, updateBills and updateError to redraw from it,
 * and starts the chart load, the shop refresh and the unread refresh. The chart load pages through
 * /sales under its own run counter, separate from the main one. Every coroutine keeps a QPointer
 * to the dashboard and rechecks it, and its run number where it has one, after each await, so late
 * or superseded replies change nothing. The first show starts the first load; F5 and the header's
 * refresh button start later ones.
 */
#include "screens/dashboard/dashboard.h"

#include "base/format.h"
#include "components/app_loader.h"
#include "components/elided_label.h"
#include "components/error_view.h"
#include "components/fit_label.h"
#include "components/icons.h"
#include "components/net_image.h"
#include "components/surface.h"
#include "components/ui.h"
#include "kit/unread_count.h"
#include "net/api.h"
#include "screens/dashboard/data/dash_data.h"
#include "screens/dashboard/desk_panels.h"
#include "screens/sales/data/sale_columns.h"
#include "screens/sales/links.h"
#include "session/shop.h"
#include "ui/keyboard.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shorthands for the figure cells' icon colours; greyIcon is also the low-stock icon colour while
// nothing is low.
constexpr QRgb blue = theme::blueAction;
constexpr QRgb green = theme::green;
constexpr QRgb violet = theme::purple;
constexpr QRgb cyan = theme::cyan;
constexpr QRgb greyIcon = theme::faint;

// A full-width white card with a thin grey frame around its content.
Surface *whiteCard(QMargins padding, QVBoxLayout **column)
{
    // The card is returned unparented; the caller gets its column through the out-parameter and
    // adds rows there before placing the card in a layout.
    auto *card = new Surface();
    card->setObjectName(QStringLiteral("whiteCard"));
    card->setFill(Qt::white)->setBorder(QColor(theme::border))->setRadius(10);
    auto *c = new QVBoxLayout(card);
    c->setContentsMargins(padding);
    c->setSpacing(10);
    *column = c;
    return card;
}

// Icon, then the title with stretch 1, which pushes an optional trailing widget to the right end;
// the trailing widget is reparented into the head so it belongs to the row. A null trailing leaves
// only icon and title.
QWidget *cardHead(const QString &icon, const QString &title, QWidget *trailing)
{
    auto *head = new QWidget();
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(ui::iconLabel(icon, 20, QColor(theme::brand), head));
    row->addWidget(ui::label(title, theme::Text::Item, QColor(theme::ink), head), 1);
    if (trailing) {
        trailing->setParent(head);
        row->addWidget(trailing);
    }
    return head;
}

// One figure cell: icon, label in small capitals and the value; optionally tappable.
class KpiCell final : public QWidget {
public:
    // The label is kept as the "label" property. The value reads "…" until the first setValue. An
    // empty onTap makes the cell purely a display.
    KpiCell(const QString &label, const QString &icon, QRgb colour, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("kpiCell"));
        setProperty("label", label);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(4);
        m_icon = ui::iconLabel(icon, 18, QColor::fromRgb(colour), this);
        m_iconName = icon;
        column->addWidget(m_icon);
        auto *caption = new ElidedLabel(label.toUpper(), this);
        caption->setObjectName(QStringLiteral("cellLabel"));
        caption->setLook(theme::Text::Micro, QColor(theme::muted));
        caption->setLetterSpacing(0.4);
        column->addWidget(caption);
        m_value = new FitLabel(QStringLiteral("…"), theme::Text::Heading, QColor(theme::ink), this);
        m_value->setObjectName(QStringLiteral("cellValue"));
        column->addWidget(m_value);
        // Only cells given a handler get the pointer cursor, Tab focus and keyboard pressing, so
        // the first row's cells stay inert.
        if (m_onTap) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::TabFocus);
            keyboard::markPressable(this, [this] { m_onTap(); });
        }
    }
    void setValue(const QString &v) { m_value->setText(v); }
    QString value() const { return m_value->text(); }
    // Redraws the pixmap in the new colour at the label's device pixel ratio, using the icon name
    // kept at construction, and records the colour name as a property.
    void setIconColour(QRgb colour)
    {
        m_icon->setPixmap(
            icons::pixmap(m_iconName, 18, QColor::fromRgb(colour), m_icon->devicePixelRatioF()));
        m_icon->setProperty("iconColour", QColor::fromRgb(colour).name());
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Fires only on a left release inside the cell, so a press dragged out and released
        // elsewhere does nothing.
        if (m_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QLabel *m_icon;
    // Kept so setIconColour can redraw the same icon in another colour.
    QString m_iconName;
    FitLabel *m_value;
};

} // namespace

// onNewSale is kept for the empty bills state's "Create bill" button.
Dashboard::Dashboard(std::function<void()> onNewSale, QWidget *parent)
    : QWidget(parent), m_onNewSale(std::move(onNewSale))
{
    setObjectName(QStringLiteral("Dashboard"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildHeader();
    outer->addWidget(m_header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("dashboardList"));
    auto *list = new QVBoxLayout(body);
    // The 90-pixel bottom margin leaves space below the last card when scrolled to the end.
    list->setContentsMargins(12, 12, 12, 90);
    list->setSpacing(12);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // The open helper is captured by cell and button handlers; the QPointer check skips opening a
    // screen if the dashboard is gone by the time one is tapped.
    QPointer<Dashboard> self = this;
    auto open = [self](QString name, registry::Args args, QString title) {
        if (self)
            registry::open(self, std::move(name), std::move(args), std::move(title));
    };

    // The figures: the day and the month from the server, then stock figures that open their
    // screens.
    auto *panel = new Surface(body);
    panel->setObjectName(QStringLiteral("kpiPanel"));
    panel->setFill(Qt::white)->setBorder(QColor(theme::border))->setRadius(10);
    auto *grid = new QVBoxLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Lays cells side by side with equal stretch and a 1-pixel divider before every cell but the
    // first: three cells give cell, rule, cell, rule, cell. Each cell is reparented into the
    // panel.
    auto rowOf = [&](QList<QWidget *> cells) {
        auto *row = new QHBoxLayout();
        row->setSpacing(0);
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                auto *rule = new QWidget(panel);
                rule->setFixedWidth(1);
                theme::surface(rule, theme::Surface::Divider);
                row->addWidget(rule);
            }
            cells[i]->setParent(panel);
            row->addWidget(cells[i], 1);
        }
        grid->addLayout(row);
    };
    // These labels are the keys in m_cells that updateCells looks up, so a label changed here must
    // change there too. This row has no tap handlers.
    rowOf({kpiCell(QStringLiteral("Today's sales"), QStringLiteral("rupee"), green, {}),
           kpiCell(QStringLiteral("Today's bills"), QStringLiteral("receipt"), blue, {}),
           kpiCell(QStringLiteral("This month"), QStringLiteral("calendar"), violet, {})});
    // A 1-pixel horizontal rule between the two rows.
    auto *rule = new QWidget(panel);
    rule->setFixedHeight(1);
    theme::surface(rule, theme::Surface::Divider);
    grid->addWidget(rule);
    // The stock cells open screens; Mobiles and Accessories open the same ProductsTabs screen at
    // tab 0 and tab 1.
    rowOf({kpiCell(QStringLiteral("Low stock"), QStringLiteral("warning"), greyIcon,
                   [open] {
                       open(QStringLiteral("StockSummaryScreen"), {},
                            QStringLiteral("Stock summary"));
                   }),
           kpiCell(QStringLiteral("Mobiles"), QStringLiteral("smartphone"), blue,
                   [open] {
                       open(QStringLiteral("ProductsTabs"),
                            registry::Args{{"embedded", false}, {"initialIndex", 0}},
                            QStringLiteral("Products"));
                   }),
           kpiCell(QStringLiteral("Accessories"), QStringLiteral("headphones"), cyan, [open] {
               open(QStringLiteral("ProductsTabs"),
                    registry::Args{{"embedded", false}, {"initialIndex", 1}},
                    QStringLiteral("Products"));
           })});
    list->addWidget(panel);

    // The chart card.
    QVBoxLayout *chartColumn = nullptr;
    auto *chartCard = whiteCard(QMargins(14, 12, 14, 12), &chartColumn);
    // Item data holds the week flag: index 0 is true (week), index 1 false (month). Starting at
    // index 1 matches m_week's default of false.
    m_period = new QComboBox();
    m_period->setObjectName(QStringLiteral("periodDrop"));
    m_period->addItem(QStringLiteral("This Week"), true);
    m_period->addItem(QStringLiteral("This Month"), false);
    m_period->setCurrentIndex(1);
    theme::text(m_period, theme::Text::CaptionStrong);
    theme::mark(m_period, "drop", QStringLiteral("compact"));
    // activated is emitted only on a user choice, not on setCurrentIndex, so setWeek syncing the
    // combo does not call setWeek again.
    connect(m_period, &QComboBox::activated, this, [self](int index) {
        if (self)
            self->setWeek(self->m_period->itemData(index).toBool());
    });
    chartColumn->addWidget(
        cardHead(QStringLiteral("bar_chart"), QStringLiteral("Sales Overview"), m_period));
    // The stack shows either the loader or the chart; its fixed 170-pixel height keeps the card
    // the same size when it switches.
    m_chartStack = new QStackedWidget();
    m_chartStack->setFixedHeight(170);
    m_chartLoader = new AppLoader(90);
    m_chart = new ChartPainter();
    m_chartStack->addWidget(m_chartLoader);
    m_chartStack->addWidget(m_chart);
    chartColumn->addWidget(m_chartStack);
    list->addWidget(chartCard);

    // The recent bills card.
    QVBoxLayout *billsColumn = nullptr;
    auto *billsCard = whiteCard(QMargins(14, 12, 14, 12), &billsColumn);
    billsCard->setObjectName(QStringLiteral("recentBills"));
    auto *all = new QPushButton(QStringLiteral("View All"));
    all->setObjectName(QStringLiteral("viewAll"));
    all->setProperty("flat", true);
    all->setCursor(Qt::PointingHandCursor);
    // Right-to-left direction puts the chevron icon after the text.
    all->setLayoutDirection(Qt::RightToLeft);
    all->setIcon(icons::icon(QStringLiteral("chevron_right"), QColor(theme::brand)));
    all->setIconSize(QSize(16, 16));
    connect(all, &QPushButton::clicked, this, [open] {
        open(QStringLiteral("SalesListScreen"), registry::Args{{"embedded", false}},
             QStringLiteral("Sales & Invoices"));
    });
    billsColumn->addWidget(
        cardHead(QStringLiteral("receipt"), QStringLiteral("Recent Bills"), all));
    // Filled and refilled by updateBills.
    m_billsBox = new QVBoxLayout();
    m_billsBox->setSpacing(6);
    billsColumn->addLayout(m_billsBox);
    list->addWidget(billsCard);

    // Holds at most one ErrorView, rebuilt by updateError, between the bills card and the trailing
    // stretch.
    m_errorBox = new QVBoxLayout();
    list->addLayout(m_errorBox);
    list->addStretch(1);

    // The header is rebuilt whenever the shop data or the unread count changes.
    connect(Shop::notifier(), &Shop::changed, this, [this] { refreshHeader(); });
    connect(notifications::UnreadCount::instance(), &notifications::UnreadCount::changed, this,
            [this] { refreshHeader(); });
    refreshHeader();
    // Initial fill before any load: m_loading and m_chartLoading start true, so the day and month
    // cells show "…" and the stack shows the loader; bills are built from the still empty m_data.
    updateCells();
    updateChart();
    updateBills();
}

QWidget *Dashboard::kpiCell(const QString &label, const QString &icon, QRgb colour,
                            std::function<void()> onTap)
{
    // Registers the cell under its label; a second cell with the same label would replace the
    // first in the hash, leaving the first one without updates.
    auto *c = new KpiCell(label, icon, colour, std::move(onTap));
    m_cells.insert(label, c);
    return c;
}

QWidget *Dashboard::cell(const QString &label) const
{
    // nullptr for a label never registered.
    return m_cells.value(label);
}

QString Dashboard::cellValue(const QString &label) const
{
    // The cast holds because m_cells is filled only by kpiCell with KpiCells.
    auto *c = static_cast<KpiCell *>(m_cells.value(label));
    return c ? c->value() : QString();
}

QString Dashboard::badgeFor(int count)
{
    // Zero or less gives "", which hides the badge; 1 to 99 give the number; 100 and up give
    // "99+". For example 7 gives "7" and 250 gives "99+".
    if (count <= 0)
        return {};
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

QString Dashboard::badgeText() const
{
    // "" before the first header is built or while the badge is hidden.
    return m_badge && !m_badge->isHidden() ? m_badge->text() : QString();
}

void Dashboard::buildHeader()
{
    // A fixed 72-pixel navy band whose content refreshHeader replaces in m_headerRow.
    m_header = new Surface(this);
    m_header->setObjectName(QStringLiteral("dashboardHeader"));
    static_cast<Surface *>(m_header)->setFill(QColor(theme::navy));
    m_header->setFixedHeight(72);
    m_headerRow = new QVBoxLayout(m_header);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
}

void Dashboard::refreshHeader()
{
    // Removes the previous band; deleteLater destroys its widgets once control returns to the
    // event loop, while the layout items are deleted at once. m_bellButton and m_badge then point
    // to the new band's widgets.
    while (QLayoutItem *it = m_headerRow->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    QPointer<Dashboard> self = this;
    auto *band = new QWidget(m_header);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(10);

    auto *logoBox = new Surface(band);
    logoBox->setObjectName(QStringLiteral("shopLogo"));
    logoBox->setFill(Qt::white)->setRadius(9);
    logoBox->setFixedSize(44, 44);
    auto *logoRow = new QHBoxLayout(logoBox);
    logoRow->setContentsMargins(5, 5, 5, 5);
    // With no logo URL the storefront icon shows alone; otherwise it is handed to NetImage along
    // with the URL.
    const QString logo = common::str(Shop::data, "logo_url");
    QWidget *storefront = ui::iconLabel(QStringLiteral("storefront"), 26, QColor(theme::navy));
    if (logo.isEmpty())
        logoRow->addWidget(storefront, 0, Qt::AlignCenter);
    else
        logoRow->addWidget(new NetImage(logo, 34, storefront, NetImage::Fit::Contain), 0,
                           Qt::AlignCenter);
    row->addWidget(logoBox);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    // An empty shop name falls back to a fixed name; either way it is shown in capitals.
    const QString name = common::str(Shop::data, "shop_name");
    auto *title =
        new ElidedLabel((name.isEmpty() ? QStringLiteral("Velmora") : name).toUpper(), band);
    title->setObjectName(QStringLiteral("shopName"));
    title->setLook(theme::Text::Section, Qt::white);
    texts->addWidget(title);
    // The date is read when the header is built, so it changes only when the header is rebuilt.
    auto *date = ui::label(common::niceDate(common::ymd(QDate::currentDate())),
                           theme::Text::CaptionStrong, ui::withAlpha(theme::white, 0.72), band);
    date->setObjectName(QStringLiteral("today"));
    texts->addWidget(date);
    row->addLayout(texts, 1);

    // 40×40 tool buttons with white 22-pixel icons, parented to the new band.
    auto headerButton = [band](const QString &icon, const QString &tip, const QString &name) {
        auto *b = new QToolButton(band);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setIcon(icons::icon(icon, Qt::white));
        b->setIconSize(QSize(22, 22));
        b->setFixedSize(40, 40);
        b->setCursor(Qt::PointingHandCursor);
        theme::mark(b, "barButton", QStringLiteral("dark"));
        return b;
    };
    auto *refresh = headerButton(QStringLiteral("refresh"), QStringLiteral("Refresh (F5)"),
                                 QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, this, [self] {
        if (self)
            self->reload();
    });
    row->addWidget(refresh);
    m_bellButton = headerButton(QStringLiteral("bell"), QStringLiteral("Notifications"),
                                QStringLiteral("bell"));
    connect(m_bellButton, &QToolButton::clicked, this, [self] {
        if (self)
            self->_openBell();
    });
    // A child of the bell placed by hand, not by a layout, so it overlaps the bell's corner.
    m_badge = new QLabel(m_bellButton);
    m_badge->setObjectName(QStringLiteral("badge"));
    m_badge->setAlignment(Qt::AlignCenter);
    theme::text(m_badge, theme::Text::Micro);
    theme::mark(m_badge, "alertBadge");
    const QString badge = badgeFor(notifications::unreadNotifications());
    m_badge->setText(badge);
    m_badge->setVisible(!badge.isEmpty());
    // Placed by the width it is given (at least 16), so that it stays inside the bell.
    m_badge->ensurePolished();
    m_badge->setFixedHeight(16);
    m_badge->setMinimumWidth(16);
    // Example: a sizeHint width of 22 gives a 22×16 badge; with the bell fixed at 40 wide, x = 40
    // − 22 − 1 = 17, so its right edge sits 1 pixel inside the bell.
    m_badge->resize(std::max(16, m_badge->sizeHint().width()), 16);
    m_badge->move(m_bellButton->width() - m_badge->width() - 1, 1);
    row->addWidget(m_bellButton);
    // The settings button is added only for the owner.
    if (Shop::isOwner()) {
        auto *settings = headerButton(QStringLiteral("account"), QStringLiteral("Shop settings"),
                                      QStringLiteral("settingsButton"));
        connect(settings, &QToolButton::clicked, this, [self] {
            if (self)
                registry::open(self, QStringLiteral("SettingsScreen"), {},
                               QStringLiteral("Shop settings"));
        });
        row->addWidget(settings);
    }
    m_headerRow->addWidget(band);
}

void Dashboard::showEvent(QShowEvent *)
{
    // Only the first show starts a load; later shows keep the current data.
    if (m_started)
        return;
    m_started = true;
    reload();
}

void Dashboard::keyPressEvent(QKeyEvent *e)
{
    // Only a bare F5 reloads; F5 with modifiers and all other keys go to the base class.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        reload();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- Loads ----

QCoro::Task<void> Dashboard::reload()
{
    QPointer<Dashboard> self = this;
    // Each call bumps m_run, so an older reload that finishes later sees run != m_run and returns
    // without touching state.
    const quint64 run = ++m_run;
    m_loading = true;
    // Clearing the error and showing "…" before the request also removes any ErrorView while a
    // retry runs.
    m_error = nullptr;
    updateCells();
    updateError();
    try {
        // On failure m_data keeps the previous payload, so the cells and bills go on showing the
        // last good data under the error view.
        const json::value reply = co_await Api::get(QStringLiteral("/dashboard"));
        if (!nav::isOpen(self) || run != self->m_run)
            co_return;
        m_data = dash::payload(reply);
    } catch (...) {
        if (!nav::isOpen(self) || run != self->m_run)
            co_return;
        m_error = std::current_exception();
    }
    m_loading = false;
    updateCells();
    updateBills();
    updateError();
    // The chart load, the shop refresh and the unread refresh are started here but not awaited, so
    // they finish in any order.
    _loadChart();
    _refreshShop();
    notifications::refreshUnread();
}

QCoro::Task<void> Dashboard::_refreshShop()
{
    QPointer<Dashboard> self = this;
    // A failed /me request is dropped silently and the header keeps the old shop data.
    try {
        const json::value me = co_await Api::get(QStringLiteral("/me"));
        // A reply that comes after a log-out must not sign the shop in again.
        if (nav::isOpen(self))
            Shop::set(me);
    } catch (...) {
    }
}

QCoro::Task<void> Dashboard::_loadChart()
{
    QPointer<Dashboard> self = this;
    // m_chartRun is separate from m_run, so a period switch supersedes an older chart load without
    // affecting the main load.
    const quint64 run = ++m_chartRun;
    m_chartLoading = true;
    updateChart();
    // The period is read once before any await, so all pages of one run cover the same range.
    const bool week = m_week;
    const QDate today = QDate::currentDate();
    // Week: today and the six days before, seven days in all. Month: from the 1st. On the 15th the
    // week starts on the 9th and the month on the 1st.
    const QDate start = week ? today.addDays(-6) : QDate(today.year(), today.month(), 1);
    dash::DaySums sums;
    try {
        for (int page = 1;; ++page) {
            const QString path = QStringLiteral("/sales");
            json::object query;
            query["from"] = json::js(common::ymd(start));
            query["to"] = json::js(common::ymd(today));
            query["page"] = page;
            const json::value reply = co_await Api::get(path, query);
            const dash::Page p = dash::phonePage(reply);
            dash::addSales(sums, p.rows);
            // Stops when the next page would pass p.last or 10. With last = 3, pages 1, 2 and 3
            // are read; with last = 25, reading stops after page 10.
            if (page + 1 > p.last || page + 1 > 10)
                break;
        }
    } catch (...) {
        // The pages read before the failure still count.
    }
    // A superseded run returns without resetting m_chartLoading, which is left to the newer run.
    if (!nav::isOpen(self) || run != self->m_chartRun)
        co_return;
    QList<Pt> points;
    // The series runs from start to today, so each chart point comes from these summed days.
    for (const dash::Day &d : dash::series(sums, start, today))
        points.push_back({d.day, d.amount});
    m_points = points;
    m_chartLoading = false;
    updateChart();
}

void Dashboard::setWeek(bool week)
{
    // A no-op when the period is unchanged; otherwise it keeps the combo in step for calls not
    // made from the combo and starts a new chart load.
    if (week == m_week)
        return;
    m_week = week;
    m_period->setCurrentIndex(week ? 0 : 1);
    _loadChart();
}

QCoro::Task<void> Dashboard::_openBell()
{
    QPointer<Dashboard> self = this;
    auto opened = registry::open(this, QStringLiteral("NotificationsScreen"), {},
                                 QStringLiteral("Notifications"));
    // The unread count is refreshed only after the awaited open completes and only while the
    // dashboard is still open.
    co_await opened;
    if (nav::isOpen(self))
        notifications::refreshUnread();
}

// ---- View ----

void Dashboard::updateCells()
{
    // While loading, the three server figures show "…"; the stock figures are always read from
    // m_data, so during a reload they keep their previous values. Each figure is looked up under
    // two alternative keys.
    const QString dots = QStringLiteral("…");
    auto set = [this](const QString &label, const QString &value) {
        if (auto *c = static_cast<KpiCell *>(m_cells.value(label)))
            c->setValue(value);
    };
    set(QStringLiteral("Today's sales"),
        m_loading ? dots : common::money(dash::v(m_data, {"today_sales", "sales_today"})));
    set(QStringLiteral("Today's bills"),
        m_loading ? dots : dash::plainNumber(m_data, {"today_bills", "bills_today"}));
    set(QStringLiteral("This month"),
        m_loading ? dots : common::money(dash::v(m_data, {"month_sales", "sales_month"})));
    set(QStringLiteral("Low stock"), dash::plainNumber(m_data, {"low_stock_count", "low_stock"}));
    set(QStringLiteral("Mobiles"), dash::plainNumber(m_data, {"mobiles_in_stock", "mobiles"}));
    set(QStringLiteral("Accessories"),
        dash::plainNumber(m_data, {"accessories_in_stock", "accessories"}));
    // The low-stock icon turns red when the count is above 0 and returns to grey otherwise.
    if (auto *low = static_cast<KpiCell *>(m_cells.value(QStringLiteral("Low stock"))))
        low->setIconColour(dash::v(m_data, {"low_stock_count", "low_stock"}) > 0 ? theme::red
                                                                                 : greyIcon);
}

void Dashboard::updateChart()
{
    m_chart->setPoints(m_points, m_week);
    // The loader shows only while loading with no points yet; a reload over existing points keeps
    // the old chart visible until the new points arrive.
    m_chartStack->setCurrentWidget(
        m_chartLoading && m_points.isEmpty() ? static_cast<QWidget *>(m_chartLoader) : m_chart);
}

void Dashboard::updateBills()
{
    while (QLayoutItem *it = m_billsBox->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    QPointer<Dashboard> self = this;
    json::array bills;
    // Takes the first of the three keys found, then at most six object entries from its array;
    // entries that are not objects are skipped and do not count. Eight objects give the first six.
    if (const json::value *list = json::first(m_data, {"recent_bills", "recent_sales", "recent"}))
        if (const json::array *a = list->if_array())
            for (const json::value &b : *a)
                if (b.is_object() && bills.size() < 6)
                    bills.push_back(b);
    // No bills gives the placeholder, whose button calls m_onNewSale when it is set.
    if (bills.empty()) {
        auto *empty = new QWidget();
        empty->setObjectName(QStringLiteral("noBills"));
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(6);
        auto *art = new Surface(empty);
        art->setFill(QColor(theme::tint))->setRadius(28);
        art->setFixedSize(56, 56);
        auto *artRow = new QHBoxLayout(art);
        artRow->setContentsMargins(0, 0, 0, 0);
        artRow->addWidget(ui::iconLabel(QStringLiteral("rupee"), 26, QColor(theme::brand), art), 0,
                          Qt::AlignCenter);
        column->addWidget(art, 0, Qt::AlignHCenter);
        auto *title =
            ui::label(QStringLiteral("No bills yet"), theme::Text::Item, QColor(theme::ink), empty);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto *text = ui::label(QStringLiteral("Create your first bill to get started"),
                               theme::Text::Detail, QColor(theme::muted), empty);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        auto *create = new QPushButton(QStringLiteral("Create bill"), empty);
        create->setObjectName(QStringLiteral("createBill"));
        create->setIcon(icons::icon(QStringLiteral("add"), QColor(theme::brand)));
        create->setCursor(Qt::PointingHandCursor);
        connect(create, &QPushButton::clicked, this, [self] {
            if (self && self->m_onNewSale)
                self->m_onNewSale();
        });
        column->addWidget(create, 0, Qt::AlignHCenter);
        m_billsBox->addWidget(empty);
        return;
    }
    for (const json::value &b : bills)
        m_billsBox->addWidget(sales::saleTile(
            b.as_object(),
            [self] {
                if (self)
                    self->reload();
            },
            true));
}

void Dashboard::updateError()
{
    while (QLayoutItem *it = m_errorBox->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    // With no error the box stays empty; otherwise one ErrorView is added whose retry calls
    // reload.
    if (!m_error)
        return;
    QPointer<Dashboard> self = this;
    auto *view = new ErrorView(m_error, [self] {
        if (self)
            self->reload();
    });
    view->setObjectName(QStringLiteral("errorView"));
    m_errorBox->addWidget(view);
}
