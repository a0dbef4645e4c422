#include "interim.h"

#include "api.h"
#include "components/app_loader.h"
#include "glyphs.h"
#include "nav.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace interim {

AppBar::AppBar(const QString &title, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setProperty("appBar", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 12, 0);
    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(glyphs::icon(QStringLiteral("arrow_back"), Qt::white, 22));
    back->setIconSize(QSize(22, 22));
    connect(back, &QToolButton::clicked, this, [this] {
        if (auto *n = nav::Navigator::of(this))
            n->back();
    });
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("appBarTitle"));
    label->setProperty("appBarTitle", true);
    row->addWidget(back);
    row->addWidget(label, 1);
}

QString ErrorView::textOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.message;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

ErrorView::ErrorView(std::exception_ptr error, std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorView"));
    auto *col = new QVBoxLayout(this);
    col->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel(this);
    icon->setPixmap(glyphs::pixmap(QStringLiteral("cloud_off"), QColor(theme::muted), 48));
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(textOf(error), this);
    text->setObjectName(QStringLiteral("errorText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *button = new QPushButton(QStringLiteral("Retry"), this);
    button->setObjectName(QStringLiteral("retryButton"));
    connect(button, &QPushButton::clicked, this, [retry] { retry(); });
    col->addWidget(icon);
    col->addWidget(text);
    col->addSpacing(8);
    col->addWidget(button, 0, Qt::AlignCenter);
}

Loader::Loader(Load load, Builder builder, QWidget *parent)
    : QWidget(parent), m_load(std::move(load)), m_builder(std::move(builder)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("loader"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { reload(); });
    rebuild();
}

void Loader::showEvent(QShowEvent *)
{
    if (m_started)
        return;
    m_started = true;
    reload();
}

QCoro::Task<void> Loader::reload()
{
    QPointer<Loader> self = this;
    m_loading = true;
    m_error = nullptr;
    rebuild();
    try {
        json::value data = co_await m_load();
        if (!self)
            co_return;
        m_data = std::move(data);
    } catch (...) {
        if (!self)
            co_return;
        m_error = std::current_exception();
    }
    m_loading = false;
    rebuild();
}

void Loader::rebuild()
{
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    if (m_loading && !m_data) {
        auto *holder = new QWidget(this);
        auto *col = new QVBoxLayout(holder);
        col->addWidget(new AppLoader(130, holder), 0, Qt::AlignCenter);
        m_view = holder;
    } else if (m_error && !m_data) {
        m_view = new ErrorView(
            m_error, [this] { reload(); }, this);
    } else {
        m_view = m_builder(m_data ? *m_data : json::value(), [this] { reload(); });
        m_view->setParent(this);
    }
    m_layout->addWidget(m_view);
    m_view->show();
}

} // namespace interim
