/*
 * Builds the support list screen: an app bar with a refresh action, then a column at most
 * maxContentWidth wide holding the contact panel, the status tabs and a PagedList of TicketCards
 * read from /tickets. m_status is the one filter state. setStatus changes it, restyles the tabs
 * through rebuildTabs and gives the list a new query and empty text. Refresh, F5, a closed card
 * and a saved new ticket only reload the same query. The call and mail buttons are made only when
 * the support meta data has a mobile number or an email.
 */
#include "screens/support/support_screen.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"
#include "screens/info/links.h"

#include "screens/support/data/ticket_data.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/ticket_card.h"
#include "session/meta.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int maxContentWidth = 920;

// An empty status means all tickets, so the key is left out rather than sent empty. For example,
// "open" gives {"status": "open"} and "" gives {}.
json::object statusQuery(const QString &status)
{
    json::object params;
    if (!status.isEmpty())
        params["status"] = json::js(status);
    return params;
}

// Builds one 40×40 contact button with a brand-coloured 20×20 icon, using name as its object name.
QToolButton *contactButton(const QString &icon, const QString &tip, const QString &name,
                           QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(icons::icon(icon, QColor(theme::brand)));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(40, 40);
    theme::mark(b, "tileButton");
    return b;
}

} // namespace

SupportScreen::SupportScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SupportScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The action holds a guarded pointer, so a click after the screen is destroyed does nothing.
    // m_list is set further down, which works because the action only runs on a click after
    // construction.
    QPointer<SupportScreen> self = this;
    auto *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->m_list->reload();
    });
    root->addWidget(
        new VAppBar(QStringLiteral("Customer Support"), QList<QWidget *>{refresh}, this));

    auto *page = new QWidget(this);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(page);
    column->setObjectName(QStringLiteral("supportColumn"));
    column->setMaximumWidth(maxContentWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // The top bar and the tabs stay above the rows, at the column's full width.
    col->addWidget(_topBar());
    col->addWidget(_tabs());

    PagedList::Options o;
    o.path = QStringLiteral("/tickets");
    // m_status is still empty here, so the first load asks for all tickets.
    o.params = statusQuery(m_status);
    o.emptyText = support::emptyText(m_status);
    o.flat = true;
    // Each row is a TicketCard given the list's reload, so closing a ticket's conversation
    // refreshes the list.
    o.itemBuilder = [](QWidget *, const json::object &ticket,
                       std::function<void()> reload) -> QWidget * {
        return new TicketCard(ticket, reload);
    };
    m_list = new PagedList(std::move(o), column);
    m_list->setObjectName(QStringLiteral("ticketList"));
    col->addWidget(m_list, 1);
    root->addWidget(page, 1);
    // Marks the tab whose value equals the empty m_status, "All", as selected once all tabs exist.
    rebuildTabs();
}

QString SupportScreen::callLink()
{
    // The meta data is read again at each call. For example, mobile "+100200" gives "tel:+100200",
    // and no mobile gives an empty link.
    const QString mobile = common::str(Meta::support(), "mobile");
    return mobile.isEmpty() ? QString() : QStringLiteral("tel:") + mobile;
}

QString SupportScreen::mailLink()
{
    const QString email = common::str(Meta::support(), "email");
    // An empty email gives an empty link, so _topBar makes no mail button. Otherwise the link
    // carries a fixed, percent-encoded subject.
    return email.isEmpty()
               ? QString()
               : QStringLiteral("mailto:") + email + QStringLiteral("?subject=Velmora%20support");
}

