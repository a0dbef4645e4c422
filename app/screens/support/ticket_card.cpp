/*
 * Draws one ticket as a clickable, focusable panel. The top row has the number and relative time,
 * then the subject and latest message are each clamped to two lines. The bottom row has a status
 * dot and label coloured by ticketStatusLook, the topic line, and an "ACTION NEEDED" tag when
 * actionNeeded says so. A left press and release inside the card, or the keyboard activation set
 * up through markPressable, calls open. open pushes the ticket's conversation and runs the
 * onClosed callback once it closes, while focus changes swap the border.
 */
#include "screens/support/ticket_card.h"

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/elided_label.h"
#include "components/ui.h"
#include "screens/support/data/ticket_data.h"
#include "screens/support/support.h"
#include "ui/keyboard.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

TicketCard::TicketCard(json::object ticket, std::function<void()> onClosed, QWidget *parent)
    : Surface(parent), m_ticket(std::move(ticket)), m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("ticketCard"));
    setLook(theme::Surface::Panel);
    setHoverFill(QColor(theme::rowHover));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Keyboard activation calls the same open as a tap.
    keyboard::markPressable(this, [this] { open(); });
    // The height follows the width: subject and message wrap over up to two lines each.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(6);

    auto *top = new QHBoxLayout();
    auto *number =
        new ElidedLabel(QStringLiteral("TICKET #") + support::ticketNumber(m_ticket), this);
    number->setObjectName(QStringLiteral("ticketNumber"));
    number->setLook(theme::Text::CaptionStrong, QColor(theme::muted));
    number->setLetterSpacing(1.2);
    top->addWidget(number, 1);
    // The time comes from activityTime and is fixed when the card is built.
    auto *when = ui::label(support::_when(support::activityTime(m_ticket)), theme::Text::Caption,
                           QColor(theme::muted), this);
    when->setObjectName(QStringLiteral("ticketWhen"));
    top->addWidget(when, 0, Qt::AlignRight);
    col->addLayout(top);

    auto *subject = new ClampLabel(common::str(m_ticket, "subject"), 2, this);
    subject->setObjectName(QStringLiteral("ticketSubject"));
    subject->setLook(theme::Text::Section, QColor(theme::ink));
    col->addWidget(subject);

    const QString last = support::preview(m_ticket);
    // With no preview the message row is left out, so the card is one block shorter.
    if (!last.isEmpty()) {
        auto *message = new ClampLabel(last, 2, this);
        message->setObjectName(QStringLiteral("ticketPreview"));
        message->setLook(theme::Text::Body, QColor(theme::slate));
        col->addWidget(message);
    }

    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    theme::surface(divider, theme::Surface::Divider);
    col->addSpacing(2);
    col->addWidget(divider);
    col->addSpacing(2);

    const QString status = common::str(m_ticket, "status");
    const support::StatusLook look = support::ticketStatusLook(status);
    auto *bottom = new QHBoxLayout();
    bottom->setSpacing(6);
    auto *dot = new Surface(this);
    dot->setFill(look.colour)->setRadius(4);
    dot->setFixedSize(8, 8);
    bottom->addWidget(dot, 0, Qt::AlignVCenter);
    auto *statusLabel = ui::label(look.label, theme::Text::DetailStrong, look.colour, this);
    statusLabel->setObjectName(QStringLiteral("ticketStatus"));
    bottom->addWidget(statusLabel);
    bottom->addSpacing(8);
    auto *topic = new ElidedLabel(support::topicLine(m_ticket), this);
    topic->setObjectName(QStringLiteral("ticketTopic"));
    topic->setLook(theme::Text::Detail, QColor(theme::muted));
    // The Ignored horizontal policy lets the topic shrink and elide instead of widening the row.
    topic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bottom->addWidget(topic, 1);
    if (support::actionNeeded(m_ticket)) {
        auto *tag =
            ui::label(QStringLiteral("ACTION NEEDED"), theme::Text::Tag, QColor(theme::gold), this);
        tag->setObjectName(QStringLiteral("actionNeeded"));
        theme::mark(tag, "outlineTag", QStringLiteral("roomy"));
        theme::mark(tag, "spaced");
        bottom->addWidget(tag, 0, Qt::AlignVCenter);
    }
    col->addLayout(bottom);
}

QCoro::Task<void> TicketCard::open()
{
    // The callback and the id are copied into the coroutine before the await, so what runs after
    // the conversation closes does not read the card's members.
    const std::function<void()> onClosed = m_onClosed;
    const json::value *id = json::at(m_ticket, "id");
    // A ticket without an "id" passes an empty json value.
    const json::value ticketId = id ? *id : json::value();
    co_await support::openTicket(this, ticketId);
    if (onClosed)
        onClosed();
}

void TicketCard::mousePressEvent(QMouseEvent *e)
{
    // Only a left press arms a tap. Every press is accepted, so it does not travel on to the
    // parent widgets.
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    e->accept();
}

void TicketCard::mouseReleaseEvent(QMouseEvent *e)
{
    // A tap needs a left press and a left release on the card. Releasing after dragging off the
    // card only clears the press.
    const bool inside = rect().contains(e->position().toPoint());
    const bool tap = e->button() == Qt::LeftButton && m_pressed && inside;
    m_pressed = false;
    if (tap)
        open();
}

void TicketCard::focusInEvent(QFocusEvent *e)
{
    showFocus(true);
    Surface::focusInEvent(e);
}

void TicketCard::focusOutEvent(QFocusEvent *e)
{
    showFocus(false);
    Surface::focusOutEvent(e);
}

void TicketCard::showFocus(bool on)
{
    // Gaining focus gives a 2-pixel border in the focus colour, and losing it restores the 1-pixel
    // borderWide border. For example, tabbing onto a card and then away leaves it as it was.
    setBorder(on ? QColor(theme::focus) : QColor(theme::borderWide), on ? 2.0 : 1.0);
    update();
}
