/*
 * Draws the shell's two menus and fills them from the item groups; a tap on any row or tile hands
 * that item's id to the callback the menu was built with. Each menu keeps its rows in a scrolling
 * column. refresh rebuilds that column only when the owner flag changes, and the first call always
 * builds because the stored flag starts at -1. Every refresh then marks as current the row whose
 * id equals the given id. The right menu's foot, with its delete-account and log-out tiles, is
 * built once and stays outside the rebuilt column.
 */
#include "screens/desktop/shell_menus.h"
#include "ui/theme.h"

#include "components/icons.h"
#include "components/ui.h"
#include "ui/desktop.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace desktop {

namespace {

// Letter spacing is applied only when asked for; zero leaves the theme font as it is.
QFont fontOf(theme::Text style, double spacing = 0)
{
    QFont f = theme::font(style);
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

QColor alpha(QRgb rgb, double a)
{
    return ui::withAlpha(rgb, a);
}

constexpr QRgb red = theme::red;

// A group title followed by a thin line, in the given colours; an optional icon before it.
class Head final : public QWidget {
public:
    // The title is painted rather than held in a label, so it is also set as the "title" property
    // where other code can read it.
    Head(QString title, QString icon, QColor text, QColor rule, QWidget *parent)
        : QWidget(parent), m_title(std::move(title)), m_icon(std::move(icon)), m_text(text),
          m_rule(rule)
    {
        setObjectName(QStringLiteral("menuHead"));
        setFixedHeight(26);
        setProperty("title", m_title);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        double x = 2;
        // The line sits 3 px below the centre, at 16 in the 26 px head, and the text is centred on
        // it.
        const int mid = height() / 2 + 3;
        if (!m_icon.isEmpty()) {
            icons::paint(p, m_icon, QRectF(x, mid - 7, 14, 14), m_text);
            // An icon takes 14 px plus a 6 px gap before the title.
            x += 20;
        }
        const QFont f = fontOf(theme::Text::Tag, 1.4);
        const QFontMetrics fm(f);
        p.setFont(f);
        p.setPen(m_text);
        p.drawText(QPointF(x, mid + (fm.ascent() - fm.descent()) / 2.0), m_title.toUpper());
        // The rule starts 10 px after the upper-case title and stops 2 px short of the right edge;
        // a title wider than the head leaves no rule.
        x += fm.horizontalAdvance(m_title.toUpper()) + 10;
        if (x < width())
            p.fillRect(QRectF(x, mid, width() - x - 2, 1), m_rule);
    }

private:
    QString m_title;
    QString m_icon;
    QColor m_text;
    QColor m_rule;
};

// Wraps a menu column so it scrolls only up and down. widgetResizable makes the column take the
// viewport's width, and both backgrounds are left unfilled so the menu's own paintEvent shows
// through.
QScrollArea *scroller(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

} // namespace

// ---- DarkItem ----

DarkItem::DarkItem(Item item, std::function<void()> onTap, QWidget *parent)
    : Tappable(std::move(onTap), parent), m_item(std::move(item))
{
    // Named "menu_" plus the item id, the same naming the right menu gives its tiles.
    setObjectName(QStringLiteral("menu_") + m_item.id);
    setFixedHeight(40);
}

void DarkItem::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    update();
}

void DarkItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The row is inset 1 px at top and bottom, so neighbouring highlights stay apart.
    const QRectF r = QRectF(rect()).adjusted(0, 1, 0, -1);
    // The current row gets a 10% white wash and a hovered one 5%; current wins when both hold.
    if (m_current)
        p.fillRect(r, alpha(theme::white, 0.10));
    else if (hovered())
        p.fillRect(r, alpha(theme::white, 0.05));
    if (m_current)
        p.fillRect(QRectF(0, r.top(), 3, r.height()), QColor(theme::nightGold));
    const QColor icon =
        m_current ? QColor(theme::nightGold) : alpha(theme::white, hovered() ? 0.8 : 0.6);
    // The 18 px icon starts at x 18 and is centred vertically; the label begins at 48 and is
    // elided to leave 8 px at the right.
    icons::paint(p, m_item.icon, QRectF(18, (height() - 18) / 2.0, 18, 18), icon);
    const QFont f = fontOf(theme::Text::BodyStrong);
    const QFontMetrics fm(f);
    p.setFont(f);
    p.setPen(m_current ? QColor(Qt::white) : alpha(theme::white, hovered() ? 0.92 : 0.74));
    p.drawText(QPointF(48, (height() + fm.ascent() - fm.descent()) / 2.0),
               fm.elidedText(m_item.label, Qt::ElideRight, width() - 56));
    // The focus ring is drawn last, over the highlight, and only while the row has keyboard focus.
    paintFocus(p, r, 4, QColor(theme::nightGold));
}

