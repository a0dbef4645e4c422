/*
 * Shows a searchable, paged list over PagedModel, as built cards when narrow or as a DeskTable
 * when wide and columns are given. A stacked widget holds four pages at fixed indices, and rebuild
 * picks one whenever the model's state changes. Typing restarts a delay timer that sets the
 * model's search and reloads; Enter can run the search at once and open its only match. Scrolling
 * near the bottom, and a fill check after each current page, ask the model for the next page, so a
 * list shorter than its view keeps loading until it fills the view or runs out of pages.
 */
#include "kit/paged_list.h"

#include "base/format.h"
#include "components/app_loader.h"
#include "components/card_list.h"
#include "components/desk_table.h"
#include "components/error_view.h"
#include "components/icons.h"
#include "components/input_limit.h"
#include "components/search_box.h"
#include "components/surface.h"
#include "components/table_view.h"
#include "components/ui.h"
#include "kit/paged_model.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// These indices must match the order of the addWidget calls on m_views below: cards, empty, error,
// table.
constexpr int cardsView = 0;
constexpr int emptyView = 1;
constexpr int errorView = 2;
constexpr int tableView = 3;

// Starts hidden; rebuild shows it only while a page loads.
QWidget *loaderStrip(QWidget *parent, const QString &name)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 4, 0, 4);
    l->addWidget(new AppLoader(70, row), 0, Qt::AlignCenter);
    row->hide();
    return row;
}

} // namespace

