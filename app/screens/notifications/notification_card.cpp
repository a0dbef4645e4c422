/*
 * Builds one notification card from a raw record and handles a tap on it. The constructor reads
 * the record once into m_n, and every later choice (fill, border, dot, picture, time line) is
 * taken from that copy. applyBorder runs again whenever focus changes. tap posts the mark-read
 * when needed, opens the target through openNotificationTarget, then calls the callback given at
 * construction, checking throughout that the card still exists after each await.
 */
#include "screens/notifications/notification_card.h"

#include "base/format.h"
#include "components/net_image.h"
#include "components/ui.h"
#include "net/api.h"
#include "screens/notifications/notifications.h"
#include "ui/hold.h"
#include "ui/keyboard.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

using notifications::NotificationRecord;

namespace {

// The unread dot after the title.
QWidget *dot(QWidget *parent)
{
    auto *d = new Surface(parent);
    d->setObjectName(QStringLiteral("unreadDot"));
    // A radius of half the 8-pixel size makes the dot round.
    d->setFill(QColor(theme::brand))->setRadius(4)->setBorder(QColor());
    d->setFixedSize(8, 8);
    return d;
}

} // namespace

// m_n is built in the initialiser list, before the body calls isUnread, because isUnread reads
// m_n.
NotificationCard::NotificationCard(const json::object &record, std::function<void()> onDone,
                                   QWidget *parent)
    : Surface(parent), m_n(NotificationRecord::of(record)), m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("notificationCard"));
    setFocusPolicy(Qt::StrongFocus);
    keyboard::markPressable(this, [this] { tap(); });
    setCursor(Qt::PointingHandCursor);
    setRadius(10);
    // The fill is chosen once here; nothing in this class changes it after a tap.
    setFill(isUnread() ? QColor(theme::brandWash) : QColor(Qt::white));
    applyBorder(false);

    const notifications::Look look = notifications::notificationLook(m_n.type);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 14, 12);
    row->setSpacing(12);
    QLabel *tile = ui::iconTile(look.icon, QColor(look.colour), 42, 22, this);
    tile->setObjectName(QStringLiteral("kindTile"));
    row->addWidget(tile, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout();
    column->setSpacing(4);
    auto *head = new QHBoxLayout();
    head->setSpacing(8);
    QLabel *title = ui::label(m_n.title, isUnread() ? theme::Text::Item : theme::Text::Item,
                              QColor(theme::ink), this);
    title->setObjectName(QStringLiteral("notificationTitle"));
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    head->addWidget(title, 1);
    if (isUnread())
        head->addWidget(dot(this), 0, Qt::AlignTop);
    column->addLayout(head);
    if (!m_n.body.isEmpty()) {
        QLabel *body = ui::label(m_n.body, theme::Text::Body, QColor(theme::slate), this);
        body->setObjectName(QStringLiteral("notificationBody"));
        body->setWordWrap(true);
        body->setTextFormat(Qt::PlainText);
        column->addWidget(body);
    }
    if (!m_n.image.isEmpty()) {
        m_picture = new NetImage(m_n.image, 140, nullptr, NetImage::Fit::Cover, this);
        m_picture->setObjectName(QStringLiteral("notificationImage"));
        // Freeing both width limits and using an expanding policy lets the picture span the whole
        // column.
        m_picture->setMinimumWidth(0);
        m_picture->setMaximumWidth(QWIDGETSIZE_MAX);
        m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_picture->setRadius(8);
        // A picture that cannot be shown leaves no gap.
        QPointer<NetImage> picture = m_picture;
        // The connection's context is the card, so the handler goes away with the card; the
        // QPointer also checks the picture itself before hiding it.
        connect(m_picture, &NetImage::finished, this, [picture](bool ok) {
            if (picture && !ok)
                picture->hide();
        });
        column->addSpacing(4);
        column->addWidget(m_picture);
    }
    if (m_n.createdAt) {
        // The time is measured against the clock at construction, so the line does not advance
        // while the card stays on screen.
        QLabel *time =
            ui::label(notifications::timeLine(*m_n.createdAt, QDateTime::currentDateTime()),
                      theme::Text::Caption, QColor(theme::muted), this);
        time->setObjectName(QStringLiteral("notificationTime"));
        column->addWidget(time);
    }
    row->addLayout(column, 1);
}

void NotificationCard::applyBorder(bool focused)
{
    // Focus outranks the unread accent: a focused card shows the 2-pixel focus border whatever its
    // read state.
    if (focused)
        setBorder(QColor(theme::focus), 2);
    else if (isUnread())
        setBorder(ui::withAlpha(theme::brand, 0.25), 1);
    else
        setBorder(QColor(theme::borderFaint), 1);
}

QCoro::Task<void> NotificationCard::tap()
{
    // m_tapping stays set until the target has been handled, so a second click or key press in
    // between returns at once.
    if (m_tapping)
        co_return;
    m_tapping = true;
    QPointer<NotificationCard> self = this;
    // Copies: the card may be gone when the opened screen closes.
    const NotificationRecord n = m_n;
    const std::function<void()> done = m_onDone;
    const QString id = common::str(n.id);
    // No post is sent when the notification is already read or when its id reads as empty text,
    // e.g. a record without an id.
    if (!n.read && !id.isEmpty()) {
        // The list stays until the answer is in; a mark-read is no save to ask about.
        save::Hold hold(keyboard::screenOf(this), save::Hold::Kind::Step);
        try {
            co_await Api::post(QStringLiteral("/notifications/") + Api::seg(id) +
                               QStringLiteral("/read"));
        } catch (...) {
            // The target still opens; the card keeps its unread look after the reload.
        }
    }
    // The target opens only while the card exists and nav::isOpen accepts it. Failures while
    // opening are swallowed, so the flag reset and the callback below still run.
    if (self && nav::isOpen(self)) {
        try {
            co_await notifications::openNotificationTarget(self, n.type, n.data);
        } catch (...) {
        }
    }
    if (self)
        self->m_tapping = false;
    // The copied callback runs even when the card has been destroyed in the meantime.
    if (done)
        done();
}

void NotificationCard::mouseReleaseEvent(QMouseEvent *e)
{
    // Other buttons, and releases outside the card, go on to Surface.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        tap();
    else
        Surface::mouseReleaseEvent(e);
}

void NotificationCard::focusInEvent(QFocusEvent *e)
{
    // Focus changes only the border; on focus loss applyBorder puts back the read or unread
    // border.
    applyBorder(true);
    Surface::focusInEvent(e);
}

void NotificationCard::focusOutEvent(QFocusEvent *e)
{
    applyBorder(false);
    Surface::focusOutEvent(e);
}
