#pragma once
// The card of one ticket in the list: its number and the time of its latest activity, the
// subject, the latest message, and a line with the status, topic, priority and, when the
// support team waits for the shop, "ACTION NEEDED". A click, Enter or Space opens the ticket's
// conversation; when that closes, the callback runs (the list reloads).

#include "base/json.h"
#include "components/surface.h"

#include <functional>
#include <qcoro/qcorotask.h>

class TicketCard : public Surface {
    Q_OBJECT
public:
    TicketCard(json::object ticket, std::function<void()> onClosed, QWidget *parent = nullptr);

    const json::object &ticket() const { return m_ticket; }
    // Opens the conversation and runs the callback once it has closed.
    QCoro::Task<void> open();

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    void showFocus(bool on);

    json::object m_ticket;
    std::function<void()> m_onClosed;
    bool m_pressed = false;
};