PagedList::PagedList(Options options, QWidget *parent)
    : QWidget(parent), m_o(std::move(options)),
      m_model(new PagedModel(m_o.path, m_o.params, m_o.columns, this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("pagedList"));
    setFocusPolicy(Qt::ClickFocus);
    m_model->setOwner(this);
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
    // The search is read when the timer fires, so only the text after the last keystroke is sent.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_model->setQ(m_search ? m_search->text() : QString());
        reload();
    });

    if (m_o.searchable) {
        SearchBox::Look look;
        look.border = QColor(theme::border);
        look.height = 44;
        look.iconColour = QColor(theme::brand);
        auto *box = new SearchBox(look, m_frame);
        m_search = box->edit();
        m_search->setObjectName(QStringLiteral("searchBox"));
        m_search->setPlaceholderText(m_o.hint);
        m_search->setClearButtonEnabled(true);
        theme::mark(m_search, "bare");
        QPointer<PagedList> self = this;
        box->addTrailing(ui::refreshButton(
            [self] {
                if (self)
                    self->refresh();
            },
            box));
        m_frameLayout->addWidget(box);
        // A paste longer than a search is refused whole and said here.
        m_frameLayout->addWidget(new LimitNote(m_search, m_frame));
        connect(m_search, &QLineEdit::textChanged, this, [this] {
            // Any edit cancels a pending pick of the only match; Enter sets it again.
            m_pickWhenOne = false;
            m_timer->start();
        });
        if (m_o.pickOnEnter)
            connect(m_search, &QLineEdit::returnPressed, this, &PagedList::searchEntered);
        // The user types the search first; F5 still reaches the list from the box.
        setFocusProxy(m_search);
        m_searchRow = box;
        // Filtered for the Down arrow into the rows and for the search box's focus ring.
        m_search->installEventFilter(this);
    }
    if (m_o.header) {
        m_o.header->setParent(m_frame);
        m_frameLayout->addWidget(m_o.header, 0, Qt::AlignLeft);
    }

    m_views = new QStackedWidget(m_frame);
    m_views->setObjectName(QStringLiteral("listViews"));
    m_frameLayout->addWidget(m_views, 1);

    // The cards: those in view are built as the user scrolls. Under the last one, the loading
    // animation and room for a floating button.
    m_scroll = new CardList(m_views);
    m_scroll->setObjectName(QStringLiteral("listScroll"));
    theme::mark(m_scroll, "thinBars", QStringLiteral("clear"));
    // CardList calls the builder with a record index only for the cards it needs to show.
    m_scroll->setBuilder([this](int record) { return makeCard(record); });
    auto *footer = new QWidget();
    footer->setObjectName(QStringLiteral("listFooter"));
    auto *footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, bottomRoom);
    m_loaderRow = loaderStrip(footer, QStringLiteral("loaderRow"));
    footerColumn->addWidget(m_loaderRow);
    m_scroll->setFooter(footer);
    m_views->addWidget(m_scroll);
    // Every scroll movement may allow a retry and may ask for the next page.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { scrolled(value, m_scroll->verticalScrollBar()->maximum()); });

    // The empty view.
    m_emptyView = new QWidget(m_views);
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    {
        auto *column = new QVBoxLayout(m_emptyView);
        column->setSpacing(8);
        column->addStretch();
        auto *circle = new Surface(m_emptyView);
        circle->setFill(QColor::fromRgb(theme::brandTint))->setRadius(36);
        circle->setFixedSize(72, 72);
        auto *c = new QHBoxLayout(circle);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(ui::iconLabel(QStringLiteral("inbox"), 34, QColor(theme::brand), circle), 0,
                     Qt::AlignCenter);
        column->addWidget(circle, 0, Qt::AlignHCenter);
        column->addSpacing(4);
        auto *title =
            ui::label(m_o.emptyText, theme::Text::Section, QColor(theme::ink), m_emptyView);
        title->setObjectName(QStringLiteral("emptyText"));
        m_emptyTitle = title;
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        column->addWidget(title);
        auto *hint = ui::label(QStringLiteral("Pull down to refresh"), theme::Text::Detail,
                               QColor(theme::muted), m_emptyView);
        hint->setObjectName(QStringLiteral("emptyHint"));
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
        auto *refresh = new QPushButton(QStringLiteral("Refresh"), m_emptyView);
        refresh->setObjectName(QStringLiteral("emptyRefresh"));
        refresh->setProperty("flat", true);
        refresh->setIcon(icons::icon(QStringLiteral("refresh"), QColor(theme::brand)));
        refresh->setCursor(Qt::PointingHandCursor);
        connect(refresh, &QPushButton::clicked, this, [this] { this->refresh(); });
        column->addWidget(refresh, 0, Qt::AlignHCenter);
        column->addStretch(2);
    }
    m_views->addWidget(m_emptyView);

    m_errorHolder = new QWidget(m_views);
    m_errorHolder->setObjectName(QStringLiteral("errorHolder"));
    new QVBoxLayout(m_errorHolder);
    m_errorHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_views->addWidget(m_errorHolder);

    // The table: the grid over the model, and the loading animation under it.
    m_tablePage = new QWidget(m_views);
    m_tablePage->setObjectName(QStringLiteral("tablePage"));
    auto *tableColumn = new QVBoxLayout(m_tablePage);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    // Without columns there is no table, m_table stays null, and applyLook never chooses the table
    // look.
    if (!m_o.columns.isEmpty()) {
        m_table = new DeskTable(m_model, m_tablePage);
        tableColumn->addWidget(m_table, 1);
        m_tableLoader = loaderStrip(m_tablePage, QStringLiteral("tableLoader"));
        tableColumn->addWidget(m_tableLoader);
        QScrollBar *bar = m_table->view()->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this,
                [this, bar](int value) { scrolled(value, bar->maximum()); });
        connect(m_table, &DeskTable::rowOpened, this, &PagedList::openRow);
    }
    m_views->addWidget(m_tablePage);

    connect(m_model, &PagedModel::stateChanged, this, &PagedList::rebuild);
    // Only the card count needs updating; the table reads the model directly.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_tableLook)
            syncCards();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &PagedList::clearCards);
    // Only the current page schedules a fill and may pick the only match; std::exchange clears the
    // flag so the pick happens once.
    connect(m_model, &PagedModel::pageFinished, this, [this](bool current) {
        Q_EMIT pageFinished(current);
        if (current)
            scheduleFill();
        if (current && std::exchange(m_pickWhenOne, false))
            pickOnly();
    });

    // The look is set first so that rebuild already knows whether the table or the cards show.
    applyLook();
    rebuild();
}

QString PagedList::path() const
{
    return m_model->path();
}

const json::object &PagedList::params() const
{
    return m_model->params();
}

QString PagedList::q() const
{
    return m_model->q();
}

const QList<json::object> &PagedList::items() const
{
    return m_model->records();
}

int PagedList::page() const
{
    return m_model->page();
}

int PagedList::lastPage() const
{
    return m_model->lastPage();
}

bool PagedList::isLoading() const
{
    return m_model->isLoading();
}

std::exception_ptr PagedList::error() const
{
    return m_model->error();
}

