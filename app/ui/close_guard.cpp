#include "ui/close_guard.h"

#include "net/api.h"
#include "ui/hold.h"
#include "ui/leave.h"
#include "ui/notices.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace closeGuard {

namespace {

const char *const kCloseWatch = "closeGuard";

class CloseWatch final : public QObject {
public:
    explicit CloseWatch(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kCloseWatch));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Close || m_leaving)
            return false;
        const QStringList saves = save::savesUnderway(m_window);
        const std::optional<leave::Loss> loss = leave::lossWithin(m_window);
        if (saves.isEmpty() && !loss)
            return false;
        event->ignore();
        ask();
        return true;
    }

private:
    // The question as things stand: what an entry would lose, and the saves still on their way.
    // It is read again while open, as saves are answered: a save refused meanwhile leaves its
    // entry to lose, one answered says nothing more, and an entry saved meanwhile (its form
    // settled or closed) is named no more: the plain question, when nothing is left.
    static QString question(const QWidget *window)
    {
        const QStringList saves = save::savesUnderway(window);
        const std::optional<leave::Loss> loss = leave::lossWithin(window);
        QString text = QStringLiteral("Close Velmora?");
        if (loss)
            text += u' ' + loss->lost;
        if (!saves.isEmpty())
            text += u' ' + save::stillOnItsWay(saves);
        return text;
    }

    QCoro::Task<void> ask()
    {
        if (m_asking)
            co_return;
        m_asking = true;
        QPointer<CloseWatch> self = this;
        QPointer<QWidget> window = m_window;
        // "Stay" is the answer Enter and Esc give: a key pressed a moment before the question
        // came up (Enter on a form's save) does not close the window.
        std::function<QString()> live = [window] { return window ? question(window) : QString(); };
        auto answer = leave::ask(m_window, QStringLiteral("Close Velmora"), question(m_window),
                                 QStringLiteral("Close"), live);
        const bool yes = co_await answer;
        if (!self || !m_window)
            co_return;
        m_asking = false;
        if (!yes)
            co_return;
        m_leaving = true;
        // What has not gone out by now never will: the user has left.
        Api::abortChanges();
        m_window->close();
    }

    QPointer<QWidget> m_window;
    bool m_asking = false;
    bool m_leaving = false;
};

} // namespace

void install(QWidget *window)
{
    if (!window ||
        window->findChild<CloseWatch *>(QLatin1String(kCloseWatch), Qt::FindDirectChildrenOnly))
        return;
    new CloseWatch(window);
}

} // namespace closeGuard
