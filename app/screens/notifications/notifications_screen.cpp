/*
 * Builds the notifications screen: an app bar with refresh and Read all, then a PagedList of
 * NotificationCards with the All/Unread chips as its header, centred in a column. The filter lives
 * in m_unreadOnly; setUnreadOnly changes it and swaps the list's query and empty text. Each card's
 * tap callback runs afterTap, which reloads the list and fetches the unread count again. _readAll
 * posts read-all, updates the global count and reloads the list.
 */
#include "screens/notifications/notifications_screen.h"

#include "components/chip_button.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"
#include "kit/unread_count.h"
#include "net/api.h"
#include "screens/notifications/data/notification_record.h"
#include "screens/notifications/notification_card.h"
#include "ui/hold.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The cards stay readable on wide windows.
constexpr int kColumnWidth = 880;
} // namespace

NotificationsScreen::NotificationsScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NotificationsScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The lambdas capture a QPointer, so a click or callback that arrives after the screen is gone
    // does nothing.
    QPointer<NotificationsScreen> self = this;
    m_readAll = new QToolButton(this);
    m_readAll->setObjectName(QStringLiteral("readAllButton"));
    m_readAll->setText(QStringLiteral("Read all"));
    m_readAll->setToolTip(QStringLiteral("Mark every notification read"));
    m_readAll->setProperty("iconName", QStringLiteral("done_all"));
    m_readAll->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_readAll->setIconSize(QSize(20, 20));
    m_readAll->setFixedHeight(38);
    m_readAll->setCursor(Qt::PointingHandCursor);
    connect(m_readAll, &QToolButton::clicked, this, [self] {
        if (self)
            self->_readAll();
    });
    // The stand-in for pull-to-refresh: the list starts over (F5 does the same).
    QToolButton *refresh = VAppBar::refreshAction([self] {
        if (self && self->m_list)
            self->m_list->refresh();
    });
    outer->addWidget(new VAppBar(QStringLiteral("Notifications"), {refresh, m_readAll}, this));

    PagedList::Options o;
    o.path = QStringLiteral("/notifications");
    // The list starts with the filter's default, which is All.
    o.params = notifications::listQuery(m_unreadOnly);
    o.emptyText = notifications::emptyText(m_unreadOnly);
    o.flat = true;
    // chips() also creates m_all and m_unread. setFocusProxy at the end and setUnreadOnly both
    // rely on them, so chips() must run here first.
    o.header = chips();
    // The list's own callback is ignored; each card calls afterTap instead, through the guarded
    // pointer.
    o.itemBuilder = [self](QWidget *, const json::object &record,
                           std::function<void()>) -> QWidget * {
        return new NotificationCard(record, [self] {
            if (self)
                self->afterTap();
        });
    };
    m_list = new PagedList(std::move(o));
    m_list->setObjectName(QStringLiteral("notificationsList"));

    m_column = new QWidget(this);
    auto *columnLayout = new QVBoxLayout(m_column);
    columnLayout->setContentsMargins(0, 4, 0, 0);
    columnLayout->addWidget(m_list);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The weight of 1000 gives the column nearly all the width until resizeEvent's maximum caps
    // it. The two equal side stretches then share what is left and centre the column, e.g. 1200
    // wide gives 880 with about 160 on each side.
    row->addWidget(m_column, 1000);
    row->addStretch(1);
    outer->addLayout(row, 1);
    setFocusProxy(m_all);
}

QWidget *NotificationsScreen::chips()
{
    auto *strip = new QWidget();
    strip->setObjectName(QStringLiteral("filterChips"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(8);
    m_all = new ChipButton(QStringLiteral("All"), {}, strip);
    m_all->setObjectName(QStringLiteral("chip_all"));
    m_unread = new ChipButton(QStringLiteral("Unread"), {}, strip);
    m_unread->setObjectName(QStringLiteral("chip_unread"));
    m_all->setSelected(true);
    row->addWidget(m_all);
    row->addWidget(m_unread);
    row->addStretch(1);
    connect(m_all, &ChipButton::clicked, this, [this] { setUnreadOnly(false); });
    connect(m_unread, &ChipButton::clicked, this, [this] { setUnreadOnly(true); });
    return strip;
}

void NotificationsScreen::setUnreadOnly(bool unreadOnly)
{
    // The chips are set on every call, even when the filter does not change, so the selection
    // always matches m_unreadOnly.
    m_all->setSelected(!unreadOnly);
    m_unread->setSelected(unreadOnly);
    if (unreadOnly == m_unreadOnly)
        return;
    m_unreadOnly = unreadOnly;
    // The empty text is set before the new query, so the restarted list shows the right message if
    // the filter leaves nothing.
    m_list->setEmptyText(notifications::emptyText(unreadOnly));
    m_list->setQuery(QStringLiteral("/notifications"), notifications::listQuery(unreadOnly));
}

void NotificationsScreen::afterTap()
{
    m_list->reload();
    // refreshUnread's task is not awaited; the count updates whenever its reply arrives.
    notifications::refreshUnread();
}

QCoro::Task<void> NotificationsScreen::_readAll()
{
    // The flag and the disabled button together stop a second request while one is still out.
    if (m_readingAll)
        co_return;
    m_readingAll = true;
    m_readAll->setEnabled(false);
    QPointer<NotificationsScreen> self = this;
    // A mark-read is no save: the window closes without asking while it is on its way.
    save::Hold hold(this, save::Hold::Kind::Step);
    try {
        co_await Api::post(QStringLiteral("/notifications/read-all"));
        // The hold is released by hand in both branches, before any error is shown or the list
        // reloads.
        hold.release();
    } catch (...) {
        hold.release();
        // The exception is kept for showError, which runs only when the screen still exists and is
        // open.
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        m_readingAll = false;
        m_readAll->setEnabled(true);
        if (nav::isOpen(self))
            common::showError(this, error);
        co_return;
    }
    // The global count is updated even if the screen was destroyed while waiting; only the
    // screen's own state needs self.
    notifications::markAllRead();
    if (!self)
        co_return;
    m_readingAll = false;
    m_readAll->setEnabled(true);
    if (nav::isOpen(self))
        m_list->reload();
}

void NotificationsScreen::resizeEvent(QResizeEvent *)
{
    // Wide windows cap the column at kColumnWidth; narrow ones let it take the full width.
    m_column->setMaximumWidth(common::isWide(this) ? kColumnWidth : QWIDGETSIZE_MAX);
}
