#include "screens/sales/pos/search.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/input_limit.h"
#include "components/search_box.h"
#include "components/spinner.h"
#include "components/tap.h"
#include "components/ui.h"
#include "net/api.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/pos/look.h"
#include "screens/scan/links.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace pos {

int Search::pauseMs = 350;

namespace {

// Hands the Up and Down keys of the watched widget to a step (+1 down, -1 up), which says
// whether it took the key.
class ArrowKeys final : public QObject {
public:
    ArrowKeys(QObject *parent, std::function<bool(int)> step)
        : QObject(parent), m_step(std::move(step))
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Down && key != Qt::Key_Up)
            return false;
        return m_step(key == Qt::Key_Down ? 1 : -1);
    }

private:
    std::function<bool(int)> m_step;
};

// What a search that found nothing says. Out of the coroutine that uses it: GCC cannot expand
// QStringLiteral in a coroutine body.
QString noMatch(const QString &query)
{
    return QStringLiteral("No phone or product matches ") + query +
           QStringLiteral(": it may be sold, returned or not in stock.");
}

// The search card draws its frame in the focus colour while its box has the keyboard.
class FocusLook final : public QObject {
public:
    explicit FocusLook(QFrame *card) : QObject(card), m_card(card) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            m_card->setProperty("focused", e->type() == QEvent::FocusIn);
            repolish(m_card);
        }
        return false;
    }

private:
    QFrame *m_card;
};

} // namespace

Search::Search(QWidget *parent) : QWidget(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { runLookup(m_pendingQuery); });

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("searchCard"));
    theme::mark(card, "searchCard");
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 4, 6, 4);
    row->setSpacing(10);
    auto *glyph = new QLabel(card);
    glyph->setPixmap(icons::pixmap(QStringLiteral("search"), 20, QColor(theme::brand), 2.0));
    m_edit = new QLineEdit(card);
    m_edit->setObjectName(QStringLiteral("searchField"));
    m_edit->setPlaceholderText(QStringLiteral("Search IMEI, model or barcode"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMaxLength(SearchBox::searchLimit);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &t) { lookup(t); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { onEnter(); });
    m_spinner = new Spinner(18, QColor(theme::brand), card);
    m_spinner->setObjectName(QStringLiteral("searchSpinner"));
    m_spinner->setRunning(false);
    m_scan = new Tap(QStringLiteral("Scan"), card);
    m_scan->setObjectName(QStringLiteral("scanButton"));
    m_scan->setProperty("filled", true);
    m_scan->setCursor(Qt::PointingHandCursor);
    m_scan->setIcon(icons::icon(QStringLiteral("scan"), Qt::white));
    m_scan->setToolTip(QStringLiteral("Scan with the camera"));
    connect(m_scan, &QPushButton::clicked, this, [this] { scanIntoBox(); });
    row->addWidget(glyph);
    row->addWidget(m_edit, 1);
    row->addWidget(m_spinner);
    row->addWidget(m_scan);
    m_edit->installEventFilter(new FocusLook(card));
    // Down from the search box walks into the results.
    m_edit->installEventFilter(new ArrowKeys(card, [this](int step) {
        if (step < 0)
            return false;
        if (!m_rows.isEmpty())
            m_rows.first()->setFocus();
        return true;
    }));
    col->addWidget(card);
    // A paste longer than a search, or a reader's code past it, is refused whole and said here.
    m_note = new LimitNote(m_edit, this);
    col->addWidget(m_note);

    m_resultsCard = panel(this, QStringLiteral("results"));
    m_resultsLayout = new QVBoxLayout(m_resultsCard);
    m_resultsLayout->setContentsMargins(4, 4, 4, 4);
    m_resultsLayout->setSpacing(0);
    m_resultsCard->hide();
    col->addWidget(m_resultsCard);
    setFocusProxy(m_edit);
}

QList<QWidget *> Search::tabOrder() const
{
    QList<QWidget *> order{m_edit, m_scan};
    for (QPushButton *row : m_rows)
        order << row;
    return order;
}

void Search::focusBox()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

void Search::focusAndSelect()
{
    focusBox();
    m_edit->selectAll();
}

bool Search::closeResults()
{
    if (m_results.empty() && !m_searching && !m_timer.isActive())
        return false;
    // A reply still on its way would open them again.
    m_timer.stop();
    forget();
    focusAndSelect();
    return true;
}

void Search::forget()
{
    ++m_seq;
    m_lastQuery.clear();
    setSearching(false);
    if (!m_results.empty()) {
        m_results.clear();
        rebuildRows();
    }
}