// ---- LightTile ----

LightTile::LightTile(QString icon, QString label, QRgb colour, std::function<void()> onTap,
                     QWidget *parent)
    : Tappable(std::move(onTap), parent), m_icon(std::move(icon)), m_label(std::move(label)),
      m_colour(colour)
{
    setFixedHeight(35);
}

void LightTile::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    update();
}

void LightTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Inset by half a pixel so the 1 px border falls on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A current tile gets a border and a 10% tint in its colour. Otherwise the tile is white, and
    // its border takes the colour at half strength only on hover.
    if (m_current) {
        p.setPen(QPen(QColor::fromRgb(m_colour), 1));
        p.setBrush(alpha(m_colour, 0.10));
    } else {
        p.setPen(QPen(hovered() ? alpha(m_colour, 0.5) : QColor(theme::borderWide), 1));
        p.setBrush(Qt::white);
    }
    p.drawRoundedRect(r, 8, 8);
    // A 26 px rounded square, 6 px from the left and centred vertically, tinted more strongly when
    // current. The icon fills it less 5 px on each side, so 16 px.
    const QRectF square(6, (height() - 26) / 2.0, 26, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(m_colour, m_current ? 0.18 : 0.12));
    p.drawRoundedRect(square, 6, 6);
    icons::paint(p, m_icon, square.adjusted(5, 5, -5, -5), QColor::fromRgb(m_colour));
    const QFont f = fontOf(theme::Text::DetailStrong);
    const QFontMetrics fm(f);
    p.setFont(f);
    p.setPen(m_current ? QColor::fromRgb(m_colour) : QColor(theme::inkStrong));
    // The label starts at 40, just past the square, and is elided to keep 6 px at the right.
    p.drawText(QPointF(40, (height() + fm.ascent() - fm.descent()) / 2.0),
               fm.elidedText(m_label, Qt::ElideRight, width() - 46));
    paintFocus(p, r, 8, QColor::fromRgb(m_colour));
}

// ---- LeftMenu ----

LeftMenu::LeftMenu(std::function<void(const QString &)> onOpen, QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("leftMenu"));
    setFixedWidth(232);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; the scroll area takes it over in scroller.
    m_content = new QWidget();
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(10, 8, 10, 12);
    m_column->setSpacing(2);
    outer->addWidget(scroller(m_content, this));
}

void LeftMenu::rebuild(bool owner)
{
    // Empties the column by deleting each layout item and the widget it holds, if any, which frees
    // the old heads and rows. The spacings and the stretch hold no widget.
    while (QLayoutItem *it = m_column->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    m_items.clear();
    m_titles.clear();
    // Only groups with at least one item visible for this role get a head, so an empty group
    // leaves no title in m_titles.
    for (const Group &g : _menus()) {
        const QList<Item> shown = visible(g.items, owner);
        if (shown.isEmpty())
            continue;
        m_titles << g.title;
        m_column->addSpacing(6);
        m_column->addWidget(
            new Head(g.title, {}, QColor(theme::nightGold), alpha(theme::white, 0.12), m_content));
        for (const Item &item : shown) {
            // The callback captures the id by value, so it stays valid whatever becomes of the
            // item list.
            const QString id = item.id;
            auto *row = new DarkItem(
                item, [this, id] { m_onOpen(id); }, m_content);
            m_column->addWidget(row);
            m_items << row;
        }
    }
    // The stretch keeps the rows at the top when they do not fill the height.
    m_column->addStretch(1);
}

void LeftMenu::refresh(bool owner, const QString &currentId)
{
    // m_owner starts at -1, so the first refresh always builds. After that the rows are rebuilt
    // only when the owner flag flips; a mere change of current item just re-marks them.
    if (m_owner != int(owner)) {
        m_owner = int(owner);
        rebuild(owner);
    }
    // An id found in no row leaves every row unmarked.
    for (DarkItem *row : m_items)
        row->setCurrent(row->item().id == currentId);
}

// The dark background is painted here because neither the scroller nor its column fills anything.
void LeftMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(theme::night));
}

