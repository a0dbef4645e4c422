/*
 * Paints each table cell from the model's table::Cell and chooses its row height. sizeHint takes
 * the height from the cell's kind and the width from its text in the bold main font. paint fills
 * the row, draws the closing line, and stops there when the index has no cell or is only partly
 * scrolled into view. Otherwise it takes one of three paths: a framed tag or filled pill, a name
 * wrapped onto two lines, or a main line with an optional grey second line built from the cell's
 * sub text and the view's folded columns. The painter is saved on entry and restored before each
 * of the four exits.
 */
#include "components/cell_delegate.h"

#include "base/record_model.h"
#include "components/fit_label.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "ui/theme.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The cell's rectangle inside its padding; the first and the last column keep the row's edge.
QRect innerRect(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Each side gets the padding, and the outer shown columns get the edge as well: a 200 px cell
    // keeps 188 px in a middle column and 176 px in the first (18 left, 6 right).
    int left = CellDelegate::padding;
    int right = CellDelegate::padding;
    // A widget that is not a QTableView gets the plain padding on both sides.
    if (auto *view = qobject_cast<const QTableView *>(option.widget)) {
        if (index.column() == TableHeader::firstShown(view->horizontalHeader()))
            left += CellDelegate::edge;
        if (index.column() == TableHeader::lastShown(view->horizontalHeader()))
            right += CellDelegate::edge;
    }
    return option.rect.adjusted(left, 0, -right, 0);
}

// The font a pixel smaller at a time until the text, with the room around it, fits the width:
// a cell that shrinks is never cut.
QFont shrunkToFit(const QFont &f, const QString &text, int around, int width)
{
    return FitLabel::shrunk(f, text, width, 1, around);
}

} // namespace

CellDelegate::CellDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

// Ink, and any value the switch does not list, falls through to the cell ink.
QColor CellDelegate::colorOf(table::Tone tone)
{
    switch (tone) {
    case table::Tone::Brand:
        return QColor::fromRgb(theme::brand);
    case table::Tone::Slate:
        return QColor::fromRgb(theme::slateMuted);
    case table::Tone::Faint:
        return QColor::fromRgb(theme::faintSlate);
    case table::Tone::Green:
        return QColor::fromRgb(theme::green);
    case table::Tone::Orange:
        return QColor::fromRgb(theme::orange);
    case table::Tone::Red:
        return QColor::fromRgb(theme::red);
    case table::Tone::Ink:
        break;
    }
    return QColor::fromRgb(theme::cellInk);
}

namespace {
// The view's font in a text style's size and weight.
QFont styled(const QFont &base, theme::Text style)
{
    QFont f = base;
    // Only the size and weight come from the style; the family and everything else stay as in the
    // base font.
    f.setPixelSize(theme::look(style).px);
    f.setWeight(QFont::Weight(theme::look(style).weight));
    return f;
}
} // namespace

QFont CellDelegate::mainFont(const QFont &base, bool bold)
{
    return styled(base, bold ? theme::Text::DetailStrong : theme::Text::Detail);
}

QFont CellDelegate::subFont(const QFont &base)
{
    return styled(base, theme::Text::Caption);
}

QFont CellDelegate::tagFont(const QFont &base)
{
    return styled(base, theme::Text::Micro);
}

QString CellDelegate::tagWord(table::Kind kind, const QString &text)
{
    // Only a Tag is upper-cased; a Pill keeps the text's own case.
    return kind == table::Kind::Tag ? text.toUpper() : text;
}

int CellDelegate::tagRoom(table::Kind kind)
{
    // The room is added to the text's width and the text is centred in the frame, so a tag gets
    // about 6 px on each side and a pill about 5 px.
    return kind == table::Kind::Tag ? 12 : 10;
}

