#include "status_chip.h"

#include "common.h"
#include "ui.h"

namespace {
// The 500 shades of the Material palette.
constexpr QRgb green500 = 0xFF4CAF50;
constexpr QRgb orange500 = 0xFFFF9800;
constexpr QRgb red500 = 0xFFF44336;
constexpr QRgb blueGrey500 = 0xFF607D8B;
} // namespace

StatusChip::StatusChip(const QString &status, QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("statusChip"));
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    setText(common::humanize(status));
    QColor bg = m_tone;
    bg.setAlphaF(0.12f);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; "
                                 "padding: 2px 9px; font-size: 11px; font-weight: 600; }")
                      .arg(ui::css(m_tone), ui::css(bg)));
}
