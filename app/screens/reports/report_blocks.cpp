/*
 * Builds the blocks of a report view from parts of the reply. Small helpers (a one-pixel rule, a
 * label namer, a rounded share bar and a zero-margin column box filled by a callback) serve the
 * block builders. Each builder reads its rows through the payload readers (pnlLine, staffLine,
 * modeLines, gstHeadLine, keyValues) and returns a widget tree that the caller places, usually
 * inside panel. GstPayable keeps its heads and rebuilds itself from them whenever its width
 * crosses the measured width of its table form, switching between the table and a compact stacked
 * form.
 */
#include "screens/reports/report_blocks.h"

#include "base/format.h"
#include "components/date_presets.h"
#include "components/elided_label.h"
#include "components/surface.h"
#include "components/ui.h"
#include "screens/reports/data/report_payload.h"
#include "screens/reports/data/report_values.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <memory>

namespace reports {

namespace {

// A one-pixel-high divider drawn by the theme's Rule surface; the list blocks put one between
// lines, so the lines' own margins set the gaps.
QFrame *rule(QWidget *parent)
{
    auto *r = new QFrame(parent);
    r->setFixedHeight(1);
    theme::surface(r, theme::Surface::Rule);
    return r;
}

// Sets the object name and returns the same label, so a label can be named inside the expression
// that adds it; the name is read as Latin-1.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A bar of a share of its width, filled in a colour.
class ShareBar final : public QWidget {
public:
    // The fraction is kept as given, and the height is fixed at 4 px, so the corner radius of 2
    // used below rounds each end fully.
    ShareBar(double fraction, const QColor &color, QWidget *parent)
        : QWidget(parent), m_fraction(fraction), m_color(color)
    {
        setFixedHeight(4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(theme::page));
        // The track fills the whole width in the page colour before any fill is drawn, so a zero
        // share still shows an empty bar.
        p.drawRoundedRect(rect(), 2, 2);
        // A fraction of zero or less draws the track alone. Otherwise the fill is that share of
        // the current width, e.g. 0.25 of a 200 px bar fills 50 px, and it is recomputed on every
        // paint as the width changes.
        if (m_fraction > 0) {
            p.setBrush(m_color);
            p.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 2, 2);
        }
    }

private:
    double m_fraction;
    QColor m_color;
};

// Creates a parentless box whose column has no margins or spacing and hands both to fill, which
// adds the lines with the box as their parent. fill runs before this returns, so callers' lambdas
// may capture their arguments by reference.
QWidget *linesBox(const char *name, const std::function<void(QVBoxLayout *, QWidget *)> &fill)
{
    auto *box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    fill(col, box);
    return box;
}

} // namespace

// Builds the white strip with a bottom border and places the date chips in it. picked is moved
// into the chips, and chips may be null when the caller does not need them back.
Surface *periodStrip(const DateRange &range, std::function<void(std::optional<DateRange>)> picked,
                     DatePresets **chips, QWidget *parent)
{
    auto *strip = new Surface(parent);
    strip->setObjectName(QStringLiteral("periodStrip"));
    strip->setFill(Qt::white)->setBorder(QColor(theme::border), 1, Surface::Bottom);
    auto *sl = new QVBoxLayout(strip);
    sl->setContentsMargins(12, 6, 12, 6);
    auto *presets = new DatePresets(range, std::move(picked), false, strip);
    presets->setObjectName(QStringLiteral("periodChips"));
    sl->addWidget(presets);
    // Written only when a slot was given; the chips stay owned by the strip.
    if (chips)
        *chips = presets;
    return strip;
}

// A range of 0 to 0 makes QProgressBar show a busy indicator instead of a value, with no text, at
// the given fixed height.
QProgressBar *movingBar(const QString &name, int height, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    theme::mark(bar, "meter");
    return bar;
}

// Maps each accent to a theme colour; Orange uses the collect colour. Navy, and any value outside
// the listed cases, breaks out to the navy return below.
QColor colorOf(const ReportInfo &info)
{
    switch (info.accent) {
    case ReportAccent::Brand:
        return QColor(theme::brand);
    case ReportAccent::Violet:
        return QColor(theme::violet);
    case ReportAccent::Teal:
        return QColor(theme::teal);
    case ReportAccent::Green:
        return QColor(theme::green);
    case ReportAccent::Orange:
        return QColor(theme::collect);
    case ReportAccent::Navy:
        break;
    }
    return QColor(theme::navy);
}

