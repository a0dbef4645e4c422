/*
 * Builds one bill line as a tile. The parts are a leading badge or icon, the title with chips, the
 * amount and an optional replace menu on the right, and a GST split on its own row beneath. Each
 * helper in the anonymous namespace builds one part from the item map, and itemTile arranges them
 * in a horizontal row inside a vertical layout. Everything is read from the item at build time,
 * except in the replace menu, which keeps its own copy of the item to hand to the callback.
 */
#include "screens/sales/invoice_detail/item_tile.h"

#include "base/format.h"
#include "components/flow_layout.h"
#include "components/gst_split.h"
#include "components/icons.h"
#include "components/ui.h"
#include "kit/brand_badge.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_detail/look.h"
#include "session/shop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace invoice_detail {

namespace {

// Uses product.brand_id when it is present and not null, and otherwise product.brand.id. An
// explicit null there is returned as it stands. Without a product map, or without either key, the
// result is a null value.
json::value brandIdOf(const json::object &item)
{
    if (const json::object *product = json::objectAt(item, "product")) {
        if (const json::value *b = json::at(*product, "brand_id"); b && !b->is_null())
            return *b;
        if (const json::object *brandMap = json::objectAt(*product, "brand"))
            return brandMap->contains("id") ? brandMap->at("id") : json::value();
    }
    return json::value();
}

QWidget *leading(const json::object &item, bool phone, QWidget *tile)
{
    const json::value brandId = brandIdOf(item);
    // A null brand id means there is no badge, and the tile falls back to a plain icon square.
    if (!brandId.is_null()) {
        auto *badge = new BrandBadge(brandId, std::nullopt, std::nullopt, 44, tile);
        badge->setObjectName(QStringLiteral("brandBadge"));
        return badge;
    }
    // Phone lines get a navy smartphone icon and other lines a green headphones icon, both 44 px
    // with a 22 px glyph. That is the same width as the badge, so titles line up.
    const QColor c = phone ? navy() : green();
    auto *square = ui::iconTile(phone ? QStringLiteral("smartphone") : QStringLiteral("headphones"),
                                c, 44, 22, tile);
    square->setObjectName(QStringLiteral("lineIcon"));
    square->setProperty("phone", phone);
    return square;
}

QWidget *chips(const json::object &item, QWidget *tile)
{
    auto *chipBox = new QWidget(tile);
    auto *flow = new FlowLayout(chipBox, 6, 5);
    const QString imei = sales::imeiOf(item);
    // The IMEI chip appears only when sales::imeiOf finds a non-empty IMEI.
    if (!imei.isEmpty()) {
        auto *c = chip(QStringLiteral("IMEI ") + imei, brand(), tile);
        c->setObjectName(QStringLiteral("imeiChip"));
        flow->addWidget(c);
    }
    // The quantity comes from sales::qtyOf, while the rate is formatted straight from the raw rate
    // value. For example, a qty of 2 and a rate of 500 read "2 × " followed by common::money(500).
    auto *qty = chip(common::str(sales::qtyOf(item)) + QStringLiteral(" × ") +
                         common::money(json::at(item, "rate")),
                     muted(), tile);
    qty->setObjectName(QStringLiteral("qtyChip"));
    flow->addWidget(qty);
    // A discount of 0 or less shows no chip. The chip then shows the raw discount value through
    // common::money.
    if (common::numOf(item, "discount") > 0) {
        auto *d = chip(QStringLiteral("Disc ") + common::money(json::at(item, "discount")), green(),
                       tile);
        d->setObjectName(QStringLiteral("discChip"));
        flow->addWidget(d);
    }
    // The returned chip shows returned_qty as its raw text, and only when it is above 0.
    if (common::numOf(item, "returned_qty") > 0) {
        auto *r = chip(QStringLiteral("Returned ") + common::str(json::at(item, "returned_qty")),
                       red(), tile);
        r->setObjectName(QStringLiteral("returnedChip"));
        flow->addWidget(r);
    }
    return chipBox;
}

QToolButton *replaceMenu(const json::object &item,
                         const std::function<void(const json::object &)> &replace, QWidget *tile)
{
    auto *more = new QToolButton(tile);
    more->setObjectName(QStringLiteral("itemMenu"));
    more->setToolTip(QStringLiteral("More"));
    more->setIcon(icons::icon(QStringLiteral("more"), muted()));
    more->setIconSize(QSize(20, 20));
    more->setAutoRaise(true);
    more->setCursor(Qt::PointingHandCursor);
    // InstantPopup opens the menu on the first click, because the button has no action of its own.
    more->setPopupMode(QToolButton::InstantPopup);
    theme::mark(more, "menuButton");
    auto *menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("itemMenuPopup"));
    QAction *action = menu->addAction(icons::icon(QStringLiteral("swap"), ink()),
                                      QStringLiteral("Replace phone"));
    action->setObjectName(QStringLiteral("replace"));
    action->setData(QStringLiteral("replace"));
    // The lambda copies both replace and item, so choosing the action still works after the
    // caller's item map is gone. An empty replace callback makes the action do nothing.
    QObject::connect(action, &QAction::triggered, more, [replace, item] {
        if (replace)
            replace(item);
    });
    more->setMenu(menu);
    return more;
}

} // namespace

