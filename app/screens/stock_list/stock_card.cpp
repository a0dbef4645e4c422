/*
 * Builds and paints the narrow-look stock card from one product's JSON. The static helpers turn
 * the product into a state colour, a detail line and a tag. The constructor uses them to lay out a
 * row: a brand badge or plain tile, a text column with title, optional detail and rich-text
 * figures, and a right column with quantity and tag. The state colour is worked out once, kept in
 * m_state, and reused for the quantity, the tag and the strip that paintEvent draws over
 * TapPanel's own painting.
 */
#include "screens/stock_list/stock_card.h"

#include "base/format.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/ui.h"
#include "kit/brand_badge.h"
#include "screens/products/data/product_names.h"
#include "screens/products/data/product_record.h"
#include "session/meta.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QVBoxLayout>

namespace {

QString cardTitle(const json::object &p)
{
    // Falls back to productTitle when the brand-and-name form comes out empty.
    const QString name = products::nameWithBrand(p);
    return name.isEmpty() ? products::productTitle(p) : name;
}

// One figure: the label and a blank, then the value in bold in its colour. It never breaks
// inside: a narrow card puts the next figure on a line of its own.
QString fig(const QString &label, const QString &value, QRgb c = theme::ink)
{
    // Label and value are HTML-escaped because the label shows rich text, so "A&B" appears as
    // written. The &nbsp; binds each label to its value, so word wrap can only break at the plain
    // blanks between figures.
    return QStringLiteral("<span style=\"color:%1\">%2&nbsp;</span><b style=\"color:%3\">%4</b>")
        .arg(theme::hex(theme::muted), label.toHtmlEscaped(), theme::hex(c), value.toHtmlEscaped());
}

} // namespace

QColor StockCard::stateColor(const json::object &product)
{
    // Out is red and Low is stockLow. In leaves the switch and gets green from the return below,
    // which also covers any value not listed.
    switch (products::stateOf(product)) {
    case products::StockState::Out:
        return QColor::fromRgb(theme::red);
    case products::StockState::Low:
        return QColor::fromRgb(theme::stockLow);
    case products::StockState::In:
        break;
    }
    return QColor::fromRgb(theme::green);
}

