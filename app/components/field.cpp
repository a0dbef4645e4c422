#include "components/field.h"

#include "components/icons.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

Field::Field(const QString &label, int maxLines, QWidget *parent)
    : QWidget(parent), m_label(label), m_maxLines(qMax(1, maxLines))
{
    setObjectName(QStringLiteral("field"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(4);
    m_labelWidget = new QLabel(this);
    m_labelWidget->setObjectName(QStringLiteral("label"));
    m_labelWidget->setProperty("fieldLabel", true);
    column->addWidget(m_labelWidget);
    m_box = new QHBoxLayout();
    m_box->setSpacing(6);
    if (m_maxLines == 1) {
        m_line = new QLineEdit(this);
        m_line->setObjectName(QStringLiteral("input"));
        m_line->setMinimumHeight(38);
        m_box->addWidget(m_line, 1);
        connect(m_line, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (m_onChanged)
                m_onChanged(t);
            Q_EMIT textChanged(t);
        });
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setObjectName(QStringLiteral("input"));
        m_multi->setTabChangesFocus(true);
        const int lineHeight = m_multi->fontMetrics().lineSpacing();
        m_multi->setFixedHeight(lineHeight * m_maxLines + 20);
        m_box->addWidget(m_multi, 1);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            QString t = m_multi->toPlainText();
            if (m_maxLength >= 0 && t.size() > m_maxLength) {
                t.truncate(m_maxLength);
                m_multi->setPlainText(t);
                m_multi->moveCursor(QTextCursor::End);
                return; // the change above reports the final text
            }
            if (m_onChanged)
                m_onChanged(t);
            Q_EMIT textChanged(t);
        });
    }
    column->addLayout(m_box);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    refreshLabel();
    applyKind();
}

void Field::refreshLabel()
{
    m_labelWidget->setText(m_required ? m_label + QStringLiteral(" *") : m_label);
    m_labelWidget->setVisible(!m_label.isEmpty());
}

Field *Field::setRequired(bool required)
{
    m_required = required;
    refreshLabel();
    return this;
}

Field *Field::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    QWidget *e = editor();
    e->setProperty("error", !error.isEmpty());
    e->style()->unpolish(e);
    e->style()->polish(e);
    return this;
}

Field *Field::setKind(Kind kind)
{
    m_kind = kind;
    applyKind();
    return this;
}

void Field::applyKind()
{
    Kind k = m_kind;
    if (k == Kind::Auto)
        k = m_maxLines == 1 ? Kind::Text : Kind::Multiline;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (k) {
    case Kind::Number:
    case Kind::Code:
        hints = Qt::ImhDigitsOnly;
        break;
    case Kind::Decimal:
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    case Kind::Phone:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case Kind::Email:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case Kind::Url:
        hints = Qt::ImhUrlCharactersOnly;
        break;
    default:
        break;
    }
    editor()->setInputMethodHints(hints);
}

Field *Field::setMaxLength(int maxLength)
{
    m_maxLength = maxLength;
    if (m_line)
        m_line->setMaxLength(maxLength > 0 ? maxLength : 32767);
    return this;
}

Field *Field::setIcon(const QString &icon)
{
    if (m_line) {
        for (QAction *a : m_line->actions())
            if (a->property("leadingIcon").toBool())
                m_line->removeAction(a);
        QAction *a =
            m_line->addAction(icons::icon(icon, QColor(theme::muted)), QLineEdit::LeadingPosition);
        a->setProperty("leadingIcon", true);
    } else {
        if (!m_multiIcon) {
            m_multiIcon = ui::iconLabel(icon, 20, QColor(theme::muted), this);
            m_box->insertWidget(0, m_multiIcon, 0, Qt::AlignTop);
        } else {
            m_multiIcon->setPixmap(icons::pixmap(icon, 20, QColor(theme::muted)));
        }
    }
    return this;
}

Field *Field::setSuffix(QWidget *button)
{
    button->setParent(this);
    m_box->addWidget(button, 0, Qt::AlignVCenter);
    return this;
}

Field *Field::setHint(const QString &placeholder)
{
    if (m_line)
        m_line->setPlaceholderText(placeholder);
    else
        m_multi->setPlaceholderText(placeholder);
    return this;
}

Field *Field::setValidator(QValidator *validator)
{
    if (m_line)
        m_line->setValidator(validator);
    return this;
}

Field *Field::setDigitsOnly(int maxDigits)
{
    const QString pattern =
        maxDigits > 0 ? QStringLiteral("\\d{0,%1}").arg(maxDigits) : QStringLiteral("\\d*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    if (maxDigits > 0)
        setMaxLength(maxDigits);
    return this;
}

Field *Field::onChanged(std::function<void(const QString &)> callback)
{
    m_onChanged = std::move(callback);
    return this;
}

QString Field::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void Field::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

QString Field::labelText() const
{
    return m_labelWidget->text();
}

QString Field::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

QWidget *Field::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_multi);
}
