/*
 * Builds the reports hub page and keeps it current. _load asks for every listed report for m_range
 * at once, stores the replies by key in m_data and calls redraw. redraw throws away the scrolled
 * page and builds a new one from m_list and m_data, keeping the scroll offset and the focused
 * tile. Each load takes a new m_generation number, and a load that is no longer the latest when
 * its replies are in drops them, so only the newest period or refresh reaches the page. Pressing a
 * tile pushes a detail screen for the same range.
 */
#include "screens/reports/reports_screen.h"

#include "components/date_presets.h"
#include "components/elided_label.h"
#include "components/fit_label.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "net/api.h"

#include "screens/reports/data/report_payload.h"
#include "screens/reports/data/report_period.h"
#include "screens/reports/report_blocks.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_tile.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

using namespace reports;

namespace {

// The content column stops growing at this width; redraw centres it between two stretches.
constexpr int hubMaxWidth = 980;

// The main four, in the order of the glance box.
const char *const glanceKeys[] = {"sales", "purchases", "pnl", "gst"};

// One report's reply: a reply that is no object, and any failure, count as an empty reply.
QCoro::Task<json::value> fetchReport(QString key, DateRange range)
{
    // Any exception is swallowed, so one failed report cannot abort _load's loop of awaits; the
    // caller only ever sees an empty object.
    try {
        json::value reply =
            co_await Api::get(QStringLiteral("/reports/") + Api::seg(key), range.query());
        // A reply that is not an object (an array, a string, null) falls through to the same empty
        // object as a failure.
        if (reply.is_object())
            co_return reply;
    } catch (...) {
    }
    co_return json::object{};
}

QColor figureColor(const QString &text)
{
    // A figure is red when its text begins with a minus sign, e.g. "-1,200"; anything else,
    // including "—" and "…", is navy.
    return text.startsWith(u'-') ? QColor(theme::red) : QColor(theme::navy);
}

} // namespace

ReportsScreen::ReportsScreen(QWidget *parent)
    : QWidget(parent), m_range(DatePresets::thisMonth()), m_list(reportList())
{
    setObjectName(QStringLiteral("ReportsScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The callbacks hold a QPointer rather than this, so one that fires after the screen is
    // destroyed does nothing.
    QPointer<ReportsScreen> self = this;
    auto *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->_load();
    });
    outer->addWidget(new VAppBar(QStringLiteral("Reports"), QList<QWidget *>{refresh}, this));

    outer->addWidget(reports::periodStrip(
        m_range,
        [self](std::optional<DateRange> r) {
            if (self)
                self->setRange(r);
        },
        &m_presets, this));

    m_progress = reports::movingBar(QStringLiteral("loadingBar"), 2, this);
    outer->addWidget(m_progress);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("hubBody"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->verticalScrollBar()->setSingleStep(24);
    outer->addWidget(m_scroll, 1);
    // redraw needs m_progress and m_scroll already built. With m_data still empty and m_loading
    // true, the first page lists every report and shows "…" for each glance figure.
    redraw();
}

void ReportsScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // m_started is also set by _load, so a load already begun by a range change or refresh is not
    // repeated on first show; later shows keep the data already loaded.
    if (m_started)
        return;
    m_started = true;
    _load();
    // Keyboard users start on the first report (also when the window shows only now).
    if (QWidget *first = findChild<QWidget *>(QStringLiteral("reportRow")))
        if (!isAncestorOf(QApplication::focusWidget()))
            first->setFocus();
}

void ReportsScreen::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Keyboard users start on the first report.
    if (QWidget *first = findChild<QWidget *>(QStringLiteral("reportRow")))
        first->setFocus();
}