QString PagedList::shownView() const
{
    // Both the cards and the table report "list".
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

// Sets the search without reloading: blocking signals stops textChanged from restarting the timer,
// and a pending timer is stopped, so the caller must reload itself.
void PagedList::setQ(const QString &q)
{
    m_model->setQ(q);
    if (m_search) {
        QSignalBlocker block(m_search);
        m_search->setText(q);
    }
    m_timer->stop();
}

void PagedList::setQuery(const QString &path, const json::object &params)
{
    // Reloads only when the query changed and loading had started; otherwise the first show loads
    // it.
    if (m_model->setQuery(path, params) && m_model->hasStarted())
        reload();
}

QCoro::Task<void> PagedList::reload()
{
    return m_model->reload();
}

QCoro::Task<void> PagedList::refresh()
{
    // Same as reload, except that refreshing is emitted first.
    Q_EMIT refreshing();
    return m_model->reload();
}

QCoro::Task<void> PagedList::_more(bool force)
{
    return m_model->_more(force);
}

void PagedList::openRow(int modelRow)
{
    if (!m_o.onOpen || modelRow < 0 || modelRow >= m_model->rowCount())
        return;
    const json::object record = m_model->record(modelRow);
    // The reload callback holds a QPointer, so calling it after the list is destroyed does
    // nothing.
    m_o.onOpen(record, [self = QPointer<PagedList>(this)] {
        if (self)
            self->reload();
    });
}

void PagedList::clearCards()
{
    // In the table look the cards are cleared to zero; the table needs none.
    m_scroll->reset(m_tableLook ? 0 : int(m_model->records().size()));
}

QWidget *PagedList::makeCard(int record)
{
    const QList<json::object> &items = m_model->records();
    if (record < 0 || record >= items.size())
        return nullptr;
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("rowHolder"));
    auto *l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 6);
    QWidget *row = m_o.itemBuilder ? m_o.itemBuilder(holder, items.at(record),
                                                     [self = QPointer<PagedList>(this)] {
                                                         if (self)
                                                             self->reload();
                                                     })
                                   : nullptr;
    if (!row)
        row = new QWidget();
    // The builder's row is stored on the holder so rowAt can find it inside the holder or the
    // card.
    holder->setProperty("card", QVariant::fromValue<QObject *>(row));
    // A flat list skips the card surface around the row.
    if (m_o.flat) {
        l->addWidget(row);
        return holder;
    }
    auto *card = new Surface(holder);
    card->setObjectName(QStringLiteral("rowCard"));
    card->setLook(theme::Surface::Card);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(row);
    l->addWidget(card);
    return holder;
}

QWidget *PagedList::rowAt(int record) const
{
    // Only cards that CardList has built are found; any other index gives null.
    QWidget *holder = m_scroll->rowWidget(record);
    return holder ? qobject_cast<QWidget *>(holder->property("card").value<QObject *>()) : nullptr;
}

QList<QWidget *> PagedList::rows() const
{
    QList<QWidget *> out;
    for (int record : m_scroll->madeIndexes())
        if (QWidget *card = rowAt(record))
            out << card;
    return out;
}

void PagedList::syncCards()
{
    // Only the count: the list builds the cards it shows.
    m_scroll->setCount(int(m_model->records().size()));
}

void PagedList::rebuild()
{
    const bool loading = m_model->isLoading();
    m_loaderRow->setVisible(loading && !m_tableLook);
    if (m_tableLoader)
        m_tableLoader->setVisible(loading && m_tableLook);
    int view = m_tableLook ? tableView : cardsView;
    // The error and empty pages replace the list only when there are no records and nothing is
    // loading; for example, an error with records already shown keeps the list.
    if (m_model->records().isEmpty() && !loading)
        view = m_model->error() ? errorView : emptyView;
    if (view == errorView) {
        auto *layout = m_errorHolder->layout();
        // The previous ErrorView is detached and deleted before a new one is made for the current
        // error.
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            delete item;
        }
        layout->addWidget(new ErrorView(
            m_model->error(), [this] { refresh(); }, m_errorHolder));
    }
    m_views->setCurrentIndex(view);
}

void PagedList::applyLook()
{
    const bool wide = common::isWide(this);
    // Runs in full only on the first call or when the wide/narrow judgement flips.
    if (m_looked && wide == m_wide)
        return;
    m_looked = true;
    m_wide = wide;
    // The table look needs both a wide view and a table.
    m_tableLook = wide && m_table;
    auto *outer = static_cast<QVBoxLayout *>(layout());
    if (m_tableLook) {
        outer->setContentsMargins(16, 12, 16, 0);
        m_frame->setLook(theme::Surface::Panel);
        m_frameLayout->setContentsMargins(12, 12, 12, 12);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
        m_frame->setFill(Qt::transparent)->setBorder(QColor())->setRadius(0);
        m_frameLayout->setContentsMargins(12, 10, 12, 0);
        // Cards are built for the records that have none yet; the table needs nothing.
        syncCards();
    }
    rebuild();
}