// Lays out the gold bar, the upper-cased title and the elided hint in one row. The hint takes the
// stretch, so it absorbs spare width and is cut to fit first.
QWidget *heading(const QString &title, const QString &hint, QWidget *action)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("sectionHeading"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(2, 14, 2, 6);
    row->setSpacing(8);
    auto *bar = new Surface(w);
    bar->setFill(QColor(theme::gold))->setRadius(1.5);
    bar->setFixedSize(14, 3);
    row->addWidget(bar, 0, Qt::AlignVCenter);
    auto *text = named(ui::label(title.toUpper(), theme::Text::DetailStrong, QColor(theme::ink), w),
                       "headingText");
    theme::mark(text, "spaced");
    row->addWidget(text);
    auto *note = new ElidedLabel(hint, w);
    note->setObjectName(QStringLiteral("headingHint"));
    note->setLook(theme::Text::Caption, QColor(theme::muted));
    // With an action the hint sits left, next to the title, leaving the control at the right end;
    // without one, it moves to the right end itself.
    note->setAlignment(action ? Qt::AlignLeft | Qt::AlignVCenter
                              : Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(note, 1);
    if (action)
        row->addWidget(action);
    return w;
}

// Reparents child into a new rounded surface. With pad false the 1 px margin keeps the child
// inside the border rather than drawing over it.
Surface *panel(QWidget *child, bool pad)
{
    auto *box = new Surface;
    box->setObjectName(QStringLiteral("panel"));
    box->setLook(theme::Surface::Round);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(pad ? QMargins(14, 10, 14, 10) : QMargins(1, 1, 1, 1));
    l->setSpacing(0);
    child->setParent(box);
    l->addWidget(child);
    return box;
}

// A tinted box with a thick accent-coloured left border holds an info icon and, beside it, the
// period over the wrapped description.
QWidget *headerPanel(const ReportInfo &info, const QString &period)
{
    const QColor accent = colorOf(info);
    auto *box = new Surface;
    box->setObjectName(QStringLiteral("headerPanel"));
    QColor tint = accent;
    // The fill is the accent at 6% opacity, so each report's colour shows as a faint wash behind
    // its header.
    tint.setAlphaF(0.06f);
    box->setFill(tint)->setBorder(accent, 3, Surface::Left)->setRadius(8);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(ui::iconLabel(QStringLiteral("info"), 20, accent, box), 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    col->addWidget(
        named(ui::label(period, theme::Text::Item, QColor(theme::ink), box), "periodText"));
    auto *about = named(ui::label(info.description, theme::Text::Detail, QColor(theme::muted), box),
                        "descriptionText");
    about->setWordWrap(true);
    col->addWidget(about);
    row->addLayout(col, 1);
    return box;
}

QWidget *emptyNotice()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("emptyNotice"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 40, 0, 40);
    col->setSpacing(6);
    col->addWidget(ui::iconLabel(QStringLiteral("inbox"), 44, QColor(theme::muted), w), 0,
                   Qt::AlignHCenter);
    auto *title = ui::label(QStringLiteral("Nothing recorded in this period"), theme::Text::Item,
                            QColor(theme::ink), w);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *hint = ui::label(QStringLiteral("Try \"This month\" or \"Last month\" above"),
                           theme::Text::Detail, QColor(theme::muted), w);
    hint->setAlignment(Qt::AlignCenter);
    col->addWidget(hint);
    return w;
}

// Every figure gets a label-and-value line, with a rule before each but the first. The first
// figure is the lead: it uses larger type and the accent colour for its value.
QWidget *keyFigures(const std::vector<json::object> &figures, const QColor &accent)
{
    return linesBox("keyFigures", [&](QVBoxLayout *col, QWidget *box) {
        bool first = true;
        for (const json::object &f : figures) {
            if (!first)
                col->addWidget(rule(box));
            const QString label = common::str(f, "label");
            const json::value *v = json::at(f, "value");
            // A figure without a "value" key is formatted as null rather than skipped, so its
            // label still shows.
            const QString value = common::figureText(v ? *v : json::value(nullptr), label);
            auto *line = new QWidget(box);
            line->setObjectName(QStringLiteral("figure"));
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 9, 0, 9);
            auto *l = named(ui::label(label, first ? theme::Text::BodyStrong : theme::Text::Body,
                                      QColor(theme::ink), line),
                            "figureLabel");
            l->setWordWrap(true);
            auto *r = named(ui::label(value, first ? theme::Text::Heading : theme::Text::Item,
                                      first ? accent : QColor(theme::ink), line),
                            "figureValue");
            r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(l, 1);
            row->addWidget(r);
            col->addWidget(line);
            first = false;
        }
    });
}

