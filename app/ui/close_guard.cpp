#include "ui/close_guard.h"

#include "net/api.h"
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
        if (watched != m_window || event->type() != QEvent::Close || m_leaving ||
            Api::changesUnderway() == 0)
            return false;
        event->ignore();
        ask();
        return true;
    }

private:
    QCoro::Task<void> ask()
    {
        if (m_asking)
            co_return;
        m_asking = true;
        QPointer<CloseWatch> self = this;
        auto answer = common::confirm(m_window, QStringLiteral("Close Velmora"),
                                      save::stillOnItsWay() + QStringLiteral(" Close anyway?"));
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
