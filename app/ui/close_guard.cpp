#include "ui/close_guard.h"

#include "net/api.h"
#include "ui/leave.h"
#include "ui/notices.h"
#include "ui/save_runner.h"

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
        ask(saves, loss);
        return true;
    }

private:
    QCoro::Task<void> ask(QStringList saves, std::optional<leave::Loss> loss)
    {
        if (m_asking)
            co_return;
        m_asking = true;
        QPointer<CloseWatch> self = this;
        bool yes = false;
        if (loss) {
            // An entry would be lost: "Stay" is the answer Enter and Esc give.
            QString question = QStringLiteral("Close Velmora? ") + loss->lost;
            if (!saves.isEmpty())
                question += u' ' + save::stillOnItsWay(saves);
            auto answer = leave::ask(m_window, QStringLiteral("Close Velmora"), question,
                                     QStringLiteral("Close"));
            yes = co_await answer;
        } else {
            auto answer =
                common::confirm(m_window, QStringLiteral("Close Velmora"),
                                save::stillOnItsWay(saves) + QStringLiteral(" Close anyway?"));
            yes = co_await answer;
        }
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
