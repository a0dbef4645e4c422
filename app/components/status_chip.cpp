#include "components/status_chip.h"

#include "base/format.h"
#include "ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr QRgb green500 = theme::statusGreen;
constexpr QRgb orange500 = theme::statusOrange;
constexpr QRgb red500 = theme::statusRed;
constexpr QRgb blueGrey500 = theme::statusGrey;
constexpr int padding = 9;
} // namespace

StatusChip::StatusChip(const QString &status, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusChip"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStatus(status);
}

QColor StatusChip::tone(const QString &status)
{
    const QString s = status.toLower();
    auto has = [&](const char *w) { return s.contains(QLatin1String(w)); };
    if (has("paid") && !has("un") && !has("part"))
        return QColor(green500);
    if (has("part") || has("due") || has("pending"))
        return QColor(orange500);
    if (has("unpaid") || has("fail") || has("defect") || has("return"))
        return QColor(red500);
    if (has("in_stock") || has("success") || has("active"))
        return QColor(green500);
    return QColor(blueGrey500);
}

void StatusChip::setStatus(const QString &status)
{
    m_tone = tone(status);
    m_text = common::humanize(status);
    setToolTip(m_text);
    updateGeometry();
    update();
}

QFont StatusChip::chipFont() const
{
    return theme::font(theme::Text::Tag);
}

QSize StatusChip::sizeHint() const
{
    // Rounded up: a width rounded down to whole pixels is a fraction short of the text, and
    // the painted text would end in an ellipsis.
    const qreal text = QFontMetricsF(chipFont()).horizontalAdvance(m_text);
    return {int(std::ceil(text)) + 2 * padding, 20};
}

QSize StatusChip::minimumSizeHint() const
{
    return sizeHint();
}

void StatusChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QPainterPath path;
    const double radius = std::min(10.0, r.height() / 2);
    path.addRoundedRect(r, radius, radius);
    QColor fill = m_tone;
    fill.setAlphaF(0.12f);
    p.fillPath(path, fill);
    const QFont f = chipFont();
    p.setFont(f);
    p.setPen(m_tone);
    const QRect textRect = rect().adjusted(padding, 0, -padding, 0);
    // Measured to the fraction of a pixel, as the width asked for was: whole-pixel metrics
    // round each letter and would cut a word given exactly its room.
    const QFontMetricsF fm(f);
    const QString shown = fm.horizontalAdvance(m_text) <= textRect.width()
                              ? m_text
                              : fm.elidedText(m_text, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignCenter, shown);
}