QString StockCard::detailLine(const json::object &p)
{
    // Empty parts are dropped at the end. Example: an active mobile with variant "128GB", no
    // colour and condition "used" gives "128GB · Used".
    QStringList parts{common::str(p, "variant"), common::str(p, "color")};
    if (common::str(p, "condition") == QLatin1String("used"))
        parts << QStringLiteral("Used");
    if (!products::isMobile(p)) {
        // A category label is added only for non-mobiles, and only when the product has a
        // "category" key.
        if (const json::value *category = json::first(p, {"category"}))
            parts << Meta::label(Meta::categories(), *category);
    }
    if (!products::isActiveProduct(p))
        parts << QStringLiteral("Inactive");
    // QString compares null and empty as equal, so this drops every empty part and no stray
    // separators appear.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

QString StockCard::tagText(const json::object &p)
{
    switch (products::stateOf(p)) {
    case products::StockState::Out:
        return QStringLiteral("OUT");
    case products::StockState::Low:
        return QStringLiteral("LOW");
    case products::StockState::In:
        break;
    }
    // Reached only for in-stock products: PCS for a mobile, QTY for anything else.
    return products::isMobile(p) ? QStringLiteral("PCS") : QStringLiteral("QTY");
}

StockCard::StockCard(json::object product, std::function<void()> onTap, QWidget *parent)
    : TapPanel(std::move(onTap), parent), m_product(std::move(product))
{
    setObjectName(QStringLiteral("stockCard"));
    m_state = stateColor(m_product);
    setRestingBorder(QColor::fromRgb(theme::borderFaint));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 10, 12, 10);
    row->setSpacing(10);

    const json::value brandId = products::brandIdOf(m_product);
    // A badge needs both a brand id and a brand that common::brandById finds. Otherwise the card
    // shows a plain tile: navy with a phone icon for mobiles, green with headphones for the rest.
    if (!brandId.is_null() && common::brandById(brandId)) {
        std::optional<QString> logo;
        // The logo comes from the nested brand object's logo_url; without that object the optional
        // stays empty.
        if (const json::object *b = json::objectAt(m_product, "brand"))
            logo = common::str(*b, "logo_url");
        auto *badge = new BrandBadge(brandId, products::brandOf(m_product), logo, 34, this);
        row->addWidget(badge, 0, Qt::AlignVCenter);
    } else {
        const bool mobile = products::isMobile(m_product);
        auto *tile = new QLabel(this);
        tile->setObjectName(QStringLiteral("plainTile"));
        tile->setFixedSize(34, 34);
        tile->setAlignment(Qt::AlignCenter);
        theme::mark(tile, "fill", mobile ? QStringLiteral("navy") : QStringLiteral("green"));
        theme::mark(tile, "badge", QStringLiteral("tile"));
        tile->setPixmap(
            icons::pixmap(mobile ? QStringLiteral("smartphone") : QStringLiteral("headphones"), 18,
                          Qt::white, 2.0));
        row->addWidget(tile, 0, Qt::AlignVCenter);
    }

    auto *text = new QVBoxLayout();
    text->setSpacing(2);
    auto *title = new ElidedLabel(cardTitle(m_product), this);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setLook(theme::Text::Item, QColor::fromRgb(theme::ink));
    // The Ignored horizontal policy lets the label shrink below its text width, so the card's
    // width follows the list and long names are elided.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    text->addWidget(title);
    // The detail label is added only when the line has text, so such cards are one line shorter.
    if (const QString detail = detailLine(m_product); !detail.isEmpty()) {
        auto *line = new ElidedLabel(detail, this);
        line->setObjectName(QStringLiteral("cardDetail"));
        line->setLook(theme::Text::Detail, QColor::fromRgb(theme::muted));
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        text->addWidget(line);
    }
    // Cost shows "—" unless purchase_price is above zero. Sale and value are always formatted.
    const double cost = common::numOf(m_product, "purchase_price");
    const QString blanks = QStringLiteral("&nbsp;&nbsp; ");
    auto *figures = new QLabel(
        fig(QStringLiteral("Cost"), cost > 0 ? common::money(cost) : QStringLiteral("—")) + blanks +
            fig(QStringLiteral("Sale"), common::money(json::at(m_product, "sale_price")),
                theme::brand) +
            blanks +
            fig(QStringLiteral("Value"), common::money(products::valueAtCost(m_product)),
                theme::green),
        this);
    figures->setObjectName(QStringLiteral("cardFigures"));
    figures->setTextFormat(Qt::RichText);
    theme::text(figures, theme::Text::Caption);
    figures->setWordWrap(true);
    // The layout sets the width, and the height grows as the three figures wrap onto more lines.
    figures->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(figures);
    row->addLayout(text, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(0);
    auto *qty = ui::label(products::qtyText(products::qtyOf(m_product)), theme::Text::Headline,
                          m_state, this);
    qty->setObjectName(QStringLiteral("cardQty"));
    qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(qty, 0, Qt::AlignRight);
    // OUT and LOW tags take the state colour; PCS and QTY stay muted.
    const bool flagged = products::stateOf(m_product) != products::StockState::In;
    auto *tag = ui::label(tagText(m_product), theme::Text::Micro,
                          flagged ? m_state : QColor::fromRgb(theme::muted), this);
    tag->setObjectName(QStringLiteral("cardTag"));
    tag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(tag, 0, Qt::AlignRight);
    row->addLayout(right);
}

void StockCard::paintEvent(QPaintEvent *e)
{
    // The base paints first, so the strip lies on top of the panel's fill and border.
    TapPanel::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The state strip down the left edge, inside the rounded outline.
    p.setClipPath(shape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    // A strip 3 pixels wide runs the full height along the left edge.
    p.fillRect(QRectF(0, 0, 3, height()), m_state);
}