QWidget *itemTile(const json::object &item, int index,
                  std::function<void(const json::object &)> replace)
{
    auto *tile = new QWidget();
    // The index in the object name tells the tiles of one bill apart.
    tile->setObjectName(QStringLiteral("itemTile_%1").arg(index));
    auto *v = new QVBoxLayout(tile);
    v->setContentsMargins(14, 12, 10, 12);
    v->setSpacing(0);
    auto *h = new QHBoxLayout();
    h->setContentsMargins(0, 0, 0, 0);
    v->addLayout(h);
    h->setSpacing(12);

    // This one test decides both the leading icon and whether the replace menu may appear.
    const bool phone = sales::isPhoneLine(item);
    h->addWidget(leading(item, phone, tile), 0, Qt::AlignTop);

    auto *mid = new QVBoxLayout();
    mid->setSpacing(4);
    auto *title = ui::label(sales::itemTitle(item), theme::Text::Item, ink(), tile);
    title->setObjectName(QStringLiteral("itemTitle"));
    title->setWordWrap(true);
    mid->addWidget(title);
    mid->addWidget(chips(item, tile));
    h->addLayout(mid, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(4);
    // The amount shown is total when present, else amount.
    auto *amount = ui::label(common::money(json::first(item, {"total", "amount"})),
                             theme::Text::Item, ink(), tile);
    amount->setObjectName(QStringLiteral("itemAmount"));
    amount->setAlignment(Qt::AlignRight);
    right->addWidget(amount, 0, Qt::AlignRight);
    // The menu is decided once at build time, for phone lines shown to the owner. A later change
    // of owner status does not affect tiles already built.
    if (phone && Shop::isOwner())
        right->addWidget(replaceMenu(item, replace, tile), 0, Qt::AlignRight);
    right->addStretch(1);
    h->addLayout(right);

    // The GST split gets a line of its own under the title, so that it fits narrow windows.
    auto *gstRow = new QHBoxLayout();
    // The left margin of 44 + 12 is the leading badge's width plus the row spacing, so the split
    // starts under the title rather than under the badge.
    gstRow->setContentsMargins(44 + 12, 0, 0, 0);
    auto *gst = new GstSplit(item, std::nullopt, tile);
    gst->setObjectName(QStringLiteral("gstSplit"));
    // A zero minimum width and the Maximum policy let the split shrink in a narrow window instead
    // of widening the whole tile.
    gst->setMinimumWidth(0);
    gst->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    gstRow->addWidget(gst);
    gstRow->addStretch(1);
    v->addLayout(gstRow);
    return tile;
}

} // namespace invoice_detail