void Search::keyPressEvent(QKeyEvent *event)
{
    // Esc closes what the search opened before it goes on to leave the bill.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && closeResults()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Search::setSearching(bool on)
{
    m_searching = on;
    m_spinner->setRunning(on);
}

void Search::lookup(const QString &text)
{
    m_timer.stop();
    m_selectOnMiss = false;
    const QString query = text.trimmed();
    if (query.size() < 2) {
        // A reply still on its way belongs to text that is gone: forget it.
        forget();
        return;
    }
    m_pendingQuery = query;
    m_timer.start(pauseMs);
}

void Search::clear()
{
    if (!m_results.empty()) {
        m_results.clear();
        rebuildRows();
    }
    m_edit->clear();
}

void Search::onEnter()
{
    const QString query = m_edit->text().trimmed();
    if (query.size() < 2)
        return;
    // A barcode reader types the code and Enter at once: search now, without the pause.
    if (m_timer.isActive() || query != m_lastQuery) {
        m_timer.stop();
        m_selectOnMiss = true;
        runLookup(query);
        return;
    }
    if (m_searching)
        return;
    json::array hits;
    for (const auto &e : m_results)
        if (e.is_object())
            hits.push_back(e);
    if (hits.size() == 1)
        Q_EMIT picked(hits.front().get_object());
    else if (!m_rows.isEmpty())
        m_rows.first()->setFocus();
}

QCoro::Task<void> Search::runLookup(QString query)
{
    QPointer<Search> self = this;
    const quint64 seq = ++m_seq;
    const bool selectOnMiss = std::exchange(m_selectOnMiss, false);
    m_lastQuery = query;
    setSearching(true);
    json::value reply;
    std::exception_ptr failure;
    json::object params;
    params["q"] = json::js(query);
    try {
        reply = co_await Api::get(QStringLiteral("/lookup"), std::move(params));
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the latest query may change the results: an older reply that arrives late would
    // show, or even add, an item for text the user has already replaced.
    if (!self || seq != self->m_seq)
        co_return;
    setSearching(false);
    if (failure) {
        common::showError(this, failure);
        co_return;
    }
    m_results = sales::lookupHits(reply);
    rebuildRows();
    if (m_rows.isEmpty()) {
        // Said where the code was read, and, from a reader, left selected: the next code
        // takes its place instead of being glued to it.
        m_note->say(noMatch(query));
        if (selectOnMiss && m_edit->text().trimmed() == query)
            m_edit->selectAll();
    }
    if (m_results.size() == 1 && m_results.front().is_object()) {
        const json::object hit = m_results.front().get_object();
        if (common::str(hit, "imei1") == query || common::str(hit, "barcode") == query)
            Q_EMIT picked(hit);
    }
}

QCoro::Task<void> Search::scanIntoBox()
{
    QPointer<Search> self = this;
    std::optional<QString> code = co_await scan::scanCode(this, false);
    if (!self || !code)
        co_return;
    // The code takes the box's place whole, or, longer than a search, is refused and said
    // under the box: never searched for cut short.
    m_edit->selectAll();
    if (LineLimit::of(m_edit)->offer(*code, limits::Entry::Scanned))
        m_selectOnMiss = true;
    focusBox();
}

void Search::rebuildRows()
{
    // Old rows go at once from view and keyboard; deleted later, as one of them may be the row
    // whose click is being handled.
    for (QPushButton *row : m_rows)
        retire(row);
    m_rows.clear();
    int index = 0;
    for (const auto &entry : m_results) {
        if (!entry.is_object())
            continue;
        const json::object hit = entry.get_object();
        const json::value *imeiId = json::at(hit, "imei_id");
        const bool phone = imeiId && !imeiId->is_null();
        auto *row = new Tap(m_resultsCard);
        row->setObjectName(QStringLiteral("result_%1").arg(index++));
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(58);
        theme::mark(row, "resultRow");
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 6, 12, 6);
        layout->setSpacing(12);
        layout->addWidget(
            ui::iconTile(phone ? QStringLiteral("smartphone") : QStringLiteral("accessory"),
                         phone ? phoneTone() : accessoryTone(), 38, 20, row));
        auto *texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto *title = new QLabel(row);
        title->setObjectName(QStringLiteral("title"));
        theme::text(title, theme::Text::BodyStrong);
        title->setText(sales::lookupTitle(hit));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        QString subtitle;
        if (phone) {
            QStringList parts;
            for (const char *k : {"imei1", "imei2"}) {
                const QString v = common::str(hit, k);
                if (!v.isEmpty())
                    parts << v;
            }
            subtitle = parts.join(QStringLiteral(" / "));
        } else {
            const json::value *qty = json::at(hit, "stock_qty");
            subtitle = QStringLiteral("In stock: ") +
                       (qty && !qty->is_null() ? json::text(*qty) : QStringLiteral("-"));
        }
        auto *sub = new QLabel(subtitle, row);
        sub->setObjectName(QStringLiteral("subtitle"));
        sub->setProperty("note", true);
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        texts->addWidget(sub);
        layout->addLayout(texts, 1);
        auto *price = new QLabel(common::money(common::numOf(json::at(hit, "sale_price"))), row);
        price->setObjectName(QStringLiteral("price"));
        theme::text(price, theme::Text::BodyStrong, QColor(theme::navy));
        price->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(price);
        connect(row, &QPushButton::clicked, this, [this, hit] { Q_EMIT picked(hit); });
        m_resultsLayout->addWidget(row);
        row->show();
        m_rows << row;
    }
    m_resultsCard->setVisible(!m_rows.isEmpty());
    // Up and Down walk the results; Up from the first goes back to the search box.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->installEventFilter(new ArrowKeys(m_rows[i], [this, i](int step) {
            const qsizetype next = i + step;
            if (next < 0)
                m_edit->setFocus();
            else if (next < m_rows.size())
                m_rows[next]->setFocus();
            return true;
        }));
    }
    Q_EMIT rowsChanged();
}

} // namespace pos
