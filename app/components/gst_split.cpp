/*
 * Builds the GST pill for one bill line: an icon chosen by isIgst and a FitLabel holding
 * common::gstSplitText's wording, both in a rounded Surface tinted with the violet at 7 percent
 * alpha. The icon name is kept for iconName and the label for text.
 */
#include "components/gst_split.h"

#include "base/format.h"
#include "components/fit_label.h"
#include "components/surface.h"
#include "components/ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr QRgb violet = theme::violet;
}

GstSplit::GstSplit(const json::object &item, std::optional<bool> igst, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gstSplit"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    auto *pill = new Surface(this);
    pill->setFill(ui::withAlpha(violet, 0.07))->setRadius(8);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(6);
    m_icon = isIgst(item, igst) ? QStringLiteral("swap") : QStringLiteral("bank");
    auto *icon = ui::iconLabel(m_icon, 14, QColor(violet), pill);
    icon->setObjectName(QStringLiteral("gstIcon"));
    row->addWidget(icon);
    // Lines in crores make the split long: at a phone's width it shrinks rather than widen the
    // card it stands in.
    m_text = new FitLabel(common::gstSplitText(item, igst), theme::Text::CaptionStrong,
                          QColor(violet), pill);
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_text->setObjectName(QStringLiteral("gstText"));
    row->addWidget(m_text);
    // AlignLeft keeps the pill at its own width at the left instead of stretching it across the
    // card.
    column->addWidget(pill, 0, Qt::AlignLeft);
}

bool GstSplit::isIgst(const json::object &item, std::optional<bool> igst)
{
    if (igst)
        return *igst;
    // With no flag given, igst 18 and cgst 0 gives the "swap" icon, while igst 9 with cgst 9, or
    // both 0, gives "bank".
    return common::numOf(item, "igst") > 0 && common::numOf(item, "cgst") == 0;
}

QString GstSplit::text() const
{
    return m_text->text();
}
