/*
 * Builds the small widgets and layout helpers that the stock screens share. WrapLabel runs
 * QTextLayout each time it is measured or painted, so its height for a width and its painting come
 * from the same line split. LevelBar, SegmentBar and ActionTile paint themselves in paintEvent
 * from values fixed at construction, and ActionTile also tracks hover through its enter and leave
 * events. The free functions build new widgets or layouts and return them for the caller to place.
 */
#include "components/stock_parts.h"

#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace stockui {

// ---- WrapLabel ----

WrapLabel::WrapLabel(const QString &text, double px, int weight, const QColor &color, int lines,
                     QWidget *parent)
    : QWidget(parent), m_text(text), m_px(px), m_weight(weight), m_color(color),
      m_lines(std::max(1, lines))
{
    // Height-for-width lets a layout ask heightForWidth once it knows the width, so the label
    // takes as many lines as the text needs, up to the cap.
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

// Keeps the widget's font family but sets the given pixel size, rounded, and the given weight.
// Every measure and every paint goes through this font, so they agree.
QFont WrapLabel::drawFont() const
{
    QFont f = font();
    f.setPixelSize(qRound(m_px));
    f.setWeight(QFont::Weight(m_weight));
    return f;
}

// Splits the text into at most m_lines lines for the given width. Empty text, or a width of 0 or
// less, gives an empty list. Words wrap at their boundaries, and a word longer than the width is
// broken anywhere.
QStringList WrapLabel::layoutLines(int width) const
{
    QStringList out;
    if (m_text.isEmpty() || width <= 0)
        return out;
    const QFont f = drawFont();
    QTextLayout layout(m_text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Once m_lines - 1 lines are out, this line is the last one allowed. With m_lines 2, the
        // first line is taken as laid out, and the second holds all the rest, with whitespace and
        // line breaks collapsed and the text cut to the width.
        if (out.size() == m_lines - 1) {
            // The last line allowed takes the rest, cut with an ellipsis.
            const QString rest = m_text.mid(line.textStart());
            out << QFontMetricsF(f).elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        // Trimmed so that spaces left at a wrap neither shift nor widen the painted line.
        out << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

int WrapLabel::heightForWidth(int width) const
{
    // At least one line, so empty text still reserves a line's height. With a line spacing of 16.8
    // px and 3 lines, this gives 50.4, rounded up to 51.
    const int n = std::max<int>(1, int(layoutLines(width).size()));
    return qCeil(QFontMetricsF(drawFont()).lineSpacing() * n);
}

// Asks for the whole text on one line; a narrower width given by the layout turns into more lines
// through heightForWidth.
QSize WrapLabel::sizeHint() const
{
    const QFontMetricsF fm(drawFont());
    return {qCeil(fm.horizontalAdvance(m_text)), qCeil(fm.lineSpacing())};
}

// Lets the label shrink to 40 px wide and one line high, leaving the rest to wrapping and the
// ellipsis.
QSize WrapLabel::minimumSizeHint() const
{
    return {40, qCeil(QFontMetricsF(drawFont()).lineSpacing())};
}

void WrapLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(drawFont());
    p.setPen(m_color);
    const double step = QFontMetricsF(drawFont()).lineSpacing();
    double y = 0;
    // Each laid-out line is drawn in a band one line spacing high, from the top down, which is the
    // height heightForWidth asked for.
    for (const QString &line : layoutLines(width())) {
        p.drawText(QRectF(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += step;
    }
}

void takeFocusFrom(QWidget *loader, QWidget *page)
{
    // The QPointers become null if either widget is deleted before the deferred call runs, and
    // passing page as the timer's context drops the call along with the page. The zero-delay timer
    // runs after the events already queued. Focus moves only if the loader still has it, so a
    // focus placed elsewhere in the meantime is kept.
    QPointer<QWidget> l = loader;
    QPointer<QWidget> p = page;
    QTimer::singleShot(0, page, [l, p] {
        if (l && p && l->hasFocus())
            p->setFocus();
    });
}

ScrollPage scrollPage(const QString &scrollName, const QString &columnName, int maxWidth,
                      int spacing)
{
    auto *scroll = new QScrollArea();
    scroll->setObjectName(scrollName);
    // Widget-resizable lets the page follow the viewport's width; with the horizontal scroll bar
    // off, the content never scrolls sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page is returned without being set as the scroll area's widget, so the caller can fill
    // col before handing the page over.
    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(12, 12, 12, 16);
    auto *column = new QWidget(page);
    column->setObjectName(columnName);
    // maxWidth caps the column's width, and the page's margins of 12 px at the sides and top and
    // 16 px below surround it.
    column->setMaximumWidth(maxWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return {scroll, page, column, col};
}

Surface *panel(QWidget *parent)
{
    // A Surface in the theme's Panel look, parented to parent.
    auto *p = new Surface(parent);
    p->setLook(theme::Surface::Panel);
    return p;
}

QWidget *sectionHead(const QString &icon, const QString &title, const QString &badge,
                     const QColor &badgeColor, QWidget *trailing, QWidget *parent)
{
    auto *head = new QWidget(parent);
    head->setObjectName(QStringLiteral("sectionHead"));
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(2, 6, 2, 0);
    row->setSpacing(8);
    row->addWidget(ui::iconLabel(icon, 18, QColor::fromRgb(theme::navy), head));
    auto *text = ui::label(title, theme::Text::Item, QColor::fromRgb(theme::ink), head);
    text->setObjectName(QStringLiteral("sectionHeadTitle"));
    row->addWidget(text);
    // A badge is added only for non-empty text. An invalid badgeColor falls back to the theme red,
    // and the fill is passed as a role name through theme::mark.
    if (!badge.isEmpty()) {
        auto *b = ui::label(badge, theme::Text::CaptionStrong, Qt::white, head);
        b->setObjectName(QStringLiteral("sectionHeadBadge"));
        b->setAlignment(Qt::AlignCenter);
        theme::mark(
            b, "fill",
            theme::roleName(badgeColor.isValid() ? badgeColor : QColor::fromRgb(theme::red)));
        theme::mark(b, "badge");
        row->addWidget(b);
    }
    // The stretch pushes the trailing widget to the right end. That widget is reparented to head,
    // so the head owns it from here on.
    row->addStretch(1);
    if (trailing) {
        trailing->setParent(head);
        row->addWidget(trailing);
    }
    return head;
}

QLabel *tag(const QString &text, const QColor &color, QWidget *parent)
{
    // A CaptionStrong label in the given colour, which theme::pill then turns into a pill.
    auto *t = ui::label(text, theme::Text::CaptionStrong, color, parent);
    t->setObjectName(QStringLiteral("tag"));
    theme::pill(t, color);
    return t;
}

// ---- LevelBar ----

LevelBar::LevelBar(double fill, const QColor &color, int height, QWidget *parent)
    : QWidget(parent), m_fill(std::isfinite(fill) ? std::clamp(fill, 0.0, 1.0) : 0), m_color(color),
      m_height(height)
{
    // The initializer has already clamped the fill to 0..1, and a NaN or infinite fill becomes 0.
    // The height is fixed, while the width expands with the layout.
    setObjectName(QStringLiteral("levelBar"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r(0, 0, width(), height());
    const double radius = height() / 2.0;
    QColor pale = m_color;
    pale.setAlphaF(0.15f);
    p.setBrush(pale);
    p.drawRoundedRect(r, radius, radius);
    if (m_fill > 0) {
        p.setBrush(m_color);
        // A positive fill is drawn at least as wide as the bar is high, so a tiny share shows as a
        // round dot. On a bar 200 px wide and 8 high, a fill of 0.02 gives 4 px, which is drawn 8
        // wide.
        p.drawRoundedRect(QRectF(0, 0, std::max(r.width() * m_fill, double(height())), height()),
                          radius, radius);
    }
}

// ---- SegmentBar ----

SegmentBar::SegmentBar(QList<Segment> segments, const QColor &empty, int height, QWidget *parent)
    : QWidget(parent), m_empty(empty), m_height(height)
{
    setObjectName(QStringLiteral("segmentBar"));
    // Only weights above 0 are kept, which also drops NaN. The total can then be 0 only when no
    // segment is left.
    for (const Segment &s : segments)
        if (s.weight > 0)
            m_segments << s;
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(r, height() / 2.0, height() / 2.0);
    // Clipping to the rounded outline gives the whole bar its round ends without rounding each
    // segment.
    p.setClipPath(clip);
    double total = 0;
    for (const Segment &s : m_segments)
        total += s.weight;
    if (total <= 0) {
        p.fillRect(r, m_empty);
        return;
    }
    double x = 0;
    for (const Segment &s : m_segments) {
        // Each segment gets its share of the width: weights 3 and 1 on a 200 px bar give 150 and
        // 50. Each one is drawn half a pixel wider, so the next segment painted over it leaves no
        // seam between them, and the last one's overhang is cut off by the clip.
        const double w = r.width() * s.weight / total;
        p.fillRect(QRectF(x, 0, w + 0.5, r.height()), s.color);
        x += w;
    }
}

// ---- ActionTile ----

ActionTile::ActionTile(const QString &icon, const QString &label, const QColor &color,
                       QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_color(color)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(76);
    setToolTip(label);
}

void ActionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The tinted background shows on hover or focus, and only focus adds the 2 px ring.
    if (m_hover || hasFocus()) {
        p.setPen(hasFocus() ? QPen(QColor::fromRgb(theme::focus), 2) : Qt::NoPen);
        p.setBrush(QColor::fromRgb(theme::tint));
        p.drawRoundedRect(r, 10, 10);
    }
    const double d = 40;
    // A 40 px circle, 8 px from the top and centred across. The icon fills the circle less 10 px
    // on each side, a 20 px square.
    const QRectF circle(r.center().x() - d / 2, 8, d, d);
    QColor bg = m_color;
    // A disabled tile halves the circle's tint and draws both icon and label in the faint colour.
    bg.setAlphaF(isEnabled() ? 0.12f : 0.06f);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawEllipse(circle);
    icons::paint(p, m_icon, circle.adjusted(10, 10, -10, -10),
                 isEnabled() ? m_color : QColor::fromRgb(theme::faint));
    QFont f = theme::font(theme::Text::CaptionStrong);
    p.setFont(f);
    p.setPen(isEnabled() ? QColor::fromRgb(theme::ink) : QColor::fromRgb(theme::faint));
    // The label starts 4 px below the circle, at y 52, and is 18 px high, which fits inside the
    // fixed 76 px height.
    p.drawText(QRectF(r.left(), circle.bottom() + 4, r.width(), 18), Qt::AlignCenter, text());
}

void ActionTile::enterEvent(QEnterEvent *e)
{
    // Hover is kept in m_hover for paintEvent, and the base handler still runs so the button's own
    // enter handling is kept.
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void ActionTile::leaveEvent(QEvent *e)
{
    // Clears the hover look and repaints, then lets the base button handle the leave.
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

} // namespace stockui