// ---- RightMenu ----

RightMenu::RightMenu(std::function<void(const QString &)> onOpen, std::function<void()> onDelete,
                     std::function<void()> onLogout, QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("rightMenu"));
    setFixedWidth(220);
    auto *outer = new QVBoxLayout(this);
    // The 1 px left margin leaves room for the border line that paintEvent draws at x 0.
    outer->setContentsMargins(1, 0, 0, 0);
    outer->setSpacing(0);
    m_content = new QWidget();
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(12, 6, 12, 10);
    m_column->setSpacing(4);
    // Stretch 1 gives the scroller all spare height, so the rule and the foot stay at the bottom.
    outer->addWidget(scroller(m_content, this), 1);
    auto *rule = new QWidget(this);
    rule->setFixedHeight(1);
    theme::surface(rule, theme::Surface::Divider);
    outer->addWidget(rule);
    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("rightMenuFoot"));
    auto *footColumn = new QVBoxLayout(foot);
    footColumn->setContentsMargins(12, 8, 12, 10);
    footColumn->setSpacing(4);
    // The foot tiles are built once with the callbacks given here and live outside m_column, so
    // rebuild never touches them.
    m_delete = new LightTile(QStringLiteral("delete_forever"), QStringLiteral("Delete account"),
                             red, std::move(onDelete), foot);
    m_delete->setObjectName(QStringLiteral("deleteAccount"));
    m_logout = new LightTile(QStringLiteral("logout"), QStringLiteral("Log out"), red,
                             std::move(onLogout), foot);
    m_logout->setObjectName(QStringLiteral("logout"));
    footColumn->addWidget(m_delete);
    footColumn->addWidget(m_logout);
    outer->addWidget(foot);
}

void RightMenu::rebuild(bool owner)
{
    // Clears only the scrolling column; the foot keeps its tiles.
    while (QLayoutItem *it = m_column->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    m_tiles.clear();
    m_titles.clear();
    // Each tile is named "menu_" plus its id and shows a hover tip after 500 ms. It is recorded by
    // id so refresh can mark the current one.
    auto addItems = [&](const QList<Item> &items) {
        for (const Item &item : items) {
            const QString id = item.id;
            auto *tile = new LightTile(
                item.icon, item.label, item.accent, [this, id] { m_onOpen(id); }, m_content);
            tile->setObjectName(QStringLiteral("menu_") + id);
            new HoverTip(tile, tipOf(item), 500);
            m_column->addWidget(tile);
            m_tiles.insert(id, tile);
        }
    };
    // Reports come first, under a fixed REPORTS head with an icon, shown only when the role may
    // see at least one report.
    const QList<Item> reports = visible(_reports(), owner);
    if (!reports.isEmpty()) {
        m_titles << QStringLiteral("REPORTS");
        m_column->addWidget(new Head(QStringLiteral("REPORTS"), QStringLiteral("bar_chart"),
                                     QColor(theme::slateMuted), QColor(theme::borderWide),
                                     m_content));
        addItems(reports);
    }
    // Each system group follows with its own title and icon and 4 px of space above it; a group
    // with no visible item is skipped.
    for (const Group &g : _system()) {
        const QList<Item> shown = visible(g.items, owner);
        if (shown.isEmpty())
            continue;
        m_titles << g.title;
        m_column->addSpacing(4);
        m_column->addWidget(new Head(g.title, g.icon, QColor(theme::slateMuted),
                                     QColor(theme::borderWide), m_content));
        addItems(shown);
    }
    m_column->addStretch(1);
}

void RightMenu::refresh(bool owner, const QString &currentId)
{
    // The same rule as the left menu applies: build on the first call and whenever the owner flag
    // changes, then mark the tiles by id.
    if (m_owner != int(owner)) {
        m_owner = int(owner);
        rebuild(owner);
    }
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setCurrent(it.key() == currentId);
}

void RightMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // This is the 1 px line that the layout's left margin keeps clear.
    p.fillRect(QRect(0, 0, 1, height()), QColor(theme::borderWide));
}

} // namespace desktop
