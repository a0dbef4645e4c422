#include "components/form_card.h"

#include "components/surface.h"
#include "components/ui.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FormCard::FormCard(const QString &icon, const QString &title, const QString &subtitle,
                   QList<QWidget *> children, QWidget *action, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formCard"));
    // Not capped at its size hint: that hint counts a wrapped message as one line, and at a
    // narrow width the card would cut the lines under its last inputs. The box stands at the top
    // at its own height, so a column that gives the card more room leaves it below the box.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_outer = new QHBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 8);
    m_card = new Surface(this);
    m_card->setObjectName(QStringLiteral("formCardBox"));
    // Expanding like the stretches beside it, so that the card takes the width up to its limit
    // instead of shrinking to its content.
    m_card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Stretches at both sides centre the card once it reaches its width limit.
    m_outer->addStretch(0);
    m_outer->addWidget(m_card, 1, Qt::AlignTop);
    m_outer->addStretch(0);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(14, 12, 14, 8);
    column->setSpacing(12);
    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    auto *tile = new Surface(m_card);
    tile->setFill(QColor(theme::tile))->setRadius(theme::radius);
    tile->setFixedSize(32, 32);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(ui::iconLabel(icon, 18, QColor(theme::brand), tile), 0, Qt::AlignCenter);
    head->addWidget(tile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(1);
    m_title = ui::label(title, theme::Text::Section, QColor(theme::ink), m_card);
    m_title->setObjectName(QStringLiteral("formCardTitle"));
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        auto *sub = ui::label(subtitle, theme::Text::Caption, QColor(theme::muted), m_card);
        sub->setObjectName(QStringLiteral("formCardSubtitle"));
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    head->addLayout(texts, 1);
    if (action) {
        action->setParent(m_card);
        head->addWidget(action, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    m_body = new QVBoxLayout();
    m_body->setSpacing(0);
    column->addLayout(m_body);
    for (QWidget *child : children)
        addChild(child);
    applyLook();
}

void FormCard::addChild(QWidget *child)
{
    child->setParent(m_card);
    m_body->addWidget(child);
}

void FormCard::addLayout(QLayout *layout)
{
    m_body->addLayout(layout);
}

QString FormCard::title() const
{
    return m_title->text();
}

void FormCard::applyLook()
{
    const bool wide = common::isWide(this);
    if (m_styled && wide == m_wide)
        return;
    m_styled = true;
    m_wide = wide;
    m_card->setRadius(wide ? 10 : 8);
    m_card->setBorder(QColor(wide ? theme::borderWide : theme::border));
    m_card->setMaximumWidth(wide ? 1000 : QWIDGETSIZE_MAX);
    m_outer->setContentsMargins(0, 0, 0, wide ? 12 : 8);
}

void FormCard::resizeEvent(QResizeEvent *)
{
    applyLook();
}

void FormCard::showEvent(QShowEvent *)
{
    applyLook();
}
