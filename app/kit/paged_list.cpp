#include "kit/paged_list.h"

#include "base/format.h"
#include "components/app_loader.h"
#include "components/desk_header.h"
#include "components/error_view.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "net/api.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The rows' holder asks for its full preferred height: a scroll area that resizes its widget
// gives it only its minimum, which would squeeze rows that could be taller.
class RowsHost final : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override
    {
        return layout() ? QSize(0, layout()->sizeHint().height()) : QWidget::minimumSizeHint();
    }
};

constexpr int listView = 0;
constexpr int emptyView = 1;
constexpr int errorView = 2;

int wholePage(double n, int lo, int hi)
{
    if (!std::isfinite(n))
        return lo;
    return int(std::clamp(std::trunc(n), double(lo), double(hi)));
}

} // namespace

PagedList::PagedList(Options options, QWidget *parent)
    : QWidget(parent), m_o(std::move(options)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("pagedList"));
    setFocusPolicy(Qt::ClickFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new Surface(this);
    m_frame->setObjectName(QStringLiteral("listFrame"));
    m_frame->setFill(Qt::transparent);
    outer->addWidget(m_frame);
    m_frameLayout = new QVBoxLayout(m_frame);
    m_frameLayout->setSpacing(10);

    m_timer->setSingleShot(true);
    m_timer->setInterval(searchDelayMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_q = m_search ? m_search->text().trimmed() : QString();
        reload();
    });

    if (m_o.searchable) {
        auto *box = new Surface(m_frame);
        box->setObjectName(QStringLiteral("searchRow"));
        box->setFill(Qt::white)->setBorder(QColor(theme::border))->setRadius(8);
        box->setFixedHeight(44);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 0, 4, 0);
        row->setSpacing(8);
        row->addWidget(ui::iconLabel(QStringLiteral("search"), 20, QColor(theme::brand), box));
        m_search = new QLineEdit(box);
        m_search->setObjectName(QStringLiteral("searchBox"));
        m_search->setPlaceholderText(m_o.hint);
        m_search->setClearButtonEnabled(true);
        m_search->setStyleSheet(QStringLiteral(
            "QLineEdit { border: none; background: transparent; padding: 0; font-size: 14px; }"));
        row->addWidget(m_search, 1);
        auto *refresh = new QToolButton(box);
        refresh->setObjectName(QStringLiteral("refreshButton"));
        refresh->setToolTip(QStringLiteral("Refresh (F5)"));
        refresh->setIcon(icons::icon(QStringLiteral("refresh"), QColor(theme::muted)));
        refresh->setIconSize(QSize(18, 18));
        refresh->setFixedSize(36, 36);
        refresh->setCursor(Qt::PointingHandCursor);
        refresh->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; background: transparent; border-radius: 6px; }"
            "QToolButton:hover { background: #EEF2FB; }"));
        connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
        row->addWidget(refresh);
        m_searchRow = box;
        m_frameLayout->addWidget(box);
        connect(m_search, &QLineEdit::textChanged, this, [this] { m_timer->start(); });
    }
    if (m_o.header) {
        m_o.header->setParent(m_frame);
        m_frameLayout->addWidget(m_o.header, 0, Qt::AlignLeft);
    }
    if (m_o.deskHeader) {
        // The header sits in a holder whose right margin follows the rows' scroll bar, so that
        // its columns stay over the cells.
        m_headerHolder = new QWidget(m_frame);
        auto *h = new QHBoxLayout(m_headerHolder);
        h->setContentsMargins(0, 0, 0, 0);
        m_deskHeader = new DeskHeader(*m_o.deskHeader, m_headerHolder);
        h->addWidget(m_deskHeader);
        m_headerHolder->hide();
    }

    m_views = new QStackedWidget(m_frame);
    m_views->setObjectName(QStringLiteral("listViews"));
    // The table's rows hang straight under its header.
    auto *table = new QVBoxLayout();
    table->setSpacing(0);
    if (m_headerHolder)
        table->addWidget(m_headerHolder);
    table->addWidget(m_views, 1);
    m_frameLayout->addLayout(table, 1);

    // The rows.
    m_scroll = new QScrollArea(m_views);
    m_scroll->setObjectName(QStringLiteral("listScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always scrollable, as the list is on a phone, so that the end of a short list is reached.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: #C6CEDC; border-radius: 4px; min-height: 32px; }"
        "QScrollBar::handle:vertical:hover { background: #9AA6BC; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    m_rowsHost = new RowsHost(m_scroll);
    m_rowsHost->setObjectName(QStringLiteral("rowsHost"));
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_loaderRow = new QWidget(m_rowsHost);
    m_loaderRow->setObjectName(QStringLiteral("loaderRow"));
    auto *loaderLayout = new QHBoxLayout(m_loaderRow);
    loaderLayout->setContentsMargins(0, 4, 0, 4);
    loaderLayout->addWidget(new AppLoader(70, m_loaderRow), 0, Qt::AlignCenter);
    m_loaderRow->hide();
    m_rowsLayout->addWidget(m_loaderRow);
    // Room below the last row (a floating button may sit there).
    m_rowsLayout->addSpacing(110);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rowsHost);
    m_views->addWidget(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (m_headerHolder)
            m_headerHolder->layout()->setContentsMargins(0, 0, max > 0 ? 8 : 0, 0);
    });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > m_scroll->verticalScrollBar()->maximum() - prefetchPx)
            _more();
    });

    // The empty view.
    m_emptyView = new QWidget(m_views);
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    {
        auto *column = new QVBoxLayout(m_emptyView);
        column->setSpacing(8);
        column->addStretch();
        auto *circle = new Surface(m_emptyView);
        circle->setFill(QColor(0xFFE8EEFC))->setRadius(36);
        circle->setFixedSize(72, 72);
        auto *c = new QHBoxLayout(circle);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(ui::iconLabel(QStringLiteral("inbox"), 34, QColor(theme::brand), circle), 0,
                     Qt::AlignCenter);
        column->addWidget(circle, 0, Qt::AlignHCenter);
        column->addSpacing(4);
        auto *title = ui::label(m_o.emptyText, 16, 800, QColor(theme::ink), m_emptyView);
        title->setObjectName(QStringLiteral("emptyText"));
        m_emptyTitle = title;
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        column->addWidget(title);
        auto *hint = ui::label(QStringLiteral("Pull down to refresh"), 13, 500,
                               QColor(theme::muted), m_emptyView);
        hint->setObjectName(QStringLiteral("emptyHint"));
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
        auto *refresh = new QPushButton(QStringLiteral("Refresh"), m_emptyView);
        refresh->setObjectName(QStringLiteral("emptyRefresh"));
        refresh->setProperty("flat", true);
        refresh->setIcon(icons::icon(QStringLiteral("refresh"), QColor(theme::brand)));
        refresh->setCursor(Qt::PointingHandCursor);
        connect(refresh, &QPushButton::clicked, this, [this] { reload(); });
        column->addWidget(refresh, 0, Qt::AlignHCenter);
        column->addStretch(2);
    }
    m_views->addWidget(m_emptyView);

    m_errorHolder = new QWidget(m_views);
    m_errorHolder->setObjectName(QStringLiteral("errorHolder"));
    new QVBoxLayout(m_errorHolder);
    m_errorHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_views->addWidget(m_errorHolder);

    applyLook();
    rebuild();
}

