/*
 * Shows the sale bills as a server-paged list of /sales, filtered by a period chosen from chips
 * placed as the list's header. Choosing a chip calls setPeriod, which stores the period, updates
 * the chips and gives the list a new query. Tiles on narrow windows and rows opened in the table
 * both reach SaleTile::open with the list's reload as the callback, so closing an invoice
 * refreshes the list.
 */
#include "screens/sales/sales_list_screen.h"

#include "components/date_presets.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"
#include "screens/sales/sale_tile.h"
#include "ui/notices.h"

#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

SalesListScreen::SalesListScreen(bool embedded, QWidget *parent)
    : QWidget(parent), m_embedded(embedded)
{
    setObjectName(QStringLiteral("SalesListScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The chip and open callbacks can fire after this screen is gone, so they check a guarded
    // pointer first.
    QPointer<SalesListScreen> self = this;
    m_presets = new DatePresets(
        m_period,
        [self](std::optional<DateRange> period) {
            if (self)
                self->setPeriod(period);
        },
        true);
    m_presets->setObjectName(QStringLiteral("periodChips"));

    PagedList::Options o;
    o.path = QStringLiteral("/sales");
    // The first request uses m_period as it stands at construction, which is unset, so the list
    // starts with no period.
    o.params = query();
    o.itemBuilder = [](QWidget *, const json::object &sale,
                       std::function<void()> reload) -> QWidget * {
        // Each tile gets the list's reload, so closing the invoice it opened reloads the list.
        return new SaleTile(sale, reload, false);
    };
    o.emptyText = QStringLiteral("No invoices found");
    o.searchable = true;
    o.hint = QStringLiteral("Search invoice, customer, mobile or IMEI");
    o.header = m_presets;
    o.flat = true;
    o.columns = sales::listColumns();
    // This is the path for opened rows on wide windows, and it uses the same open as the tiles.
    o.onOpen = [self](const json::object &sale, std::function<void()> reload) {
        if (self)
            SaleTile::open(self, sale, reload);
    };
    m_list = new PagedList(std::move(o));
    m_list->setObjectName(QStringLiteral("salesList"));

    // When embedded there is no app bar, so there is no refresh button either and F5 is the only
    // reload.
    if (!m_embedded) {
        QPointer<PagedList> list = m_list;
        auto *refresh = VAppBar::refreshAction([list] {
            if (list)
                list->reload();
        });
        outer->addWidget(
            new VAppBar(QStringLiteral("Sales & Invoices"), QList<QWidget *>{refresh}, this));
    }
    auto *body = new QVBoxLayout();
    body->setContentsMargins(12, 12, 12, 0);
    body->addWidget(m_list);
    outer->addLayout(body, 1);
    // Focus given to the screen goes to the list, so its search and keys work at once.
    setFocusProxy(m_list);
}

json::object SalesListScreen::query() const
{
    // With no period neither "from" nor "to" is sent.
    return m_period ? m_period->query() : json::object{{"from", nullptr}, {"to", nullptr}};
}

void SalesListScreen::setPeriod(std::optional<DateRange> period)
{
    // The chips are set to the stored value before the list gets the new query, so the chips show
    // the period being requested.
    m_period = period;
    m_presets->setValue(m_period);
    m_list->setQuery(QStringLiteral("/sales"), query());
}

void SalesListScreen::keyPressEvent(QKeyEvent *e)
{
    // Only a bare F5 is taken here; any other key, including F5 with a modifier, goes to QWidget.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        m_list->refresh();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
