/*
 * Lays out a full-width field as a column: a label hidden when empty, a combo box and a
 * word-wrapped error label hidden until set. m_items and the combo's entries share indexes, so an
 * item's value is found through the combo's current index. A choice made by the user reaches the
 * onChanged callback first and then the changed signal. setItems and setValue change the selection
 * while the combo's signals are blocked, so neither one reports a change.
 */
#include "components/drop.h"

#include "components/icons.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

Drop::Drop(const QString &label, QList<DropItem> items, const json::value &value, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("drop"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(4);
    m_labelWidget = new QLabel(label, this);
    m_labelWidget->setObjectName(QStringLiteral("label"));
    m_labelWidget->setProperty("fieldLabel", true);
    m_labelWidget->setVisible(!label.isEmpty());
    column->addWidget(m_labelWidget);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("combo"));
    m_combo->setMinimumHeight(38);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    m_combo->installEventFilter(this);
    theme::mark(m_combo, "drop", QStringLiteral("plain"));
    column->addWidget(m_combo);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    // activated comes only from the user, not from setCurrentIndex. The index is checked against
    // m_items before it is used.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_items.size())
            return;
        const json::value v = m_items.at(index).value;
        if (m_onChanged)
            m_onChanged(v);
        Q_EMIT changed(v);
    });
    setItems(std::move(items));
    setValue(value);
}

bool Drop::sameValue(const json::value &a, const json::value &b)
{
    if (a.is_number() && b.is_number()) {
        // Both sides are read as doubles, so a whole number and a fractional number of the same
        // size match.
        const double x = a.to_number<double>();
        const double y = b.to_number<double>();
        return x == y;
    }
    return a == b;
}

void Drop::setItems(QList<DropItem> items)
{
    // The value is read before m_items is replaced, because value() looks up the old list by the
    // combo's index. Afterwards the same value is selected again if an item in the new list
    // carries it. For example, a selection carrying 3 moves to index 0 when the new first item
    // carries 3; otherwise nothing stays selected.
    const json::value keep = value();
    m_items = std::move(items);
    QSignalBlocker block(m_combo);
    m_combo->clear();
    bool anyIcon = false;
    for (const DropItem &item : m_items) {
        m_combo->addItem(item.icon, item.label);
        anyIcon = anyIcon || !item.icon.isNull();
    }
    // The icon size is changed only when at least one item has an icon.
    if (anyIcon)
        m_combo->setIconSize(QSize(28, 28));
    setValue(keep);
}

void Drop::setValue(const json::value &value)
{
    int index = -1;
    // A null value never matches, even an item that carries null. When several items carry the
    // same value, the first one wins.
    if (!value.is_null()) {
        for (int i = 0; i < m_items.size(); ++i) {
            if (sameValue(m_items.at(i).value, value)) {
                index = i;
                break;
            }
        }
    }
    QSignalBlocker block(m_combo);
    // An index of -1 clears the selection.
    m_combo->setCurrentIndex(index);
}

json::value Drop::value() const
{
    const int i = m_combo->currentIndex();
    return (i >= 0 && i < m_items.size()) ? m_items.at(i).value : json::value();
}

int Drop::currentIndex() const
{
    return m_combo->currentIndex();
}

QString Drop::labelText() const
{
    return m_labelWidget->text();
}

QString Drop::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

Drop *Drop::setLabel(const QString &label)
{
    m_labelWidget->setText(label);
    m_labelWidget->setVisible(!label.isEmpty());
    return this;
}

Drop *Drop::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    // The "error" property is set, then the combo is unpolished and polished so the style sheet is
    // applied again with it.
    m_combo->setProperty("error", !error.isEmpty());
    m_combo->style()->unpolish(m_combo);
    m_combo->style()->polish(m_combo);
    return this;
}

Drop *Drop::setIcon(const QString &icon)
{
    // The icon label is created once, as a child of the combo that sits over it. Mouse events pass
    // through it, so clicks still reach the combo.
    if (!m_icon) {
        m_icon = new QLabel(m_combo);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_icon->setFixedSize(20, 20);
        theme::mark(m_combo, "drop", QStringLiteral("icon"));
    }
    m_icon->setPixmap(icons::pixmap(icon, 20, QColor(theme::muted), devicePixelRatioF()));
    placeIcon();
    m_icon->show();
    return this;
}

Drop *Drop::setHint(const QString &placeholder)
{
    m_combo->setPlaceholderText(placeholder);
    return this;
}

Drop *Drop::onChanged(std::function<void(const json::value &)> callback)
{
    m_onChanged = std::move(callback);
    return this;
}

void Drop::placeIcon()
{
    // The icon sits 10 px from the left and is centred vertically. At the combo's minimum height
    // of 38, y = (38 - 20) / 2 = 9.
    if (m_icon)
        m_icon->move(10, (m_combo->height() - m_icon->height()) / 2);
}

bool Drop::eventFilter(QObject *watched, QEvent *event)
{
    // The icon is placed again whenever the combo is resized, because its height decides the
    // centring.
    if (watched == m_combo && event->type() == QEvent::Resize)
        placeIcon();
    return QWidget::eventFilter(watched, event);
}