QString PagedList::shownView() const
{
    switch (m_views->currentIndex()) {
    case emptyView:
        return QStringLiteral("empty");
    case errorView:
        return QStringLiteral("error");
    default:
        return QStringLiteral("list");
    }
}

void PagedList::setEmptyText(const QString &text)
{
    m_o.emptyText = text;
    m_emptyTitle->setText(text);
}

void PagedList::setQ(const QString &q)
{
    m_q = q.trimmed();
    if (m_search) {
        QSignalBlocker block(m_search);
        m_search->setText(q);
    }
    m_timer->stop();
}

void PagedList::setQuery(const QString &path, const json::object &params)
{
    if (path == m_o.path && json::serialize(params) == json::serialize(m_o.params))
        return;
    m_o.path = path;
    m_o.params = params;
    if (m_started)
        reload();
}

QCoro::Task<void> PagedList::reload()
{
    m_started = true;
    // A new query: whatever is still on its way belongs to the old one.
    ++m_generation;
    m_loading = false;
    m_items.clear();
    m_page = 0;
    m_lastPage = 1;
    m_error = nullptr;
    clearRows();
    co_await _more(true);
}

QCoro::Task<void> PagedList::_more(bool force)
{
    if (m_loading || (!force && m_page >= m_lastPage))
        co_return;
    QPointer<PagedList> self = this;
    const quint64 generation = m_generation;
    m_loading = true;
    rebuild();

    json::object query = m_o.params;
    query["q"] = json::js(m_q);
    query["page"] = m_page + 1;
    json::value reply;
    std::exception_ptr failure;
    try {
        reply = co_await Api::get(m_o.path, query);
    } catch (...) {
        failure = std::current_exception();
    }
    // A closed screen shows nothing more; its list may linger until the deferred delete.
    if (!self || !nav::isOpen(self))
        co_return;
    if (generation != m_generation) {
        Q_EMIT pageFinished(false);
        co_return;
    }
    if (failure) {
        m_error = failure;
    } else {
        const int before = int(m_items.size());
        const json::value *records = reply.is_object() ? json::at(reply, "data") : &reply;
        if (records && records->is_array()) {
            for (const json::value &r : records->get_array())
                if (r.is_object())
                    m_items.push_back(r.get_object());
        }
        if (reply.is_object()) {
            const json::object &o = reply.get_object();
            m_page = wholePage(common::numOf(json::at(o, "current_page")), 1, 1073741824);
            const json::value *last = json::first(o, {"last_page"});
            m_lastPage = last ? wholePage(common::numOf(*last), 0, 1073741824) : m_page;
        } else {
            m_page = 1;
            m_lastPage = 1;
        }
        appendRows(before);
    }
    m_loading = false;
    rebuild();
    Q_EMIT pageFinished(true);
    if (!failure)
        scheduleFill();
}

