/*
 * The IMEI search page: a navy header with a search field and a scan button, a row of status
 * chips, and a PagedList of PhoneCards over /stock/imeis. Typed text waits out a 400 ms
 * single-shot timer before _run hands the trimmed text to the list as its q and reloads it; Enter,
 * a scan and the clear button run at once. Chips change the status query through setStatus. A
 * refresh, a new search and a new status each first call forget on the TraceBook handed to every
 * card.
 */
#include "screens/stock/imei_search_screen.h"

#include "base/format.h"
#include "components/chip_button.h"
#include "components/chip_row.h"
#include "components/icons.h"
#include "components/input_limit.h"
#include "components/search_box.h"
#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"
#include "screens/scan/links.h"
#include "screens/stock/phone_card.h"
#include "screens/stock/trace_book.h"
#include "session/meta.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int maxContentWidth = 920;
constexpr int debounceMs = 400;

json::object statusQuery(const json::value &status)
{
    json::object params;
    params["status"] = status;
    return params;
}

} // namespace

ImeiSearchScreen::ImeiSearchScreen(QWidget *parent)
    : QWidget(parent), m_book(new TraceBook(this)), m_debounce(new QTimer(this))
{
    setObjectName(QStringLiteral("ImeiSearchScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);

    m_debounce->setObjectName(QStringLiteral("debounce"));
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(debounceMs);
    // The timeout searches m_pending, the text of the last user edit, not whatever the field holds
    // by then.
    connect(m_debounce, &QTimer::timeout, this, [this] { _run(m_pending); });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Callbacks that may outlive the screen hold a QPointer: a late refresh does nothing, and a
    // card built after the screen is gone gets no book.
    QPointer<ImeiSearchScreen> self = this;
    auto *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->m_list->refresh();
    });
    root->addWidget(new VAppBar(QStringLiteral("IMEI Search"), QList<QWidget *>{refresh}, this));

    // One centred column: wide windows show the same cards as narrow ones.
    auto *page = new QWidget(this);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(page);
    column->setObjectName(QStringLiteral("imeiColumn"));
    column->setMaximumWidth(maxContentWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 10, 0, 0);
    col->setSpacing(8);
    // _header must run before the list is built: it creates m_search, which emptyText reads below
    // and which setFocusProxy and rebuild need.
    col->addWidget(_header());
    col->addWidget(_chipRow());

    PagedList::Options o;
    o.path = QStringLiteral("/stock/imeis");
    // The list starts on the current m_status, the same value rebuild compares each chip with.
    o.params = statusQuery(m_status);
    o.emptyText = emptyText();
    o.flat = true;
    o.itemBuilder = [self](QWidget *, const json::object &unit,
                           std::function<void()>) -> QWidget * {
        return new PhoneCard(unit, self ? self->m_book : nullptr);
    };
    m_list = new PagedList(std::move(o), column);
    m_list->setObjectName(QStringLiteral("imeiList"));
    // Asked for again, the list looks for every sale again: one that showed "Invoice not found"
    // may have been entered since. A new search or status does the same (_run, setStatus).
    connect(m_list, &PagedList::refreshing, m_book, &TraceBook::forget);
    col->addWidget(m_list, 1);
    root->addWidget(page, 1);

    setFocusProxy(m_search);
    // Last, once m_clear, m_search and m_list all exist, since rebuild touches each of them.
    rebuild();
}

ImeiSearchScreen::~ImeiSearchScreen()
{
    // Stops a waiting search so its timeout cannot start a reload while the screen is being torn
    // down.
    m_debounce->stop();
}

