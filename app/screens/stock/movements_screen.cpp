/*
 * Shows one product's stock movements as a paged list under an app bar titled "History: " and the
 * product's name. The constructor points a PagedList at /products/<id>/movements and hands each
 * fetched object to the static row builder. That builder reads the object through
 * stock::movementOf and lays out an arrow tile, a title, an optional subtitle and the quantity.
 * Stock coming in is shown green with a down arrow, stock going out red with an up arrow.
 */
#include "screens/stock/movements_screen.h"

#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"
#include "net/api.h"
#include "screens/stock/data/movements.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

MovementsScreen::MovementsScreen(json::value productId, QString title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MovementsScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    PagedList::Options o;
    o.path = QStringLiteral("/products/") + Api::seg(productId) + QStringLiteral("/movements");
    // The builder ignores the parent and the callback it is given, so each row is built from the
    // movement object alone and owns no link back to the list.
    o.itemBuilder = [](QWidget *, const json::object &m, std::function<void()>) -> QWidget * {
        return row(m);
    };
    o.emptyText = QStringLiteral("No stock movement yet");
    m_list = new PagedList(std::move(o));
    m_list->setObjectName(QStringLiteral("movementsList"));
    outer->addWidget(new VAppBar(QStringLiteral("History: ") + title, {}, this));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(12, 12, 12, 0);
    body->addWidget(m_list);
    outer->addLayout(body, 1);
    // Focus given to the screen goes to the list, so the keyboard works there at once.
    setFocusProxy(m_list);
}

QWidget *MovementsScreen::row(const json::object &movement)
{
    const stock::MovementRow m = stock::movementOf(movement);
    // The single flag m.in picks the colour, the arrow icon and the tile's object name together,
    // so the three always agree for a row.
    const QColor tone = QColor::fromRgb(m.in ? theme::green : theme::red);
    auto *w = new QWidget();
    w->setObjectName(QStringLiteral("movementRow"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 10, 14, 10);
    h->setSpacing(12);
    auto *arrow = ui::iconTile(m.in ? QStringLiteral("arrow_down") : QStringLiteral("arrow_up"),
                               tone, 36, 18, w);
    arrow->setObjectName(m.in ? QStringLiteral("arrowIn") : QStringLiteral("arrowOut"));
    h->addWidget(arrow);
    auto *text = new QVBoxLayout();
    text->setSpacing(2);
    auto *title = ui::label(m.title, theme::Text::BodyStrong, QColor::fromRgb(theme::ink), w);
    title->setObjectName(QStringLiteral("movementTitle"));
    text->addWidget(title);
    auto *sub = ui::label(m.subtitle, theme::Text::Caption, QColor::fromRgb(theme::muted), w);
    sub->setObjectName(QStringLiteral("movementSubtitle"));
    sub->setWordWrap(true);
    // A movement with an empty subtitle hides that label, so the title sits alone and leaves no
    // blank line under it.
    sub->setVisible(!m.subtitle.isEmpty());
    text->addWidget(sub);
    h->addLayout(text, 1);
    auto *qty = ui::label(m.qtyText, theme::Text::Section, tone, w);
    qty->setObjectName(QStringLiteral("movementQty"));
    h->addWidget(qty);
    return w;
}