// Each line comes from pnlLine. Strong lines get a rule above them and a 14 px indent instead of
// 28, and total lines get the page fill, taller padding and the Section type for the amount.
QWidget *pnlStatement(const std::vector<json::object> &lines)
{
    return linesBox("pnlStatement", [&](QVBoxLayout *col, QWidget *box) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const PnlLine l = pnlLine(lines[i]);
            if (l.strong)
                col->addWidget(rule(box));
            auto *line = new Surface(box);
            line->setObjectName(QStringLiteral("pnlLine"));
            line->setFill(l.total ? QColor(theme::page) : QColor(Qt::white));
            // The first and last lines keep the panel's round corners.
            int corners = 0;
            // The corner flags add up, so a statement of a single line (i == 0 and i + 1 == 1)
            // rounds all four corners.
            if (i == 0)
                corners |= Surface::TopLeft | Surface::TopRight;
            if (i + 1 == lines.size())
                corners |= Surface::BottomLeft | Surface::BottomRight;
            line->setRadius(9, corners);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(l.strong ? 14 : 28, l.total ? 12 : 8, 14, l.total ? 12 : 8);
            // Red and Green tones pick those colours; any other tone is drawn in navy.
            const QColor tone = l.tone == PnlLine::Tone::Red     ? QColor(theme::red)
                                : l.tone == PnlLine::Tone::Green ? QColor(theme::green)
                                                                 : QColor(theme::navy);
            auto *label =
                named(ui::label(l.label, l.strong ? theme::Text::BodyStrong : theme::Text::Body,
                                QColor(theme::ink), line),
                      "pnlLabel");
            label->setWordWrap(true);
            auto *amount = named(ui::label(l.amountText,
                                           l.total ? theme::Text::Section : theme::Text::BodyStrong,
                                           tone, line),
                                 "pnlAmount");
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(label, 1);
            row->addWidget(amount);
            col->addWidget(line);
        }
    });
}

// One line per staff row from staffLine, split by rules: the name takes the stretch, then the bill
// count and a right-aligned total.
QWidget *staffSales(const std::vector<json::object> &rows)
{
    return linesBox("staffSales", [&](QVBoxLayout *col, QWidget *box) {
        bool first = true;
        for (const json::object &raw : rows) {
            if (!first)
                col->addWidget(rule(box));
            first = false;
            const StaffLine s = staffLine(raw);
            auto *line = new QWidget(box);
            line->setObjectName(QStringLiteral("staffLine"));
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 9, 0, 9);
            row->setSpacing(12);
            // A long name takes a second line rather than push the figures out of sight.
            auto *name = named(ui::label(s.name, theme::Text::BodyStrong, QColor(theme::ink), line),
                               "staffName");
            name->setWordWrap(true);
            row->addWidget(name, 1);
            row->addWidget(named(
                ui::label(s.bills, theme::Text::Detail, QColor(theme::muted), line), "staffBills"));
            auto *total =
                named(ui::label(s.total, theme::Text::BodyStrong, QColor(theme::ink), line),
                      "staffTotal");
            total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A minimum width of 110 keeps the totals in one column down the list when the counts
            // differ in width.
            total->setMinimumWidth(110);
            row->addWidget(total);
            col->addWidget(line);
        }
    });
}

// Each mode from modeLines gets its label, share and amount over a ShareBar in the accent. A rule
// and a "Total received" line from modesTotal follow.
QWidget *paymentModes(const json::object &modes, const QColor &accent)
{
    return linesBox("paymentModes", [&](QVBoxLayout *col, QWidget *box) {
        bool first = true;
        for (const ModeLine &m : modeLines(modes)) {
            if (!first)
                col->addWidget(rule(box));
            first = false;
            auto *line = new QWidget(box);
            line->setObjectName(QStringLiteral("modeLine"));
            auto *lc = new QVBoxLayout(line);
            lc->setContentsMargins(0, 9, 0, 9);
            lc->setSpacing(6);
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(
                named(ui::label(m.label, theme::Text::BodyStrong, QColor(theme::ink), line),
                      "modeLabel"),
                1);
            row->addWidget(
                named(ui::label(m.share, theme::Text::DetailStrong, QColor(theme::muted), line),
                      "modeShare"));
            auto *amount =
                named(ui::label(m.amount, theme::Text::BodyStrong, QColor(theme::ink), line),
                      "modeAmount");
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            amount->setMinimumWidth(110);
            row->addWidget(amount);
            lc->addLayout(row);
            auto *bar = new ShareBar(m.fraction, accent, line);
            bar->setObjectName(QStringLiteral("modeBar"));
            // The fraction is also exposed as a dynamic property; the bar's painting uses its own
            // copy.
            bar->setProperty("fraction", m.fraction);
            lc->addWidget(bar);
            col->addWidget(line);
        }
        // Added after the loop whatever the number of modes, so an object with no modes still
        // shows the total line.
        col->addWidget(rule(box));
        auto *total = new QWidget(box);
        auto *row = new QHBoxLayout(total);
        row->setContentsMargins(0, 10, 0, 6);
        row->addWidget(ui::label(QStringLiteral("Total received"), theme::Text::BodyStrong,
                                 QColor(theme::ink), total),
                       1);
        row->addWidget(
            named(ui::label(modesTotal(modes), theme::Text::Item, QColor(theme::ink), total),
                  "modesTotal"));
        col->addWidget(total);
    });
}

} // namespace reports