QWidget *ImeiSearchScreen::_header()
{
    auto *holder = new QWidget(this);
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(12, 0, 12, 0);
    auto *panel = new Surface(holder);
    panel->setObjectName(QStringLiteral("tracePanel"));
    panel->setFill(QColor(theme::navy))->setRadius(12);
    outer->addWidget(panel);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 14, 16, 16);
    v->setSpacing(4);

    auto *caption = new QHBoxLayout();
    caption->setSpacing(6);
    caption->addWidget(ui::iconLabel(QStringLiteral("search"), 15, QColor(theme::gold), panel));
    auto *over = ui::label(QStringLiteral("TRACE ANY PHONE"), theme::Text::CaptionStrong,
                           QColor(theme::onNavyMuted), panel);
    theme::mark(over, "spaced");
    caption->addWidget(over);
    caption->addStretch(1);
    v->addLayout(caption);
    auto *line = ui::label(QStringLiteral("Find where a phone came from and where it went"),
                           theme::Text::Item, Qt::white, panel);
    line->setWordWrap(true);
    v->addWidget(line);
    v->addSpacing(8);

    auto *row = new QHBoxLayout();
    row->setSpacing(10);
    SearchBox::Look look;
    look.height = 46;
    look.iconPx = 19;
    look.iconColour = QColor(theme::muted);
    auto *box = new SearchBox(look, panel);
    box->setObjectName(QStringLiteral("searchBoxFrame"));
    // The field is the search box's own edit; every later read and write of the text goes through
    // m_search.
    m_search = box->edit();
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("IMEI (any part)"));
    m_search->setInputMethodHints(Qt::ImhPreferNumbers);
    theme::text(m_search, theme::Text::Section, QColor(theme::ink));
    theme::mark(m_search, "bare");
    theme::mark(m_search, "mono");
    theme::mark(m_search, "spaced");
    // The clear button and the empty text follow every change of the text; only the user's
    // own changes start a search.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &t) { _typed(t); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // A barcode reader ends its digits with Enter: search at once, and only once.
        const bool pending = m_debounce->isActive();
        m_debounce->stop();
        // Example: a reader types its digits, each edit restarting the timer, then Enter: the
        // timer is pending, so it is stopped and the text searched now. A second Enter with that
        // text already the list's q and no timer pending does nothing.
        if (pending || m_list->q() != m_search->text().trimmed())
            _run(m_search->text());
    });
    m_clear = new QToolButton(box);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(icons::icon(QStringLiteral("close"), QColor(theme::muted)));
    m_clear->setIconSize(QSize(18, 18));
    m_clear->setFixedSize(36, 36);
    theme::mark(m_clear, "quiet", QStringLiteral("ring"));
    connect(m_clear, &QToolButton::clicked, this, [this] { _clear(); });
    box->addTrailing(m_clear);
    row->addWidget(box, 1);

    auto *scan = new QToolButton(panel);
    scan->setObjectName(QStringLiteral("scanButton"));
    scan->setToolTip(QStringLiteral("Scan IMEI"));
    scan->setCursor(Qt::PointingHandCursor);
    scan->setIcon(icons::icon(QStringLiteral("barcode"), QColor(theme::navy)));
    scan->setIconSize(QSize(24, 24));
    scan->setFixedSize(46, 46);
    theme::mark(scan, "scanButton");
    connect(scan, &QToolButton::clicked, this, [this] { _scan(); });
    row->addWidget(scan);
    v->addLayout(row);
    auto *note = new LimitNote(m_search, panel);
    note->onDark();
    v->addWidget(note);
    return holder;
}

QWidget *ImeiSearchScreen::_chipRow()
{
    auto *row = new ChipRow(this);
    row->setObjectName(QStringLiteral("statusChips"));
    row->row()->setContentsMargins(12, 2, 12, 6);
    row->addChip(
        _chip(json::value(), QStringLiteral("All"), QStringLiteral("grid"), QColor(theme::brand)));
    for (const json::value &entry : Meta::imeiStatuses()) {
        // A status is a word; a number is used by its text form. Other entries name no status.
        if (!entry.is_string() && !entry.is_number())
            continue;
        const QString word = common::str(entry);
        const stock::ImeiLook l = look(word);
        row->addChip(_chip(json::value(json::js(word)), l.label, l.icon, l.color));
    }
    row->addStretch();
    m_chipRow = row;
    // The row's height is fixed to the strip's height plus 8, so the row does not take more room
    // as the page grows.
    row->setFixedHeight(row->strip()->sizeHint().height() + 8);
    return row;
}