void PagedList::clearRows()
{
    for (QWidget *w : std::as_const(m_rowWrappers)) {
        m_rowsLayout->removeWidget(w);
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    m_rowWrappers.clear();
    m_rowWidgets.clear();
}

QWidget *PagedList::wrapRow(QWidget *row)
{
    if (m_table)
        return row;
    if (m_o.flat) {
        auto *holder = new QWidget(m_rowsHost);
        auto *l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 6);
        l->addWidget(row);
        return holder;
    }
    auto *holder = new QWidget(m_rowsHost);
    auto *l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 6);
    auto *card = new Surface(holder);
    card->setObjectName(QStringLiteral("rowCard"));
    card->setFill(Qt::white)->setBorder(QColor(theme::border))->setRadius(8);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(row);
    l->addWidget(card);
    return holder;
}

void PagedList::appendRows(int from)
{
    const std::function<void()> again = [self = QPointer<PagedList>(this)] {
        if (self)
            self->reload();
    };
    for (int i = from; i < m_items.size(); ++i) {
        QWidget *row =
            m_o.itemBuilder ? m_o.itemBuilder(m_rowsHost, m_items.at(i), again) : nullptr;
        if (!row)
            row = new QWidget(m_rowsHost);
        row->setParent(m_rowsHost);
        QWidget *wrapped = wrapRow(row);
        m_rowsLayout->insertWidget(m_rowsLayout->indexOf(m_loaderRow), wrapped);
        m_rowWidgets << row;
        m_rowWrappers << wrapped;
    }
}

void PagedList::rebuild()
{
    m_loaderRow->setVisible(m_loading);
    int view = listView;
    if (m_items.isEmpty() && !m_loading)
        view = m_error ? errorView : emptyView;
    if (view == errorView) {
        auto *layout = m_errorHolder->layout();
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            delete item;
        }
        layout->addWidget(new ErrorView(
            m_error, [this] { reload(); }, m_errorHolder));
    }
    m_views->setCurrentIndex(view);
}

void PagedList::applyLook()
{
    const bool wide = common::isWide(this);
    if (m_looked && wide == m_wide)
        return;
    const bool rebuildRows = m_looked && !m_items.isEmpty();
    m_looked = true;
    m_wide = wide;
    m_table = wide && m_o.deskHeader.has_value();
    if (m_headerHolder)
        m_headerHolder->setVisible(m_table);
    auto *outer = static_cast<QVBoxLayout *>(layout());
    if (m_table) {
        outer->setContentsMargins(16, 12, 16, 0);
        m_frame->setFill(Qt::white)->setBorder(QColor(0xFFE2E8F0))->setRadius(10);
        m_frameLayout->setContentsMargins(12, 12, 12, 0);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
        m_frame->setFill(Qt::transparent)->setBorder(QColor())->setRadius(0);
        m_frameLayout->setContentsMargins(12, 10, 12, 0);
    }

    // Rows are built for one look; a change of look builds them again from the records.
    if (rebuildRows) {
        clearRows();
        appendRows(0);
    }
}

void PagedList::scheduleFill()
{
    if (m_fillPending)
        return;
    m_fillPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fillPending = false;
        fillView();
    });
}

void PagedList::fillView()
{
    if (!isVisible() || m_loading || m_error || m_page >= m_lastPage ||
        m_views->currentIndex() != listView)
        return;
    // Measured from the rows' own size: the scroll range may not have caught up with the rows
    // just added, and a list shorter than its view has no range to scroll at all.
    m_rowsLayout->activate();
    const int content = m_rowsHost->sizeHint().height();
    const int maxScroll = std::max(0, content - m_scroll->viewport()->height());
    if (m_scroll->verticalScrollBar()->value() > maxScroll - prefetchPx)
        _more();
}

void PagedList::showEvent(QShowEvent *)
{
    applyLook();
    if (!m_started) {
        m_started = true;
        reload();
        return;
    }
    scheduleFill();
}

void PagedList::resizeEvent(QResizeEvent *)
{
    applyLook();
    if (m_started)
        scheduleFill();
}

void PagedList::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        reload();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
