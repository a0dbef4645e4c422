/*
 * Builds the phone-style home: an app bar, a stack of five tab pages, the bottom navigation, and a
 * floating "New Bill" button laid over the pages. select checks the index and the user's role,
 * then hands off to showTab. showTab switches the stack, sets the bar's title and visibility, and
 * shows or hides the button. The onTab callback runs only for changes made through select. Each
 * callback holds a QPointer to the home, so one that fires after the home is gone does nothing.
 */
#include "screens/home/phone_home.h"

#include "components/icons.h"
#include "components/v_app_bar.h"
#include "screens/dashboard/links.h"
#include "screens/home/bottom_nav.h"
#include "screens/home/links.h"
#include "screens/home/more_tab.h"
#include "session/shop.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

PhoneHome::PhoneHome(int tab, std::function<void(int)> onTab, QWidget *parent)
    : QWidget(parent), m_onTab(std::move(onTab)), m_owner(Shop::isOwner())
{
    setObjectName(QStringLiteral("PhoneHome"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    // A non-owner asked for Reports starts on the dashboard. Any other index is clamped: 7 becomes
    // 4 and -2 becomes 0.
    if (tab == 3 && !m_owner)
        tab = 0;
    m_tab = std::clamp(tab, 0, 4);

    QPointer<PhoneHome> self = this;
    auto *imei = VAppBar::action(QStringLiteral("scanner"), QStringLiteral("IMEI search"), [self] {
        if (self)
            registry::open(self, QStringLiteral("ImeiSearchScreen"), {},
                           QStringLiteral("IMEI search"));
    });
    imei->setObjectName(QStringLiteral("imeiSearchAction"));
    m_bar = new VAppBar(QString(), QList<QWidget *>{imei}, this);

    // Every page but Reports is made now and kept alive, so each keeps its state across tab
    // switches. Reports waits for its tab: its loads are the owner's alone.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("tabPages"));
    m_dashboard = dashboard::phoneDashboard([self] {
        if (self)
            self->_newSale();
    });
    // The list is ordered like the tabs, 0 to 4. The null at 3 marks Reports as not made yet, and
    // page(3) returns that null until then.
    m_made = {m_dashboard,
              registry::screen(QStringLiteral("SalesListScreen"), {{"embedded", true}},
                               QStringLiteral("Sales & Invoices")),
              registry::screen(QStringLiteral("ProductsTabs"),
                               {{"embedded", true}, {"initialIndex", 0}},
                               QStringLiteral("Products")),
              nullptr, new MoreTab()};
    // A null entry gets a blank widget, so stack indexes stay equal to tab indexes.
    for (QWidget *p : m_made)
        m_pages->addWidget(p ? p : new QWidget());

    m_nav = new BottomNav(m_tab, [self](int index) {
        if (self)
            self->select(index);
    });
    m_nav->setParent(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_pages, 1);
    column->addWidget(m_nav);

    // The button is a child of the home but not of the column layout, so it floats over the pages
    // and placeButton places it by hand.
    m_newBill = new QPushButton(QStringLiteral("New Bill"), this);
    m_newBill->setObjectName(QStringLiteral("newBillButton"));
    m_newBill->setProperty("fab", true);
    m_newBill->setIcon(icons::icon(QStringLiteral("add"), Qt::white));
    m_newBill->setIconSize(QSize(20, 20));
    m_newBill->setCursor(Qt::PointingHandCursor);
    theme::text(m_newBill, theme::Text::Item);
    theme::mark(m_newBill, "bigAction", QStringLiteral("round"));
    connect(m_newBill, &QPushButton::clicked, this, [self] {
        if (self)
            self->_newSale();
    });
    // The first tab is shown directly, not through select: select would return early, since the
    // index already equals m_tab, and onTab must not fire here.
    showTab(m_tab);

    // On the window, not on a page: the keyboard need not be inside the tab shown.
    m_reloadKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    m_reloadKey->setObjectName(QStringLiteral("reloadTabKey"));
    m_reloadKey->setContext(Qt::WindowShortcut);
    m_reloadKey->setAutoRepeat(false);
    connect(m_reloadKey, &QShortcut::activated, this, [self] {
        if (self)
            self->reloadShown();
    });
}

void PhoneHome::reloadShown()
{
    QWidget *shown = m_pages->currentWidget();
    if (!shown)
        return;
    // The page's own F5, past this key: a key sent in the program meets the shortcuts first.
    m_reloadKey->setEnabled(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(shown, &press);
    m_reloadKey->setEnabled(true);
}

QString PhoneHome::titleOf(int index)
{
    // Dashboard (0) and Reports (3) get an empty title, which showTab reads as hiding the app bar.
    switch (index) {
    case 1:
        return QStringLiteral("Sales & Invoices");
    case 2:
        return QStringLiteral("Products");
    case 4:
        return QStringLiteral("More");
    default:
        return {};
    }
}

QWidget *PhoneHome::page(int index) const
{
    return index >= 0 && index < m_made.size() ? m_made[index] : nullptr;
}

void PhoneHome::select(int index)
{
    // Reselecting the current tab does nothing, so onTab never hears a repeat.
    if (index < 0 || index > 4 || index == m_tab)
        return;
    if (index == 3 && !m_owner)
        return;
    m_tab = index;
    showTab(index);
    if (m_onTab)
        m_onTab(index);
}

void PhoneHome::showTab(int index)
{
    // On the first show of Reports, the real screen is inserted at 3, which pushes the blank to 4.
    // Removing the blank then puts More back at 4.
    if (index == 3 && !m_made[3]) {
        QWidget *reports =
            registry::screen(QStringLiteral("ReportsScreen"), {}, QStringLiteral("Reports"));
        QWidget *blank = m_pages->widget(3);
        m_pages->insertWidget(3, reports);
        m_pages->removeWidget(blank);
        blank->deleteLater();
        m_made[3] = reports;
    }
    m_pages->setCurrentIndex(index);
    m_nav->setSelected(index);
    const QString title = titleOf(index);
    m_bar->setVisible(!title.isEmpty());
    m_bar->setTitle(title);
    // Only the dashboard and Sales tabs offer the button. It is placed after its visibility is set
    // and raised to stay above its siblings.
    m_newBill->setVisible(index == 0 || index == 1);
    placeButton();
    if (m_newBill->isVisible())
        m_newBill->raise();
}

void PhoneHome::resizeEvent(QResizeEvent *)
{
    placeButton();
}

void PhoneHome::placeButton()
{
    m_newBill->adjustSize();
    const QSize s = m_newBill->sizeHint();
    // The button sits 16 px from the right edge and 16 px above the nav. For example, with a
    // 400×800 home, a 56 px nav and a 120×48 hint, it lands at x=264, y=680.
    m_newBill->setGeometry(width() - s.width() - 16, height() - m_nav->height() - s.height() - 16,
                           s.width(), s.height());
}

QCoro::Task<void> PhoneHome::_newSale()
{
    // The QPointer is taken before the await, because the home may be destroyed while the bill
    // screen is open. After resuming, the code reaches the home only through self.
    QPointer<PhoneHome> self = this;
    QWidget *counter =
        registry::screen(QStringLiteral("PosScreen"), {}, QStringLiteral("New Bill"));
    co_await nav::push(this, counter);
    // Only the dashboard is refreshed: a new bill changes its figures.
    if (nav::isOpen(self) && self->m_dashboard)
        dashboard::reload(self->m_dashboard);
}
