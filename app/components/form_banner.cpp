/*
 * Builds a navy rounded header with a gold-outlined icon tile, 46 pixels square, beside a column
 * holding the title above a dimmer subtitle. title() and subtitle() read the text back from the
 * two labels.
 */
#include "components/form_banner.h"

#include "components/icons.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FormBanner::FormBanner(const QString &icon, const QString &title, const QString &subtitle,
                       QWidget *parent)
    : Surface(parent)
{
    setObjectName(QStringLiteral("formBanner"));
    setFill(QColor(theme::navy))->setRadius(theme::radius + 2);
    // Takes all the width it is given, and its height comes from its contents.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    auto *tile = new Surface(this);
    tile->setFill(ui::withAlpha(theme::gold, 0.12))
        ->setBorder(QColor(theme::gold), 1.5)
        ->setRadius(theme::radius + 2);
    tile->setFixedSize(46, 46);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    // The icon, 22 pixels, is centred in the tile because the tile's layout has no margins.
    tileRow->addWidget(ui::iconLabel(icon, 22, QColor(theme::gold), tile), 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = ui::label(title, theme::Text::Heading, Qt::white, this);
    m_title->setObjectName(QStringLiteral("bannerTitle"));
    m_subtitle = ui::label(subtitle, theme::Text::Detail, theme::color(theme::whiteSoft), this);
    m_subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    // A long subtitle wraps onto more lines instead of widening the banner.
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // The stretch factor of 1 gives the text column all the width left beside the tile.
    row->addLayout(texts, 1);
}

QString FormBanner::title() const
{
    return m_title->text();
}

QString FormBanner::subtitle() const
{
    return m_subtitle->text();
}
