/*
 * Draws the two clickable lines of the expenses screen. CategoryLine paints everything itself: a
 * tint when it is the filter or hovered, the amount right-aligned, the name elided into the space
 * left over, and a gold bar over a track filled to the share worked out once in the constructor.
 * ExpenseRow instead lays out child labels and makes them ignore the mouse, so its own paint only
 * adds the hover fill and the focus ring. Both track hover through enter and leave events and call
 * the given onTap when clicked.
 */
#include "screens/expenses/expense_parts.h"

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/elided_label.h"
#include "components/ui.h"
#include "screens/expenses/data/expense_record.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The keyboard focus: the theme's ring just inside the line.
void paintFocus(QPainter &p, const QRect &r)
{
    // The ring is drawn 1 px inside the rect, so its 2 px pen is not clipped at the edges.
    p.setPen(QPen(QColor(theme::focus), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 5, 5);
}

} // namespace

// ---- CategoryLine ----

CategoryLine::CategoryLine(const json::object &total, double scale, bool selected,
                           std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_name(expenses::totalName(total)), m_selected(selected)
{
    setObjectName(QStringLiteral("category_") + expenses::totalKey(total));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    const double amount = expenses::totalAmount(total);
    m_amountText = common::money(amount);
    // A total below zero or a scale that is no number leaves the bar empty.
    const double share = scale > 0 ? amount / scale : 0;
    // For example, an amount of 300 over a scale of 1200 gives 0.25, a quarter of the track; an
    // amount above the scale fills it.
    m_fraction = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    setToolTip(m_name);
    // onTap is copied into the lambda, and an empty function makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });
}

QSize CategoryLine::sizeHint() const
{
    return {280, 48};
}

QSize CategoryLine::minimumSizeHint() const
{
    return {120, 48};
}

void CategoryLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    // The filter's line is tinted too: the bundled fonts draw semi-bold and extra-bold alike.
    if (m_selected)
        p.fillRect(r, QColor(theme::brandTint));
    else if (m_hover || isDown())
        p.fillRect(r, QColor(theme::rowHover));
    const int pad = 14;
    // Name and amount share one 22 px band starting at y 8, inset 14 px on each side; the bar sits
    // below it at y 34.
    const QRect text(pad, 8, r.width() - 2 * pad, 22);

    QFont amountFont = theme::font(theme::Text::BodyStrong);
    const QFontMetrics am(amountFont);
    // The amount is measured first, so the name's rect can give up that width plus a 12 px gap.
    const int amountWidth = am.horizontalAdvance(m_amountText);
    p.setFont(amountFont);
    p.setPen(QColor(theme::ink));
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, m_amountText);

    QFont nameFont = theme::font(theme::Text::BodyStrong);
    p.setFont(nameFont);
    p.setPen(QColor(m_selected ? theme::navy : theme::ink));
    const QRect nameRect = text.adjusted(0, 0, -(amountWidth + 12), 0);
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, nameRect.width()));

    const QRectF track(pad, 34, r.width() - 2 * pad, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::dividerSoft));
    p.drawRoundedRect(track, 2.5, 2.5);
    // A share of zero draws only the track.
    if (m_fraction > 0) {
        p.setBrush(QColor(theme::gold));
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * m_fraction, 5), 2.5,
                          2.5);
    }
    // Drawn last, so the ring sits above the fills.
    if (hasFocus())
        paintFocus(p, r);
}

void CategoryLine::enterEvent(QEnterEvent *e)
{
    m_hover = true;
    // update() repaints with the new hover fill.
    update();
    QAbstractButton::enterEvent(e);
}

void CategoryLine::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// ---- ExpenseRow ----

ExpenseRow::ExpenseRow(const json::object &expense, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_expense(expense)
{
    setObjectName(QStringLiteral("expenseRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });

    // As narrow as its room: its texts give way (the detail wraps, a note is cut), never the
    // amount; its height follows its width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);

    auto *titleLine = new QHBoxLayout();
    titleLine->setSpacing(6);
    auto *title = new ElidedLabel(expenses::categoryLabel(expense), this);
    title->setObjectName(QStringLiteral("rowTitle"));
    title->setLook(theme::Text::Item, QColor(theme::ink));
    // Title and notes may shrink to 40 px before they stop giving way.
    title->setMinimumWidth(40);
    titleLine->addWidget(title, 0);
    if (expenses::hasReceipt(expense)) {
        m_clip = ui::iconLabel(QStringLiteral("attach"), 14, QColor(theme::muted), this);
        m_clip->setObjectName(QStringLiteral("receiptClip"));
        m_clip->setToolTip(QStringLiteral("Receipt attached"));
        titleLine->addWidget(m_clip);
    }
    titleLine->addStretch(1);
    texts->addLayout(titleLine);

    // The date, the mode and whom it was paid to: a long name takes a second line rather than
    // be cut.
    auto *detail = new ClampLabel(expenses::detailLine(expense), 3, this);
    detail->setObjectName(QStringLiteral("rowDetail"));
    detail->setLook(theme::Text::Detail, QColor(theme::muted));
    texts->addWidget(detail);

    if (const QString notes = common::str(expense, "notes"); !notes.isEmpty()) {
        // simplified() turns a note of several lines into one line with single spaces.
        auto *line = new ElidedLabel(notes.simplified(), this);
        line->setObjectName(QStringLiteral("rowNotes"));
        line->setLook(theme::Text::Detail, QColor(theme::slateMuted));
        line->setMinimumWidth(40);
        // A note is free text: it may end in an ellipsis, the whole of it is in the form.
        line->setProperty("freeText", true);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);

    // common::money is given the raw json amount of the record.
    auto *amount = ui::label(common::money(json::at(expense, "amount")), theme::Text::Item,
                             QColor(theme::red), this);
    amount->setObjectName(QStringLiteral("rowAmount"));
    row->addWidget(amount, 0, Qt::AlignVCenter);

    // The children ignore the mouse, so every click and hover reaches the row, which is the
    // button.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ExpenseRow::sizeHint() const
{
    // The fixed sizes apply only when no layout is set.
    return layout() ? layout()->sizeHint() : QSize(300, 60);
}

QSize ExpenseRow::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(160, 60);
}

void ExpenseRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The child labels draw themselves; the row adds only the hover fill and the focus ring.
    if (m_hover || isDown())
        p.fillRect(rect(), QColor(theme::rowHover));
    if (hasFocus())
        paintFocus(p, rect());
}

void ExpenseRow::enterEvent(QEnterEvent *e)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void ExpenseRow::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}