ChipButton *ImeiSearchScreen::_chip(const json::value &value, const QString &label,
                                    const QString &icon, const QColor &color)
{
    auto *chip = new ChipButton(label, icon);
    chip->setObjectName(value.is_null() ? QStringLiteral("chip_all")
                                        : QStringLiteral("chip_") + common::str(value));
    chip->setTone(color);
    chip->setProperty("status", common::str(value));
    // The value is captured by copy, so each chip keeps its own status after this call returns.
    connect(chip, &ChipButton::clicked, this, [this, value] { setStatus(value); });
    // m_chips and m_chipValues grow together: index i of one belongs with index i of the other,
    // which rebuild relies on.
    m_chips << chip;
    m_chipValues << value;
    return chip;
}

QString ImeiSearchScreen::emptyText() const
{
    // m_search is null only before _header has run; the text is quoted as typed, untrimmed.
    const QString text = m_search ? m_search->text() : QString();
    if (text.isEmpty())
        return QStringLiteral("Search or scan to trace a phone");
    return QStringLiteral("No phone matches \"") + text + u'"';
}

void ImeiSearchScreen::rebuild()
{
    m_clear->setVisible(!m_search->text().isEmpty());
    m_list->setEmptyText(emptyText());
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        // Each chip whose value equals m_status is selected and shown in its row; a status no chip
        // carries leaves every chip unselected.
        m_chips[i]->setSelected(m_chipValues[i] == m_status);
        if (m_chipValues[i] == m_status && m_chipRow)
            m_chipRow->showChip(m_chips[i]);
    }
}

void ImeiSearchScreen::_typed(const QString &text)
{
    rebuild();
    // Each edit restarts the 400 ms wait: five digits typed quickly make one search, 400 ms after
    // the last.
    m_debounce->stop();
    m_pending = text;
    m_debounce->start();
}

void ImeiSearchScreen::_clear()
{
    // clear() is not a user edit, so it starts no timer; the pending text is dropped and the empty
    // search runs at once.
    m_search->clear();
    m_debounce->stop();
    rebuild();
    _run(QString());
    m_search->setFocus();
}

void ImeiSearchScreen::_run(const QString &text)
{
    // A closed screen (waiting for its deferred delete) searches no more.
    if (!m_list || !nav::isOpen(this))
        return;
    // A new search is a reload: its cards look for their sales again.
    m_book->forget();
    // The list's q is always trimmed, which is what the Enter handler compares the field with.
    m_list->setQ(text.trimmed());
    m_list->reload();
}

QCoro::Task<void> ImeiSearchScreen::_scan()
{
    QPointer<ImeiSearchScreen> self = this;
    const std::optional<QString> code = co_await scan::scanCode(this, true);
    // The screen may have closed or been deleted while the scanner was open, and without a code
    // there is nothing to search.
    if (!self || !nav::isOpen(self) || !code)
        co_return;
    // Otherwise a typed search still waiting would fire later and replace the scanned one.
    m_debounce->stop();
    // setText is not a user edit, so no timer starts; the search is run directly below.
    m_search->setText(*code);
    rebuild();
    _run(*code);
}

void ImeiSearchScreen::setStatus(const json::value &status)
{
    // Picking the already selected chip again reloads nothing.
    if (status == m_status)
        return;
    m_status = status;
    rebuild();
    // Another status is a reload too: the cards look for their sales again.
    m_book->forget();
    // The path stays as it is; only the status parameter changes.
    m_list->setQuery(m_list->path(), statusQuery(m_status));
}

void ImeiSearchScreen::keyPressEvent(QKeyEvent *e)
{
    // F5 does what the app bar's refresh action does.
    if (e->key() == Qt::Key_F5) {
        m_list->refresh();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