QWidget *SupportScreen::_topBar()
{
    auto *holder = new QWidget(this);
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(12, 12, 12, 4);
    auto *bar = new Surface(holder);
    bar->setObjectName(QStringLiteral("supportTopBar"));
    bar->setLook(theme::Surface::Panel);
    outer->addWidget(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(
        ui::label(QStringLiteral("Need help?"), theme::Text::Section, QColor(theme::ink), bar));
    auto *sub = ui::label(QStringLiteral("We reply within one working day"), theme::Text::Detail,
                          QColor(theme::muted), bar);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);

    // Each link is read once while the bar is built, and the click lambda keeps that copy.
    const QString call = callLink();
    if (!call.isEmpty()) {
        m_call = contactButton(QStringLiteral("phone"), QStringLiteral("Call support"),
                               QStringLiteral("callSupport"), bar);
        connect(m_call, &QToolButton::clicked, this,
                [this, call] { info::openLink(this, QUrl(call)); });
        row->addWidget(m_call);
    }
    const QString mail = mailLink();
    if (!mail.isEmpty()) {
        m_mail = contactButton(QStringLiteral("mail"), QStringLiteral("Email support"),
                               QStringLiteral("mailSupport"), bar);
        connect(m_mail, &QToolButton::clicked, this,
                [this, mail] { info::openLink(this, QUrl(mail)); });
        row->addWidget(m_mail);
    }
    auto *add = new Tap(QStringLiteral("New ticket"), bar);
    add->setObjectName(QStringLiteral("newTicketButton"));
    add->setProperty("filled", true);
    add->setIcon(icons::icon(QStringLiteral("add"), Qt::white));
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QPushButton::clicked, this, [this] { _newTicket(); });
    row->addWidget(add);
    // Focus given to the screen goes to the "New ticket" button.
    setFocusProxy(add);
    return holder;
}

QWidget *SupportScreen::_tabs()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("statusTabs"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 4, 12, 8);
    row->setSpacing(0);
    // Each pair is the status value sent to the server and the tab's label. The empty value is the
    // "All" tab, and "answered" is shown as "Replied".
    const std::pair<const char *, const char *> tabs[] = {
        {"", "All"}, {"open", "Open"}, {"answered", "Replied"}, {"closed", "Closed"}};
    for (const auto &[status, label] : tabs) {
        const QString value = QString::fromLatin1(status);
        auto *tab = new QPushButton(QString::fromLatin1(label), strip);
        // The empty value gives the object name "tab_all"; the others give names such as
        // "tab_open".
        tab->setObjectName(QStringLiteral("tab_") +
                           (value.isEmpty() ? QStringLiteral("all") : value));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFixedHeight(42);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(tab, &QPushButton::clicked, this, [this, value] { setStatus(value); });
        row->addWidget(tab, 1);
        // m_tabs keeps each value with its button, so rebuildTabs can restyle the tabs without
        // rebuilding them.
        m_tabs.append({value, tab});
    }
    return strip;
}

void SupportScreen::rebuildTabs()
{
    for (const auto &[value, tab] : m_tabs) {
        const bool on = value == m_status;
        tab->setProperty("selected", on);
        theme::text(tab, theme::Text::BodyStrong, QColor(on ? theme::ink : theme::muted));
        theme::mark(tab, "underTab");
    }
}

void SupportScreen::setStatus(const QString &status)
{
    // Clicking the tab already chosen does nothing, so the list is not fetched again.
    if (status == m_status)
        return;
    m_status = status;
    rebuildTabs();
    // Both the empty text and the query follow the new status. For example, "closed" sends
    // {"status": "closed"} to the same path.
    m_list->setEmptyText(support::emptyText(m_status));
    m_list->setQuery(m_list->path(), statusQuery(m_status));
}

QCoro::Task<void> SupportScreen::_newTicket()
{
    QPointer<SupportScreen> self = this;
    // Waits until the new ticket form closes; it closes with true only when a ticket was created.
    const json::value saved = co_await nav::push(this, new NewTicketScreen());
    // The screen may have been destroyed or left while the form was open; in that case nothing is
    // touched.
    if (!self || !nav::isOpen(self))
        co_return;
    // Only a boolean true reloads the list. A cancelled form gives no boolean and leaves the list
    // as it is.
    if (saved.is_bool() && saved.get_bool())
        m_list->reload();
}

void SupportScreen::keyPressEvent(QKeyEvent *e)
{
    // F5 reloads like the refresh action and stops the key here; every other key goes on to
    // QWidget.
    if (e->key() == Qt::Key_F5) {
        m_list->reload();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
