/*
 * Builds the widgets the staff screens share: a section heading, a panel of summary cells split by
 * 1 px rules with a lookup of a cell's shown value, an indented divider, and avatar and tag
 * labels. StaffRow is a QAbstractButton that lays out one member and paints its own hover, press
 * and focus state. Every child of a row ignores the mouse, so clicks and hover always land on the
 * button.
 */
#include "screens/staff/staff_parts.h"

#include "base/format.h"
#include "components/elided_label.h"
#include "components/fit_label.h"
#include "components/panels.h"
#include "components/surface.h"
#include "components/ui.h"
#include "screens/staff/data/staff_record.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace staff {

QWidget *_label(const QString &text, QWidget *parent)
{
    panels::LabelLook look;
    look.margins = QMargins(2, 12, 0, 8);
    look.text = theme::Text::CaptionStrong;
    look.color = theme::navy;
    look.letterSpacing = 1;
    return panels::sectionLabel(text, look, parent);
}

QString cellText(const QWidget *root, const QString &name)
{
    // The cell is found by object name anywhere under root; a null root, a missing cell or a
    // missing "cellValue" label each give an empty string.
    const QWidget *cell = root ? root->findChild<QWidget *>(name) : nullptr;
    const auto *value = cell ? cell->findChild<FitLabel *>(QStringLiteral("cellValue")) : nullptr;
    return value ? value->text() : QString();
}

QWidget *summaryPanel(const QList<QWidget *> &cells, QWidget *parent)
{
    Surface *panel = panels::plain(parent);
    panel->setObjectName(QStringLiteral("summaryPanel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(0);
    // A rule goes before every cell but the first, so three cells get two rules.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            auto *line = new QWidget(panel);
            line->setFixedWidth(1);
            line->setAttribute(Qt::WA_StyledBackground, true);
            theme::surface(line, theme::Surface::Rule);
            row->addWidget(line);
        }
        // Each cell is moved into the panel, which then owns it, and every cell gets a stretch of
        // 1, so all cells share the width equally.
        cells[i]->setParent(panel);
        row->addWidget(cells[i], 1);
    }
    return panel;
}

QWidget *divider(int indent, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setFixedHeight(1);
    auto *row = new QHBoxLayout(holder);
    // The row's left margin leaves the first indent pixels of the 1 px holder empty.
    row->setContentsMargins(indent, 0, 0, 0);
    auto *line = new QWidget(holder);
    line->setAttribute(Qt::WA_StyledBackground, true);
    theme::surface(line, theme::Surface::Divider);
    row->addWidget(line);
    return holder;
}

// ---- Small parts ----

QLabel *avatar(const QString &letters, int side, bool active, QWidget *parent)
{
    auto *a = new QLabel(letters, parent);
    a->setObjectName(QStringLiteral("avatar"));
    a->setFixedSize(side, side);
    a->setAlignment(Qt::AlignCenter);
    // The label lets mouse events through to whatever it sits on.
    a->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Avatars 44 px or larger use title text; the row's 38 px avatar uses bold body text.
    theme::text(a, side >= 44 ? theme::Text::Title : theme::Text::BodyStrong);
    theme::mark(a, "avatar", active ? QStringLiteral("square") : QStringLiteral("squareOff"));
    return a;
}

QLabel *tag(const QString &text, const QColor &color, QWidget *parent)
{
    auto *t = new QLabel(text, parent);
    t->setObjectName(QStringLiteral("tag"));
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    theme::text(t, theme::Text::Micro, color);
    theme::mark(t, "outlineTag");
    return t;
}

// ---- StaffRow ----

StaffRow::StaffRow(const json::object &member, std::function<void()> onOpen, QWidget *parent)
    : QAbstractButton(parent), m_member(member)
{
    setObjectName(QStringLiteral("staffRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    // onOpen is copied into the lambda and checked first, so an empty function makes the click do
    // nothing.
    connect(this, &QAbstractButton::clicked, this, [onOpen] {
        if (onOpen)
            onOpen();
    });
    const bool active = isActive(member);
    const QString name = common::str(member, "name");
    setAccessibleName(name);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(avatar(initials(name), 38, active, this), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("name"));
    title->setLook(theme::Text::Item, QColor(active ? theme::navy : theme::muted));
    title->setMinimumWidth(40);
    texts->addWidget(title);
    auto *line = new ElidedLabel(lineOf(member), this);
    line->setObjectName(QStringLiteral("line"));
    line->setLook(theme::Text::Caption, QColor(theme::muted));
    line->setMinimumWidth(40);
    texts->addWidget(line);
    row->addLayout(texts, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(4);
    auto *salary = ui::label(common::money(common::numOf(member, "monthly_salary")),
                             theme::Text::BodyStrong, QColor(theme::navy), this);
    salary->setObjectName(QStringLiteral("salary"));
    salary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(salary, 0, Qt::AlignRight);
    right->addWidget(tag(tagOf(member), QColor(active ? theme::green : theme::muted), this), 0,
                     Qt::AlignRight);
    row->addLayout(right);
    row->addWidget(ui::iconLabel(QStringLiteral("chevron_right"), 18, QColor(theme::faint), this));
    // This runs after every child has been made, so hover and press reach the row itself; a child
    // added later would still catch the mouse.
    for (QWidget *w : findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize StaffRow::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(300, 58);
}

QSize StaffRow::minimumSizeHint() const
{
    // The minimum width is fixed at 120, while the height follows the layout, so the row can
    // shrink that far and its labels elide.
    return layout() ? QSize(120, layout()->minimumSize().height()) : QSize(120, 58);
}

void StaffRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // m_hover comes from the enter and leave events, and isDown() covers a press.
    if (m_hover || isDown())
        p.fillRect(rect(), QColor(theme::rowHover));
    if (hasFocus()) {
        p.setPen(QPen(QColor(theme::focus), 2));
        // The rect is inset by 1 so that the 2 px pen is drawn fully inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
}

void StaffRow::enterEvent(QEnterEvent *e)
{
    m_hover = true;
    // update() is needed to repaint the hover fill, because it is drawn only in paintEvent.
    update();
    QAbstractButton::enterEvent(e);
}

void StaffRow::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

} // namespace staff
