#include "kit/loader.h"

#include "components/app_loader.h"
#include "components/error_view.h"
#include "ui/keyboard.h"
#include "ui/nav.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <utility>

Loader::Loader(Load load, Builder builder, QWidget *parent)
    : QWidget(parent), m_load(std::move(load)), m_builder(std::move(builder)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("loader"));
    setFocusPolicy(Qt::ClickFocus);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild(false);
}

const json::value &Loader::data() const
{
    static const json::value none;
    return m_data ? *m_data : none;
}

void Loader::showEvent(QShowEvent *)
{
    if (m_started)
        return;
    m_started = true;
    reload();
}

void Loader::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        reload();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

QCoro::Task<void> Loader::reload()
{
    QPointer<Loader> self = this;
    m_started = true;
    // A newer reload overtakes an older one still running: only the latest may set the state.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error = nullptr;
    rebuild(false);
    json::value result;
    std::exception_ptr failure;
    try {
        result = co_await m_load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !nav::isOpen(self) || generation != m_generation)
        co_return;
    m_loading = false;
    if (failure) {
        m_error = failure;
        rebuild(false);
    } else {
        m_data = std::make_shared<json::value>(std::move(result));
        m_handedOver = false;
        m_error = nullptr;
        rebuild(true);
    }
    Q_EMIT finished();
}

json::value Loader::takeData()
{
    m_handedOver = true;
    std::shared_ptr<json::value> held = std::exchange(m_data, nullptr);
    if (!held)
        return {};
    if (held.use_count() > 1)
        return *held; // a reader still shares it
    return std::move(*held);
}

void Loader::setView(QWidget *w)
{
    // The keyboard was in the old view, or nowhere useful yet (on the screen or the loader
    // while the content loads): the new view's entry takes it.
    const QWidget *focused = window()->focusWidget();
    const bool placeFocus = !focused || focused == this || focused->isAncestorOf(this) ||
                            (m_view && m_view->isAncestorOf(focused));
    if (m_view) {
        m_layout->removeWidget(m_view);
        m_view->hide();
        // Out of the tree at once, so nothing finds the old view before it is gone.
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    m_view = w;
    if (w) {
        m_layout->addWidget(w, 1);
        // Shown now rather than when the layout gets to it, so that its controls can take the
        // keyboard at once.
        if (isVisible())
            w->show();
    }
    if (w && placeFocus && isVisible())
        keyboard::focusEntry(keyboard::screenOf(this));
}

void Loader::rebuild(bool dataChanged)
{
    const bool noData = data().is_null() && !m_handedOver;
    if (m_loading && noData && m_error == nullptr && !dataChanged) {
        if (m_shown != Shown::Loading) {
            auto *holder = new QWidget(this);
            holder->setObjectName(QStringLiteral("loadingView"));
            auto *l = new QVBoxLayout(holder);
            l->addWidget(new AppLoader(130, holder), 0, Qt::AlignCenter);
            setView(holder);
            m_shown = Shown::Loading;
        }
        return;
    }
    if (m_error && noData) {
        setView(new ErrorView(
            m_error, [this] { reload(); }, this));
        m_shown = Shown::Error;
        return;
    }
    if (m_shown != Shown::Content || dataChanged) {
        QWidget *content = m_builder ? m_builder(this, data(), [this] { reload(); }) : nullptr;
        if (!content)
            content = new QWidget(this);
        content->setParent(this);
        setView(content);
        m_shown = Shown::Content;
    }
}
