/*
 * A fixed-size widget that paints a white rounded tile and places a NetImage child inside it. The
 * constructor resolves the name and logo URL and builds an initials label, which it gives to the
 * NetImage together with the URL. paintEvent draws only the tile and its border; the child draws
 * over it. pixmap builds a temporary badge off screen and renders the tile and its children into
 * an image.
 */
#include "kit/brand_badge.h"

#include "base/format.h"
#include "components/net_image.h"
#include "session/meta.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>

namespace {
// The bold text style nearest to a third of the badge, so the initials fill it alike at every size.
theme::Text lettersStyle(int size)
{
    const theme::Text bold[] = {theme::Text::Micro,         theme::Text::Tag,
                                theme::Text::CaptionStrong, theme::Text::DetailStrong,
                                theme::Text::BodyStrong,    theme::Text::Item,
                                theme::Text::Section,       theme::Text::Heading,
                                theme::Text::Title,         theme::Text::Headline};
    // A 40 px badge wants 12.8 px and takes the style whose px is closest to that. Because the
    // comparison is strict, a tie keeps the earlier entry.
    const double want = size * 0.32;
    theme::Text best = bold[0];
    for (const theme::Text t : bold)
        if (std::abs(theme::look(t).px - want) < std::abs(theme::look(best).px - want))
            best = t;
    return best;
}
} // namespace

BrandBadge::BrandBadge(const json::value &brandId, std::optional<QString> name,
                       std::optional<QString> logoUrl, int size, QWidget *parent)
    : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("brandBadge"));
    setFixedSize(size, size);
    const auto brand = common::brandById(brandId);
    // A name or URL passed in wins even when it is empty. With no passed value and no brand found,
    // the name is empty, which initials turns into "?".
    m_name = name ? *name : (brand ? common::str(*brand, "name") : QString());
    m_logo = logoUrl ? *logoUrl : (brand ? common::str(*brand, "logo_url") : QString());
    // The padding is 14% on each side: a 40 px badge gets a padding of 6 and a 28 px image placed
    // at (6, 6).
    const int pad = qRound(size * 0.14);
    auto *letters = new QLabel(initials(m_name));
    letters->setObjectName(QStringLiteral("initials"));
    letters->setAlignment(Qt::AlignCenter);
    theme::text(letters, lettersStyle(size), QColor(theme::brand));
    m_image = new NetImage(m_logo, size - 2 * pad, letters, NetImage::Fit::Contain, this);
    m_image->move(pad, pad);
}

QString BrandBadge::initials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Extra blanks are trimmed and skipped, so "  acme  mobile co " gives "AM". Only the first two
    // words count.
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString out;
    for (int i = 0; i < words.size() && i < 2; ++i)
        out += words.at(i).at(0);
    return out.toUpper();
}

QPixmap BrandBadge::pixmap(const json::value &brandId, int size, qreal dpr)
{
    BrandBadge badge(brandId, std::nullopt, std::nullopt, size);
    // The badge is never shown, so it is polished here. That applies its style before render draws
    // it.
    badge.ensurePolished();
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the corners outside the rounded tile
    // transparent.
    badge.render(&pm, QPoint(), QRegion(), QWidget::DrawChildren);
    return pm;
}

void BrandBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on pixel centres, so the border is not cut off at
    // the widget's edge. The corner radius is 28% of the size: 11.2 for a 40 px badge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = m_size * 0.28;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(QColor(theme::borderFaint), 1));
    p.drawPath(path);
}