using namespace reports;

// The heads are moved in and kept, because every switch of form rebuilds the rows from them.
GstPayable::GstPayable(std::vector<json::object> heads, QWidget *parent)
    : QWidget(parent), m_heads(std::move(heads)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("gstPayable"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The least width of each form, measured once on a form of its own.
    for (const bool compact : {true, false}) {
        // The unique_ptr deletes each measuring form at the end of its pass. ensurePolished
        // applies the style first, so the size hint accounts for styled fonts and margins.
        std::unique_ptr<QWidget> form(buildForm(compact));
        form->ensurePolished();
        (compact ? m_compactWidth : m_tableWidth) = form->minimumSizeHint().width();
    }
    // Starts as the table; the first resize narrower than m_tableWidth switches to the compact
    // form.
    setForm(false);
}

// Asking only for the compact width lets a layout shrink the block below its table width, which
// then triggers the compact form in resizeEvent.
QSize GstPayable::minimumSizeHint() const
{
    // Narrower than its table, it stacks each head's figures: it asks only for that room.
    return {m_compactWidth, QWidget::minimumSizeHint().height()};
}

void GstPayable::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // For example, with a measured table width of 520, a width of 400 selects compact and a width
    // of 600 the table; the width is checked on every resize.
    setForm(width() < m_tableWidth);
}

void GstPayable::setForm(bool compact)
{
    // On the first call m_form is null, so a form is always built even when compact equals the
    // default m_compact.
    if (m_form && compact == m_compact)
        return;
    m_compact = compact;
    // Deleting the old form also removes it from m_layout before the new one is added, so the
    // layout holds one form at a time.
    delete m_form;
    m_form = buildForm(compact);
    m_form->setParent(this);
    m_layout->addWidget(m_form);
    // The two forms differ in minimum size, so the parent layout is told to ask again.
    updateGeometry();
}

