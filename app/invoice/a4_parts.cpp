/*
 * Builds the small layout blocks that both A4 invoice layouts are made of: styled text, item cells
 * and rows, captioned values, label-and-value lines, buyer lines and ruled boxes. Each helper
 * wraps the doc builders with the fixed sizes, paddings and palette colours from the header, so
 * both layouts share one look. The item helpers take an ItemColumns, whose widths and alignments
 * decide how each of the seven cells is placed.
 */
#include "invoice/a4_parts.h"

#include "base/format.h"
#include "doc/build.h"
#include "doc/column.h"
#include "doc/row.h"
#include "doc/text.h"
#include "session/meta.h"

namespace invoice::a4 {

using namespace doc;

namespace {
constexpr Qt::Alignment C = Qt::AlignHCenter;
constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;
} // namespace

// Column 1 has width 0, so itemRow gives it a flex slot with the width left over. The multi-page
// table widens the first, third and last columns and narrows the fifth.
const ItemColumns onePageColumns{{22, 0, 42, 34, 34, 62, 70}, {C, L, C, C, R, R, R}};
const ItemColumns multiPageColumns{{24, 0, 44, 34, 30, 62, 72}, {C, L, C, C, R, R, R}};

Style style(double size, bool bold, const QColor &color)
{
    Style s;
    s.size = size;
    s.bold = bold;
    s.color = color;
    return s;
}

Ptr txt(const ItemColumns &cols, const QString &s, int column, bool bold, const QColor &color,
        double size, double vpad)
{
    // Codes and amounts stay on one line, set smaller if a column is too narrow for them.
    const Style st = style(size, bold, color);
    const Qt::Alignment align = cols.align[size_t(column)];
    // The description in column 1 is the only cell set as plain text. The column must be 0 to 6,
    // since it indexes the seven alignments.
    Ptr t = column == 1 ? text(s, st, align) : Ptr(Text::fitted(s, st, align));
    return pad(t, 5, vpad, 5, vpad);
}

Ptr itemRow(const ItemColumns &cols, std::array<Ptr, 7> cells)
{
    std::vector<Row::Item> items;
    for (size_t i = 0; i < 7; ++i) {
        // A missing cell becomes an empty space, so every row keeps seven slots and the columns
        // line up across rows.
        Ptr c = cells[i] ? cells[i] : space(0, 0);
        items.push_back(cols.widths[i] > 0 ? Row::fixed(c, cols.widths[i]) : Row::flex(c));
    }
    return row(std::move(items), Row::Cross::Top);
}

Ptr caption(const QString &s)
{
    return text(s.toUpper(), style(7, false, grey).withSpacing(0.6));
}

Ptr metaCell(const QString &cap, const QString &value, bool strong)
{
    const QString shown = value.isEmpty() ? QStringLiteral("-") : value;
    return pad(column({caption(cap), text(shown, strong ? style(10, true, navy) : style(8.8))}), 7,
               4, 7, 4);
}

Ptr cell(const QString &s, Qt::Alignment align, bool bold, const QColor &color, double size)
{
    return pad(text(s, style(size, bold, color), align), 4, 3, 4, 3);
}

void customerLines(std::vector<Ptr> &out, const json::object &c, const QString &gstinLabel)
{
    // Each line is added only when its field is not empty. The state line shows the name
    // Meta::stateName gives for the raw state_code, then the code itself.
    if (const QString a = common::str(c, "address"); !a.isEmpty())
        out.push_back(text(a, style(8.5)));
    if (const QString m = common::str(c, "mobile"); !m.isEmpty())
        out.push_back(text(QStringLiteral("Mobile: ") + m, style(8.5)));
    if (const QString s = common::str(c, "state_code"); !s.isEmpty())
        out.push_back(text(QStringLiteral("State: ") + Meta::stateName(*json::at(c, "state_code")) +
                               QStringLiteral(" (Code ") + s + u')',
                           style(8.5)));
    if (const QString g = common::str(c, "gstin"); !g.isEmpty())
        out.push_back(text(gstinLabel + g, style(8.5, true)));
}

Ptr kv(const QString &label, const QString &value, bool bold)
{
    return pad(row({Row::fixed(text(label, style(8.5, false, grey)), 72),
                    Row::flex(text(value, style(8.5, bold)))}),
               0, 1, 0, 1);
}

Ptr box(Ptr content, bool top, bool right, bool bottom, bool left, double padding)
{
    BoxStyle s;
    const Edge e{0.7, dark};
    // One edge style serves every side asked for. The other sides stay unset, and the padding is
    // the same on all four sides.
    if (top)
        s.top = e;
    if (right)
        s.right = e;
    if (bottom)
        s.bottom = e;
    if (left)
        s.left = e;
    s.pad = QMarginsF(padding, padding, padding, padding);
    return doc::box(std::move(content), s);
}

Ptr leftRule(Ptr content)
{
    BoxStyle s;
    s.left = Edge{0.6, light};
    return doc::box(std::move(content), s);
}

Ptr topRule(Ptr content, const QColor &fill)
{
    BoxStyle s;
    s.top = Edge{0.6, light};
    s.fill = fill;
    return doc::box(std::move(content), s);
}

} // namespace invoice::a4
