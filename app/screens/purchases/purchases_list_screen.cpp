/*
 * Assembles the purchases register: a PagedList over "/purchases" under an app bar with a refresh
 * action and a "New Purchase" button. The list builds bill cards through itemBuilder and opens
 * table rows through onOpen. Both routes end in PurchaseTile::open, with the list's reload as the
 * change callback. When the purchase form closes with true, the list is reloaded.
 */
#include "screens/purchases/purchases_list_screen.h"

#include "components/add_button.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"

#include "screens/purchases/data/purchase_columns.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchase_tile.h"
#include "ui/nav.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

PurchasesListScreen::PurchasesListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PurchasesListScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The onOpen lambda is kept by the list and may be called after the screen is gone, so it
    // checks this guard before opening a bill from it.
    QPointer<PurchasesListScreen> self = this;
    PagedList::Options o;
    o.path = QStringLiteral("/purchases");
    o.searchable = true;
    o.hint = QStringLiteral("Search bill no or supplier");
    o.emptyText = QStringLiteral("No purchase bills yet");
    o.flat = true;
    o.itemBuilder = [](QWidget *, const json::object &purchase,
                       std::function<void()> reload) -> QWidget * {
        return new PurchaseTile(purchase, reload, false);
    };
    o.columns = purchases::listColumns();
    o.onOpen = [self](const json::object &purchase, std::function<void()> reload) {
        if (self)
            PurchaseTile::open(self, purchase, reload);
    };
    m_list = new PagedList(std::move(o));
    m_list->setObjectName(QStringLiteral("purchasesList"));

    // The refresh action likewise reaches the list only through a guarded pointer.
    QPointer<PagedList> list = m_list;
    auto *refresh = VAppBar::refreshAction([list] {
        if (list)
            list->reload();
    });
    auto *bar = new VAppBar(QStringLiteral("Purchases"), QList<QWidget *>{refresh}, this);
    root->addWidget(bar);
    auto *body = new QVBoxLayout();
    body->setContentsMargins(12, 12, 12, 0);
    body->addWidget(m_list);
    root->addLayout(body, 1);

    // AddButton receives a callback that adds a widget to the app bar's actions; where the button
    // finally sits is up to AddButton.
    m_new = new AddButton(QStringLiteral("business_add"), QStringLiteral("New Purchase"), this,
                          [bar](QWidget *b) { bar->addAction(b); });
    m_new->setObjectName(QStringLiteral("newPurchase"));
    connect(m_new, &QPushButton::clicked, this, [this] { _newPurchase(); });
    setFocusProxy(m_list);
}

QCoro::Task<void> PurchasesListScreen::_newPurchase()
{
    // Guard taken before the co_await, since the screen can be closed while the form is open;
    // after the await, self is used instead of this.
    QPointer<PurchasesListScreen> self = this;
    const json::value saved = co_await nav::push(this, new PurchaseFormScreen());
    // Only a saved bill changes the register.
    if (!nav::isOpen(self) || !saved.is_bool() || !saved.get_bool())
        co_return;
    // The reload is awaited, so this task ends only once the list has been fetched again.
    co_await self->m_list->reload();
}
