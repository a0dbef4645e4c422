/*
 * Builds a label-value row whose stretch gives all spare width to the label, so the value keeps
 * its natural width at the right edge. The accessors read and write the two kept labels directly;
 * only the text changes later, never the look chosen here.
 */
#include "components/kv.h"

#include "components/ui.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>

KV::KV(const QString &label, const QString &value, bool bold, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kv"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(12);
    m_label = ui::label(label, theme::Text::Body, QColor(theme::muted), this);
    m_label->setObjectName(QStringLiteral("kvLabel"));
    // The bold flag is read only here, so a row built plain stays plain after any setValue.
    m_value = bold ? ui::label(value, theme::Text::Section, QColor(theme::figureNavy), this)
                   : ui::label(value, theme::Text::BodyStrong, QColor(theme::ink), this);
    m_value->setObjectName(QStringLiteral("kvValue"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_label, 1);
    row->addWidget(m_value);
}

void KV::setValue(const QString &value)
{
    m_value->setText(value);
}

QString KV::value() const
{
    return m_value->text();
}

QString KV::label() const
{
    return m_label->text();
}