void ReportsScreen::keyPressEvent(QKeyEvent *e)
{
    // F5 reloads, as the refresh button does.
    if (e->key() == Qt::Key_F5) {
        _load();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ReportsScreen::setRange(std::optional<DateRange> range)
{
    // The preset chips are set to the same range, so they show the period actually being loaded.
    m_range = range.value_or(DatePresets::thisMonth());
    m_presets->setValue(m_range);
    _load();
}

QCoro::Task<void> ReportsScreen::_load()
{
    QPointer<ReportsScreen> self = this;
    m_started = true;
    // A load that finishes after a newer one began compares unequal here later and drops its
    // replies: load 3 ending after load 4 started leaves the page to load 4.
    const quint64 generation = ++m_generation;
    m_loading = true;
    // m_data is not cleared, so while loading, the redrawn page still shows the previous period's
    // figures under the moving bar.
    m_list = reportList();
    redraw();
    // The range is copied because m_range may change while the requests are out, and the replies
    // must belong to the period they were asked for.
    const DateRange range = m_range;
    QStringList keys;
    for (const ReportInfo &info : m_list)
        keys << info.key;
    // Every request is on its way before the first answer is awaited.
    std::vector<QCoro::Task<json::value>> requests;
    requests.reserve(size_t(keys.size()));
    for (const QString &key : keys)
        requests.push_back(fetchReport(key, range));
    QHash<QString, json::value> replies;
    // The page changes once, after the last reply is in, not report by report.
    for (int i = 0; i < keys.size(); ++i)
        replies.insert(keys[i], co_await std::move(requests[size_t(i)]));
    // A newer load (another period, a refresh) has the say; this one ends unseen.
    if (!self || !nav::isOpen(self) || generation != m_generation)
        co_return;
    // The replies replace m_data as a whole, so a key no longer in the list also loses its figure.
    m_data = std::move(replies);
    m_loading = false;
    redraw();
}

std::optional<std::pair<QString, QString>> ReportsScreen::_headline(const QString &key) const
{
    const auto it = m_data.constFind(key);
    if (it == m_data.cend())
        return std::nullopt;
    // The pair is used as (label, figure); a key with no stored reply shows no figure.
    return headline(key, *it);
}

QString ReportsScreen::_period() const
{
    return hubPeriod(m_range);
}

void ReportsScreen::_open(const ReportInfo &info)
{
    // The detail screen gets the hub's current range, so it opens on the same period.
    nav::push(this, new ReportDetailScreen(info, m_range));
}

QWidget *ReportsScreen::_glanceCell(const ReportInfo &info)
{
    const QColor accent = colorOf(info);
    const auto head = _headline(info.key);
    auto *cell = new ReportTile;
    cell->setObjectName(QStringLiteral("glanceCell"));
    cell->setProperty("reportKey", info.key);
    auto *col = new QVBoxLayout(cell);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(ui::iconLabel(info.icon, 16, accent, cell));
    // The glance label is the headline's own label when there is one, otherwise the report title,
    // in capitals either way.
    auto *label = new ElidedLabel(head ? head->first.toUpper() : info.title.toUpper(), cell);
    label->setObjectName(QStringLiteral("glanceLabel"));
    label->setLook(theme::Text::Tag, QColor(theme::muted));
    label->setLetterSpacing(0.5);
    top->addWidget(label, 1);
    col->addLayout(top);
    QString value;
    // Without a headline the figure reads "…" while a load is running and "—" once it has ended
    // without one.
    if (head)
        value = head->second;
    else
        value = m_loading ? QStringLiteral("…") : QStringLiteral("—");
    auto *figure = new FitLabel(value, theme::Text::Figure, figureColor(value), cell);
    figure->setFixedHeight(30);
    figure->setMinimumPixelSize(9);
    figure->setObjectName(QStringLiteral("glanceValue"));
    figure->setProperty("text", value);
    col->addWidget(figure);
    auto *title = new ElidedLabel(info.title, cell);
    title->setObjectName(QStringLiteral("glanceTitle"));
    title->setLook(theme::Text::DetailStrong, accent);
    col->addWidget(title);
    // The lambda keeps its own copy of the info: m_list, which the reference points into, is
    // reassigned by the next load.
    const ReportInfo copy = info;
    connect(cell, &ReportTile::pressed, this, [this, copy] { _open(copy); });
    return cell;
}

QWidget *ReportsScreen::_row(const ReportInfo &info)
{
    const QColor accent = colorOf(info);
    const auto head = _headline(info.key);
    auto *row = new ReportTile;
    row->setObjectName(QStringLiteral("reportRow"));
    row->setProperty("reportKey", info.key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 12, 12, 12);
    line->setSpacing(12);
    auto *tile = new Surface(row);
    QColor tint = accent;
    // The icon square is the report's accent at 10 % opacity, so its colour shows faintly behind
    // the icon.
    tint.setAlphaF(0.10f);
    tile->setFill(tint)->setRadius(10);
    tile->setFixedSize(42, 42);
    auto *tl = new QVBoxLayout(tile);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(ui::iconLabel(info.icon, 22, accent, tile), 0, Qt::AlignCenter);
    line->addWidget(tile);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *title = new ElidedLabel(info.title, row);
    title->setObjectName(QStringLiteral("rowTitle"));
    title->setLook(theme::Text::Item, QColor(theme::ink));
    names->addWidget(title);
    auto *subtitle = new ElidedLabel(info.subtitle, row);
    subtitle->setObjectName(QStringLiteral("rowSubtitle"));
    subtitle->setLook(theme::Text::Detail, QColor(theme::muted));
    names->addWidget(subtitle);
    line->addLayout(names, 1);
    // A row without a headline has no figure column; its chevron follows the names directly.
    if (head) {
        auto *figures = new QVBoxLayout;
        figures->setSpacing(1);
        auto *value = ui::label(head->second, theme::Text::Item, figureColor(head->second), row);
        value->setObjectName(QStringLiteral("rowValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addWidget(value);
        auto *label = ui::label(head->first, theme::Text::Caption, QColor(theme::muted), row);
        label->setObjectName(QStringLiteral("rowLabel"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addWidget(label);
        line->addLayout(figures);
    }
    line->addWidget(ui::iconLabel(QStringLiteral("chevron_right"), 20, QColor(theme::muted), row));
    const ReportInfo copy = info;
    connect(row, &ReportTile::pressed, this, [this, copy] { _open(copy); });
    return row;
}

void ReportsScreen::redraw()
{
    m_progress->setVisible(m_loading);
    // Focus is remembered by the tile's reportKey and object name, because the tiles themselves
    // are deleted with the old page. A focus outside the screen gives an empty key and is not
    // restored.
    QWidget *focused = focusWidget();
    const QString focusedKey =
        focused && isAncestorOf(focused) ? focused->property("reportKey").toString() : QString();
    const QString focusedKind = focused ? focused->objectName() : QString();
    // The offset is read now and set again once the new page is in, so a reload does not jump back
    // to the top.
    const int at = m_scroll->verticalScrollBar()->value();

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("hubContent"));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    auto *inner = new QWidget(page);
    inner->setMaximumWidth(hubMaxWidth);
    outer->addWidget(inner, 100);
    outer->addStretch();
    auto *col = new QVBoxLayout(inner);
    // Narrow windows get 12 px side margins instead of 20.
    const bool wide = common::isWide(this);
    col->setContentsMargins(wide ? 20 : 12, 6, wide ? 20 : 12, 24);
    col->setSpacing(8);

    QWidget *glanceHead = heading(QStringLiteral("At a glance"), _period());
    glanceHead->setObjectName(QStringLiteral("glanceHeading"));
    col->addWidget(glanceHead);
    QList<ReportInfo> glance;
    // The glance order follows glanceKeys, not m_list; a key the list lacks just leaves its cell
    // out.
    for (const char *key : glanceKeys)
        for (const ReportInfo &info : m_list)
            if (info.key == QLatin1String(key))
                glance << info;
    auto *glanceBox = new Surface(inner);
    glanceBox->setObjectName(QStringLiteral("glanceBox"));
    glanceBox->setFill(Qt::white)->setBorder(QColor(theme::border))->setRadius(10);
    auto *grid = new QGridLayout(glanceBox);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    auto vrule = [glanceBox] {
        auto *r = new QFrame(glanceBox);
        r->setFixedWidth(1);
        theme::surface(r, theme::Surface::Rule);
        return r;
    };
    auto hrule = [glanceBox] {
        auto *r = new QFrame(glanceBox);
        r->setFixedHeight(1);
        theme::surface(r, theme::Surface::Rule);
        return r;
    };
    // Two cells per line go in grid columns 0 and 2, with a 1 px rule in column 1 and a rule row
    // between lines: cell 0 at (0,0), cell 1 at (0,2), then a rule at row 1 spanning all three
    // columns, and cell 2 at (2,0).
    for (int i = 0; i < glance.size(); ++i) {
        const int line = i / 2;
        if (line > 0 && i % 2 == 0)
            grid->addWidget(hrule(), line * 2 - 1, 0, 1, 3);
        grid->addWidget(_glanceCell(glance[i]), line * 2, i % 2 == 0 ? 0 : 2);
        if (i % 2 == 0)
            grid->addWidget(vrule(), line * 2, 1);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    // The box hides when none of the four keys is in the list.
    glanceBox->setVisible(!glance.isEmpty());
    col->addWidget(glanceBox);

    col->addWidget(
        heading(QStringLiteral("All reports"), QStringLiteral("Tap to open, print or save PDF")));
    auto *box = new Surface(inner);
    box->setObjectName(QStringLiteral("reportBox"));
    box->setFill(Qt::white)->setBorder(QColor(theme::border))->setRadius(10);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(1, 1, 1, 1);
    rows->setSpacing(0);
    for (int i = 0; i < m_list.size(); ++i) {
        if (i > 0)
            rows->addWidget(hrule());
        rows->addWidget(_row(m_list[i]));
    }
    box->setVisible(!m_list.isEmpty());
    col->addWidget(box);
    col->addStretch(1);

    // takeWidget releases the old page without deleting it; deleteLater then frees it once control
    // is back in the event loop rather than during this call.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(page);
    if (old)
        old->deleteLater();
    m_scroll->verticalScrollBar()->setValue(at);
    // The keyboard focus stays on the report it was on.
    if (!focusedKey.isEmpty()) {
        // The search is limited to widgets of the remembered kind (glance cell or row), since one
        // report key can appear in both.
        for (QWidget *w : page->findChildren<QWidget *>(focusedKind))
            if (w->property("reportKey").toString() == focusedKey) {
                w->setFocus();
                break;
            }
    }
}
