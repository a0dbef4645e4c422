/*
 * Builds the two-tab "Products" screen: a mobile list and an accessory list are pages of a
 * QStackedWidget, and the QTabBar's currentChanged switches the page and the keyboard focus
 * target. Each refresh path (the app bar action when standalone, a button beside the tabs when
 * embedded, or plain F5) calls reloadShown, which reloads only the current list, so the hidden
 * list keeps its rows. The shared reload lambda holds a QPointer, so a refresh that fires after
 * the screen is gone does nothing.
 */
#include "screens/stock_list/products_tabs.h"

#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "screens/stock_list/product_list.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

ProductsTabs::ProductsTabs(bool embedded, int initialIndex, QWidget *parent)
    : QWidget(parent), m_embedded(embedded)
{
    setObjectName(QStringLiteral("ProductsTabs"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Created without a parent; addWidget on m_pages below reparents both lists, and the stack
    // then owns them.
    m_lists[0] = new ProductList(QStringLiteral("mobile"));
    m_lists[0]->setObjectName(QStringLiteral("mobileList"));
    m_lists[1] = new ProductList(QStringLiteral("accessory"));
    m_lists[1]->setObjectName(QStringLiteral("accessoryList"));

    QPointer<ProductsTabs> self = this;
    // Checks the guarded pointer on each call because the refresh action or button may call this
    // lambda after the screen has been destroyed.
    auto reload = [self] {
        if (self)
            self->reloadShown();
    };
    if (!embedded)
        outer->addWidget(new VAppBar(QStringLiteral("Products"),
                                     QList<QWidget *>{VAppBar::refreshAction(reload)}, this));

    auto *body = new QVBoxLayout();
    body->setContentsMargins(12, 12, 12, 0);
    body->setSpacing(10);
    auto *box = new Surface(this);
    box->setObjectName(QStringLiteral("tabBox"));
    box->setLook(theme::Surface::Panel);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(6, 0, 6, 0);
    m_tabs = new QTabBar(box);
    m_tabs->setObjectName(QStringLiteral("stockTabs"));
    m_tabs->addTab(QStringLiteral("Mobiles"));
    m_tabs->addTab(QStringLiteral("Accessories"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    boxRow->addWidget(m_tabs, 1);
    if (embedded) {
        // The home's app bar is not the screen's own: the refresh button stands by the tabs.
        boxRow->addWidget(ui::refreshButton(reload, box), 0, Qt::AlignVCenter);
    }
    body->addWidget(box);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_lists[0]);
    m_pages->addWidget(m_lists[1]);
    body->addWidget(m_pages, 1);
    outer->addLayout(body, 1);

    // Lets tab clicks switch the page; setCurrentIndex sets both itself, so programmatic changes
    // also stay in step.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // The index is clamped first: 5 opens Accessories, -1 opens Mobiles.
    setCurrentIndex(initialIndex);
    setFocusProxy(m_pages);
    // Focus passes from the screen to the stack and on to the shown list. It is set here by hand
    // because the lambda below is connected after the initial setCurrentIndex and never saw that
    // change.
    m_pages->setFocusProxy(m_lists[m_tabs->currentIndex()]);
    connect(m_tabs, &QTabBar::currentChanged, this,
            [this](int i) { m_pages->setFocusProxy(list(i)); });
}

int ProductsTabs::currentIndex() const
{
    return m_tabs->currentIndex();
}

void ProductsTabs::setCurrentIndex(int index)
{
    // Only two tabs exist, so anything outside 0..1 goes to the nearest one.
    index = std::clamp(index, 0, 1);
    m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
}

ProductList *ProductsTabs::list(int index) const
{
    // Clamped so a bad index cannot read past the two-element array.
    return m_lists[std::clamp(index, 0, 1)];
}

void ProductsTabs::reloadShown()
{
    list(currentIndex())->reload();
}

void ProductsTabs::keyPressEvent(QKeyEvent *e)
{
    // F5 from anywhere on the screen that does not take it itself (the tabs, the refresh
    // button); a list takes it where the keyboard is inside it.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        reloadShown();
        e->accept();
        return;
    }
    // The base handler ignores the key, so it moves on to the parent widget.
    QWidget::keyPressEvent(e);
}
