/*
 * Small helpers shared by the counter's sections: form keys for line inputs, a labelled field box,
 * a named panel frame, a section heading, the rupee/percent toggle, restyling, and the retirement
 * of widgets still in use.
 */
#include "screens/sales/pos/look.h"

#include "components/field.h"
#include "components/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace pos {

QString lineKey(int line, const char *field)
{
    // lineKey(2, "rate") gives "items.2.rate".
    return QStringLiteral("items.%1.%2").arg(line).arg(QLatin1String(field));
}

Field *fieldBox(const QString &label, const QString &icon, const QString &name, QWidget *parent)
{
    auto *f = new Field(label, 1, parent);
    f->setName(name);
    if (!icon.isEmpty())
        f->setIcon(icon);
    return f;
}

QFrame *panel(QWidget *parent, const QString &name)
{
    auto *f = new QFrame(parent);
    f->setProperty("panel", true);
    if (!name.isEmpty())
        f->setObjectName(name);
    return f;
}

// The heading owns trailing after this call; a given badge is created hidden and returned through
// the pointer. top drops the top margin.
QWidget *heading(const QString &icon, const QString &title, QLabel **badge, QWidget *trailing,
                 bool top)
{
    auto *w = new QWidget();
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(2, top ? 0 : 6, 2, 0);
    row->setSpacing(8);
    auto *glyph = new QLabel(w);
    glyph->setPixmap(icons::pixmap(icon, 18, QColor(theme::brand), 2.0));
    auto *label = new QLabel(title, w);
    label->setProperty("sectionTitle", true);
    row->addWidget(glyph);
    row->addWidget(label);
    if (badge) {
        *badge = new QLabel(w);
        (*badge)->setProperty("countBadge", true);
        (*badge)->setObjectName(QStringLiteral("itemsBadge"));
        (*badge)->hide();
        row->addWidget(*badge);
    }
    row->addStretch(1);
    if (trailing) {
        trailing->setParent(w);
        row->addWidget(trailing);
    }
    return w;
}

QPushButton *unitToggle(bool percent, QWidget *parent)
{
    auto *b = new QPushButton(percent ? QStringLiteral("%") : QStringLiteral("₹"), parent);
    b->setObjectName(QStringLiteral("unitToggle"));
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(QStringLiteral("Switch between rupees and percent"));
    b->setFixedSize(30, 24);
    theme::text(b, theme::Text::DetailStrong);
    theme::mark(b, "unitToggle");
    return b;
}

// Re-applies the style after a dynamic property the stylesheet matches on has changed.
void repolish(QWidget *w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
}

void retire(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    // A cleared name keeps searches by object name from finding the dying widget; blocked signals
    // stop its children from reaching handlers before deletion.
    w->setObjectName(QString());
    for (QObject *child : w->findChildren<QObject *>())
        child->blockSignals(true);
    w->deleteLater();
}

} // namespace pos