QStringList CellDelegate::wrapped(const QString &text, const QFontMetrics &fm, int width)
{
    // Text that fits whole stays on one line.
    if (fm.horizontalAdvance(text) <= width)
        return {text};
    // The first line ends at the last space that fits (a word longer than the line is split);
    // what is left goes on the second line, cut with an ellipsis only when even that is full.
    int cut = 0;
    // Finds the longest prefix that fits by measuring each prefix in turn. The loop stops at the
    // first one that is too wide.
    for (int i = 1; i <= text.size(); ++i) {
        if (fm.horizontalAdvance(text.left(i)) > width)
            break;
        cut = i;
    }
    // The search runs backwards from index cut, so a space right after the fitting prefix counts
    // too. With "Anna Maria Lopez" and room for "Anna Maria Lo", cut is 13, the space is at 10,
    // and the lines become "Anna Maria" and "Lopez". When no space lies past index 0, the word is
    // split at the prefix.
    const int space = text.lastIndexOf(QLatin1Char(' '), cut);
    if (space > 0 && cut < text.size())
        cut = space;
    // When even the first character is too wide, cut is 0; forcing 1 keeps at least one character
    // on the first line.
    cut = std::max(cut, 1);
    return {text.left(cut).trimmed(),
            fm.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, width)};
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto kind = table::Kind(index.data(table::RecordModel::KindRole).toInt());
    // TwoLine and Wrap cells get 48 px and every other kind 38 px, whatever the cell holds.
    const int h =
        kind == table::Kind::TwoLine || kind == table::Kind::Wrap ? twoLineHeight : oneLineHeight;
    const QFontMetrics fm(mainFont(option.font, true));
    // The width is the display text in the bold main font plus the padding on both sides, so 100
    // px of text asks for 112 px.
    return {fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * padding, h};
}

void CellDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    p->save();
    const QRect r = option.rect;

    // The row's fill: the cursor's row, the row under the pointer, else white (every other
    // row faintly blue in a striped table, counted as shown).
    QColor fill = Qt::white;
    auto *view = qobject_cast<const TableView *>(option.widget);
    // The selected state wins over hover, and hover wins over the stripe.
    if (option.state & QStyle::State_Selected)
        fill = QColor::fromRgb(theme::rowCurrent);
    else if (view && view->hoverRow() == index.row())
        fill = QColor::fromRgb(theme::rowHover);
    else if (view && view->striped() && index.row() % 2 == 1)
        fill = QColor::fromRgb(theme::zebra);
    p->fillRect(r, fill);
    // The closing line is the rect's own bottom pixel row, drawn over the fill.
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor::fromRgb(theme::borderWide));

    const QVariant data = index.data(table::RecordModel::CellRole);
    // A cell only partly in view of a grid scrolled sideways shows no text until it comes
    // whole into view.
    if (!data.isValid() || (view && !view->showsWhole(r, index.column()))) {
        p->restore();
        return;
    }
    const auto cell = data.value<table::Cell>();
    const auto kind = table::Kind(index.data(table::RecordModel::KindRole).toInt());
    const Qt::Alignment align =
        Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    const QRect inner = innerRect(option, index);
    const QColor color = colorOf(cell.tone);
    // What the model shows for the cell: "—" for an empty one, unless its column stays blank.
    const QString text = cell.text.isEmpty() && !index.data(table::RecordModel::BlankRole).toBool()
                             ? QStringLiteral("—")
                             : cell.text;
    const bool shrinks = index.data(table::RecordModel::ShrinkRole).toBool();
    p->setRenderHint(QPainter::TextAntialiasing);

    // The test uses the cell's own text, so an empty tag or pill takes the text path below and
    // shows "—" unless its column stays blank.
    if ((kind == table::Kind::Tag || kind == table::Kind::Pill) && !cell.text.isEmpty()) {
        const QString word = tagWord(kind, cell.text);
        const int room = tagRoom(kind);
        // A shrinking column fits the word, with its room, by reducing the font. Any other column
        // keeps the font and elides the word to the width minus the room.
        const QFont f = shrinks ? shrunkToFit(tagFont(option.font), word, room, inner.width())
                                : tagFont(option.font);
        const QFontMetrics fm(f);
        const QString shown =
            shrinks ? word : fm.elidedText(word, Qt::ElideRight, std::max(0, inner.width() - room));
        // The float advance is rounded up before the room is added: 31.4 px of text in a tag
        // becomes 32 + 12 = 44 px.
        const int w = int(std::ceil(QFontMetricsF(f).horizontalAdvance(shown))) + room;
        const int h = fm.height() + 4;
        int x = inner.left();
        // Right alignment puts the frame's right edge on the inner rect's right edge. Centring
        // splits the spare width in half.
        if (align & Qt::AlignRight)
            x = inner.right() - w + 1;
        else if (align & Qt::AlignHCenter)
            x = inner.left() + (inner.width() - w) / 2;
        // The half-pixel offset and the one-pixel-smaller size put the 1 px outline on pixel
        // centres. The frame is centred on the whole row's height.
        const QRectF tag(x + 0.5, r.top() + (r.height() - h) / 2 + 0.5, w - 1, h - 1);
        p->setRenderHint(QPainter::Antialiasing);
        // A pill is filled with its tone at 12% opacity and has no outline, and its text takes the
        // full tone. A tag has a 1 px outline in the tone and no fill.
        if (kind == table::Kind::Pill) {
            QColor fill = color;
            fill.setAlphaF(0.12f);
            p->setPen(Qt::NoPen);
            p->setBrush(fill);
            p->drawRoundedRect(tag, 5, 5);
            p->setPen(color);
        } else {
            p->setPen(QPen(color, 1));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(tag, 3, 3);
        }
        p->setFont(f);
        p->drawText(tag, Qt::AlignCenter, shown);
        p->restore();
        return;
    }

    // The second line: the cell's own, then the texts of the columns folded under it; fixed
    // parts come first and free text after them, cut alone where the room runs out.
    QStringList fixedParts;
    QStringList freeParts;
    // In a free-text column, the cell's own sub text is treated as free text.
    const bool freeColumn = view && view->isFreeText(index.column());
    if (kind == table::Kind::TwoLine && !cell.sub.isEmpty())
        (freeColumn ? freeParts : fixedParts) << cell.sub;
    if (view)
        for (const TableView::Folded &f : view->foldedParts(index))
            (f.freeText ? freeParts : fixedParts) << f.text;
    // Folded columns can give a second line to any kind that reaches this point, including
    // one-line kinds. A Wrap cell returns below before any second line is drawn.
    const bool twoLines = !fixedParts.isEmpty() || !freeParts.isEmpty();

    // A Wrap cell never shrinks; its text is wrapped onto lines instead.
    const QFont mf = shrinks && kind != table::Kind::Wrap
                         ? shrunkToFit(mainFont(option.font, cell.bold), text, 0, inner.width())
                         : mainFont(option.font, cell.bold);
    const QFontMetrics mm(mf);
    if (kind == table::Kind::Wrap) {
        const QStringList lines = wrapped(text, mm, inner.width());
        // The lines are centred as a block. In a 48 px row with two 16 px lines, the block starts
        // 8 px below the top.
        const int top = r.top() + (r.height() - int(lines.size()) * mm.height()) / 2;
        p->setFont(mf);
        p->setPen(color);
        for (int i = 0; i < lines.size(); ++i)
            p->drawText(QRect(inner.left(), top + i * mm.height(), inner.width(), mm.height()),
                        int((align ? align : Qt::AlignLeft) | Qt::AlignVCenter), lines[i]);
        p->restore();
        return;
    }
    const QFont sf = subFont(option.font);
    const QFontMetrics sm(sf);
    // The block is the main line, plus a 1 px gap and the second line when there is one. The block
    // is then centred in the row.
    const int block = mm.height() + (twoLines ? 1 + sm.height() : 0);
    const int top = r.top() + (r.height() - block) / 2;
    const Qt::Alignment h =
        kind == table::Kind::Money ? Qt::AlignRight : (align ? align : Qt::AlignLeft);
    p->setFont(mf);
    p->setPen(color);
    p->drawText(QRect(inner.left(), top, inner.width(), mm.height()), int(h | Qt::AlignVCenter),
                shrinks ? text : mm.elidedText(text, Qt::ElideRight, inner.width()));
    if (twoLines) {
        const QString dot = QStringLiteral(" · ");
        QString fixedText = fixedParts.join(dot);
        const QString freeText = freeParts.join(dot);
        // The separator joins the two groups only when both have text.
        if (!fixedText.isEmpty() && !freeText.isEmpty())
            fixedText += dot;
        QRect line(inner.left(), top + mm.height() + 1, inner.width(), sm.height());
        p->setFont(sf);
        p->setPen(QColor::fromRgb(theme::slateMuted));
        // Any alignment other than left draws both groups as one elided string.
        if (!(h & Qt::AlignLeft)) {
            p->drawText(line, int(h | Qt::AlignVCenter),
                        sm.elidedText(fixedText + freeText, Qt::ElideRight, line.width()));
        } else {
            // Left-aligned, the fixed parts are drawn first and the free text only in the width
            // left after them. When the fixed parts fill the line, the free text is not drawn.
            if (!fixedText.isEmpty()) {
                const QString shown = sm.elidedText(fixedText, Qt::ElideRight, line.width());
                p->drawText(line, int(Qt::AlignLeft | Qt::AlignVCenter), shown);
                line.setLeft(line.left() + sm.horizontalAdvance(shown));
            }
            if (!freeText.isEmpty() && line.width() > 0)
                p->drawText(line, int(Qt::AlignLeft | Qt::AlignVCenter),
                            sm.elidedText(freeText, Qt::ElideRight, line.width()));
        }
    }
    p->restore();
}