// Builds a parentless form from m_heads alone: a navy header row with rounded top corners, one row
// per head with alternating fills, then a rule and the total. It changes no member, so the
// constructor can call it to measure both forms.
QWidget *GstPayable::buildForm(bool compact) const
{
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // As a table, the columns share the width 2 : 3 : 3 : 3 : 3. Compact, a head's output,
    // credit notes and input stand under its name, and its net at the right.
    auto stretch = [compact](QHBoxLayout *row) {
        if (compact) {
            row->setStretch(0, 1);
            return;
        }
        row->setStretch(0, 2);
        // With factors 2 : 3 : 3 : 3 : 3, the head column gets 2/14 of the spare width and each
        // figure column 3/14.
        for (int i = 1; i < 5; ++i)
            row->setStretch(i, 3);
    };
    auto *head = new Surface(form);
    head->setFill(QColor(theme::navy))->setRadius(9, Surface::TopLeft | Surface::TopRight);
    auto *hr = new QHBoxLayout(head);
    hr->setContentsMargins(12, 9, 12, 9);
    hr->setSpacing(8);
    const QStringList titles = compact
                                   ? QStringList{QStringLiteral("Head"), QStringLiteral("Net")}
                                   : QStringList{QStringLiteral("Head"), QStringLiteral("Output"),
                                                 QStringLiteral("Cr. notes"),
                                                 QStringLiteral("Input"), QStringLiteral("Net")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *t = ui::label(titles[i], theme::Text::DetailStrong, Qt::white, head);
        t->setAlignment((i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        hr->addWidget(t);
    }
    stretch(hr);
    col->addWidget(head);

    int n = 0;
    for (const json::object &raw : m_heads) {
        const GstHeadLine h = gstHeadLine(raw);
        auto *line = new Surface(form);
        line->setObjectName(QStringLiteral("gstHead"));
        // The counter starts at 0, so the first head is white and every second one zebra-striped.
        line->setFill(n++ % 2 ? QColor(theme::zebra) : QColor(Qt::white));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(compact ? 16 : 8);
        // Makes a right-aligned label parented to the current line, so figures line up at the
        // right in both forms.
        auto cell = [line](const QString &text, theme::Text style, const QColor &c,
                           const char *name) {
            auto *l = named(ui::label(text, style, c, line), name);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return l;
        };
        auto *name =
            named(ui::label(h.name, theme::Text::BodyStrong, QColor(theme::ink), line), "gstName");
        if (compact) {
            // The name spans both columns of the first grid row, and the three title-and-value
            // pairs fill rows 1 to 3 beneath it.
            auto *parts = new QGridLayout();
            parts->setContentsMargins(0, 0, 0, 0);
            parts->setHorizontalSpacing(10);
            parts->setVerticalSpacing(2);
            parts->addWidget(name, 0, 0, 1, 2);
            const std::pair<QString, QLabel *> figures[] = {
                {QStringLiteral("Output"),
                 cell(h.output, theme::Text::Detail, QColor(theme::ink), "gstOutput")},
                {QStringLiteral("Cr. notes"),
                 cell(h.creditNotes, theme::Text::Detail, QColor(theme::ink), "gstCreditNotes")},
                {QStringLiteral("Input"),
                 cell(h.input, theme::Text::Detail, QColor(theme::ink), "gstInput")},
            };
            int r = 1;
            for (const auto &[title, value] : figures) {
                parts->addWidget(ui::label(title, theme::Text::Caption, QColor(theme::muted), line),
                                 r, 0);
                parts->addWidget(value, r++, 1);
            }
            row->addLayout(parts);
        } else {
            row->addWidget(name);
            row->addWidget(cell(h.output, theme::Text::Body, QColor(theme::ink), "gstOutput"));
            row->addWidget(
                cell(h.creditNotes, theme::Text::Body, QColor(theme::ink), "gstCreditNotes"));
            row->addWidget(cell(h.input, theme::Text::Body, QColor(theme::ink), "gstInput"));
        }
        // The net amount sits over its caption. It is red when the head is payable and green
        // otherwise.
        auto *net = new QWidget(line);
        auto *nc = new QVBoxLayout(net);
        nc->setContentsMargins(0, 0, 0, 0);
        nc->setSpacing(0);
        nc->addWidget(cell(h.net, theme::Text::BodyStrong,
                           h.payable ? QColor(theme::red) : QColor(theme::green), "gstNet"));
        auto *word = named(ui::label(h.netWord, theme::Text::Caption, QColor(theme::muted), net),
                           "gstNetWord");
        word->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        nc->addWidget(word);
        // In the compact form the stretch and the top alignment keep the net level with the head's
        // name rather than centred on the taller stack.
        if (compact)
            nc->addStretch(1);
        row->addWidget(net, 0, compact ? Qt::AlignTop : Qt::Alignment());
        stretch(row);
        col->addWidget(line);
    }

    col->addWidget(rule(form));
    // gstTotal reduces all heads to one label and amount, coloured red or green by its payable
    // flag, like each head's net.
    const GstTotal total = gstTotal(m_heads);
    auto *foot = new QWidget(form);
    auto *fr = new QHBoxLayout(foot);
    fr->setContentsMargins(12, 10, 12, 10);
    auto *label = named(ui::label(total.label, theme::Text::BodyStrong, QColor(theme::ink), foot),
                        "gstTotalLabel");
    // The label takes a second line before the total is pushed out of sight.
    label->setWordWrap(true);
    fr->addWidget(label, 1);
    fr->addWidget(named(ui::label(total.amount, theme::Text::Item,
                                  total.payable ? QColor(theme::red) : QColor(theme::green), foot),
                        "gstTotalAmount"));
    col->addWidget(foot);
    return form;
}

// One line per pair returned by keyValues, in the order it returns them: a grey label that takes
// the stretch and a right-aligned value.
KeyValues::KeyValues(const json::object &data, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyValues"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (const KeyValue &kv : keyValues(data)) {
        auto *line = new QWidget(this);
        line->setObjectName(QStringLiteral("keyValue"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 6, 0, 6);
        row->addWidget(
            named(ui::label(kv.label, theme::Text::BodyStrong, QColor(theme::muted), line),
                  "kvLabel"),
            1);
        auto *v = named(ui::label(kv.value, theme::Text::BodyStrong, QColor(theme::ink), line),
                        "kvValue");
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(v);
        col->addWidget(line);
    }
}
