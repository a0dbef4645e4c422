/*
 * Builds the help-and-information screen. A Loader fetches GET /pages and hands the reply to
 * build, which lays out one PageTile per listed page inside a scroll area. The app bar's refresh
 * action asks the same loader to fetch and build again. Each tile keeps its slug and title and
 * passes both to info::openPage when it is pressed with the mouse or the keyboard.
 */
#include "screens/info/pages_screen.h"

#include "components/icons.h"

#include "base/format.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/info/info.h"

#include "ui/keyboard.h"
#include "ui/theme.h"
#include <QToolButton>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

PageTile::PageTile(QString slug, QString title, QWidget *parent)
    : QFrame(parent), m_slug(std::move(slug)), m_title(std::move(title))
{
    // Each tile gets a name of its own from its slug, e.g. slug "terms" gives "pageTile_terms".
    setObjectName(QStringLiteral("pageTile_") + m_slug);
    setProperty("card", true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Keyboard presses reach open through this helper, and StrongFocus lets Tab reach the tile, so
    // a tile opens without the mouse.
    keyboard::markPressable(this, [this] { open(); });
    // The icon and colour come from the slug alone, not from anything else in the server's reply.
    const info::Look look = info::pageLook(m_slug);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 14, 10);
    row->setSpacing(14);
    auto *icon = new QLabel(this);
    icon->setFixedSize(42, 42);
    icon->setAlignment(Qt::AlignCenter);
    QColor tint(look.colour);
    theme::pill(icon, tint);
    icon->setPixmap(icons::pixmap(look.icon, 22, tint, 2.0));
    auto *label = new QLabel(m_title, this);
    label->setObjectName(QStringLiteral("pageTileTitle"));
    theme::text(label, theme::Text::Item);
    auto *chevron = new QLabel(this);

    chevron->setPixmap(
        icons::pixmap(QStringLiteral("chevron_right"), 20, QColor(theme::muted), 2.0));
    row->addWidget(icon);
    row->addWidget(label, 1);
    row->addWidget(chevron);
}

void PageTile::open()
{
    info::openPage(this, m_slug, m_title);
}

void PageTile::mouseReleaseEvent(QMouseEvent *e)
{
    // Opening on release, and only while the pointer is still inside the tile, lets a press that
    // is dragged off the tile cancel itself.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        open();
}

PagesScreen::PagesScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PagesScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The loader runs the fetch and passes the reply to build. Its widget is created without a
    // parent and becomes the screen's child when the layout below adds it.
    auto *loader =
        new Loader([] { return Api::get(QStringLiteral("/pages")); },
                   [this](QWidget *, const json::value &data, auto) { return build(data); });
    // Refresh reloads through the same loader, which is a child of the screen and so lives as long
    // as the screen does.
    QWidget *refresh = VAppBar::refreshAction([loader] { loader->reload(); });
    col->addWidget(new VAppBar(QStringLiteral("Help & Information"), {refresh}, this));
    col->addWidget(loader, 1);
}

QWidget *PagesScreen::build(const json::value &reply)
{
    auto *scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("pagesScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget();
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(14, 14, 14, 24);
    col->setSpacing(8);
    // Tiles keep the order that info::pageList returns. Each entry is read as a map, and its slug
    // and title go to the tile as text.
    for (const json::value &entry : info::pageList(reply)) {
        const json::object &page = entry.get_object();
        col->addWidget(
            new PageTile(common::str(page, "slug"), common::str(page, "title"), content));
    }
    // The stretch after the tiles keeps them packed at the top when they do not fill the height.
    col->addStretch(1);
    scroll->setWidget(info::centred(content));
    return scroll;
}
