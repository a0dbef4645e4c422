#pragma once
// One support ticket as a conversation: a summary box, the messages as bubbles (the shop's own
// on the right, the support team's on the left) with their files, and a reply bar with an
// optional file. "Solved" closes the ticket; a reply to a closed ticket reopens it on the
// server, and the thread shows whatever status the server returns after each reload.

#include "base/json.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class Loader;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Spinner;
class VAppBar;

// One message of the thread.
class Bubble : public QWidget {
    Q_OBJECT
public:
    explicit Bubble(json::object message, QWidget *parent = nullptr);
    const json::object &message() const { return m_message; }
    // The attachment chip (none when the message carries no file).
    QWidget *chip() const { return m_chip; }
    void setMaxBubbleWidth(int px);

private:
    json::object m_message;
    QWidget *m_box = nullptr;
    QLabel *m_body = nullptr;
    QWidget *m_chip = nullptr;
};

class TicketScreen : public QWidget {
    Q_OBJECT
public:
    explicit TicketScreen(json::value id, QWidget *parent = nullptr);

    const json::value &id() const { return m_id; }
    // The ticket of the last load (none before the first load has finished).
    const std::optional<json::object> &ticket() const { return m_ticket; }
    Loader *loader() const { return m_loader; }
    VAppBar *appBar() const { return m_bar; }
    QToolButton *solvedButton() const { return m_solved; }
    QPlainTextEdit *replyField() const { return m_reply; }
    QPushButton *sendButton() const { return m_send; }
    std::optional<QString> attachment() const { return m_attachment; }
    bool sending() const { return m_sending; }

    QCoro::Task<void> _send();
    QCoro::Task<void> _close();
    QCoro::Task<void> _pick();
    void _setAttachment(std::optional<QString> path);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *_thread(const json::value &data);
    QWidget *_composer();
    void setTicket(const json::value &data);
    void setSending(bool on);
    void rebuildAttachment();
    int bubbleLimit() const;
    void fitBubbles();

    json::value m_id;
    std::optional<json::object> m_ticket;
    // The thread shown: the reply it came in, kept alive, and its messages where they sit in it
    // (a thread may hold thousands), built into bubbles as they come into view.
    std::shared_ptr<const json::value> m_threadReply;
    std::vector<const json::object *> m_messages;
    std::optional<QString> m_attachment;
    bool m_sending = false;
    VAppBar *m_bar = nullptr;
    QToolButton *m_solved = nullptr;
    Loader *m_loader = nullptr;
    QPlainTextEdit *m_reply = nullptr;
    QPushButton *m_send = nullptr;
    Spinner *m_spinner = nullptr;
    QWidget *m_chip = nullptr;
    QLabel *m_chipName = nullptr;
    QLabel *m_replyError = nullptr; // why the server refused the last reply
};