void PagedList::scrolled(int value, int maximum)
{
    // The user moved the list: a page that failed may be asked for again.
    m_model->allowRetry();
    // Loads more once the value comes within prefetchPx of the maximum: with maximum 1000, any
    // value above 1000 - prefetchPx asks.
    if (value > maximum - prefetchPx)
        _more();
}

void PagedList::scheduleFill()
{
    // Several requests in one event-loop turn become a single zero-delay fill.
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
    // canFetchMore is false while a failed page waits for the user to scroll again.
    if (!isVisible() || !m_model->canFetchMore({}) || shownView() != QLatin1String("list"))
        return;
    // Measured from the rows' own size: the scroll range may not have caught up with the rows
    // just added, and a list shorter than its view has no range to scroll at all.
    int content;
    int viewport;
    int value;
    if (m_tableLook) {
        TableView *view = m_table->view();
        content = view->verticalHeader()->length();
        viewport = view->viewport()->height();
        value = view->verticalScrollBar()->value();
    } else {
        m_scroll->layOutNow();
        content = m_scroll->contentHeight();
        viewport = m_scroll->viewport()->height();
        value = m_scroll->verticalScrollBar()->value();
    }
    // With content 300 and viewport 500, maxScroll is 0 and value 0 exceeds 0 - prefetchPx for any
    // positive prefetchPx, so a short list loads its next page.
    const int maxScroll = std::max(0, content - viewport);
    if (value > maxScroll - prefetchPx)
        _more();
}

void PagedList::showEvent(QShowEvent *)
{
    applyLook();
    // The first show starts the load; later shows and resizes only check the fill.
    if (!m_model->hasStarted()) {
        reload();
        return;
    }
    scheduleFill();
}

void PagedList::resizeEvent(QResizeEvent *)
{
    applyLook();
    if (m_model->hasStarted())
        scheduleFill();
}

bool PagedList::focusRow(int record)
{
    if (m_tableLook) {
        // In the table look this only checks that the row exists and focuses the table view, not
        // that row.
        if (m_model->rowCount() <= record)
            return false;
        m_table->view()->setFocus(Qt::TabFocusReason);
        return true;
    }
    m_scroll->layOutNow();
    QWidget *card = rowAt(record);
    if (!card)
        return false;
    // Takes the card itself if it accepts Tab focus, else the first enabled Tab-focusable widget
    // inside it; the walk stops when it leaves the card or comes back around.
    QWidget *target = card->focusPolicy() & Qt::TabFocus ? card : nullptr;
    for (QWidget *w = card->nextInFocusChain(); !target && w != card && card->isAncestorOf(w);
         w = w->nextInFocusChain())
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            target = w;
    if (!target)
        return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}

bool PagedList::stepRows(QWidget *from, int step)
{
    // Only a downward step from the search box moves focus, to the first row.
    if (from == m_search && step > 0)
        return focusRow(0);
    return false;
}

void PagedList::pickOnly()
{
    // Only when the answer is whole: one record of several pages is no only match.
    if (m_model->records().size() != 1 || m_model->isLoading() || m_model->canFetchMore({}))
        return;
    if (m_tableLook) {
        openRow(0);
        return;
    }
    m_scroll->layOutNow();
    // The card is clicked only if the builder's row is a button.
    if (auto *card = qobject_cast<QAbstractButton *>(rowAt(0)))
        card->click();
}

void PagedList::searchEntered()
{
    // A search still to run (typed or read a moment ago) runs now, and its only match is picked
    // when it comes.
    if (m_timer->isActive() || m_model->q() != m_search->text()) {
        m_timer->stop();
        m_model->setQ(m_search->text());
        m_pickWhenOne = true;
        reload();
        return;
    }
    // While a page is still loading, the pick waits for pageFinished.
    if (m_model->isLoading())
        m_pickWhenOne = true;
    else
        pickOnly();
}

bool PagedList::eventFilter(QObject *watched, QEvent *event)
{
    // Down with no modifiers is consumed only when focus actually moved to a row.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier)
        return stepRows(m_search, 1);
    // The search row carries the focus ring of its box.
    if (watched == m_search &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        // A focused search box gets a 2-pixel focus-coloured border, an unfocused one a 1-pixel
        // plain border.
        m_searchRow->setBorder(QColor::fromRgb(focused ? theme::focus : theme::border),
                               focused ? 2 : 1);
        m_searchRow->update();
    }
    return QWidget::eventFilter(watched, event);
}

void PagedList::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        refresh();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
