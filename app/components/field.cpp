#include "components/field.h"

#include "components/icons.h"
#include "components/input_limit.h"
#include "components/text_box.h"
#include "ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

// What typing may do to a one-line field: the most characters (a longer text from the program
// stays, and may be shortened but not lengthened) and then the screen's own filter. QLineEdit's
// own maximum would cut the program's text as well.
class Field::TypingRule final : public QValidator {
public:
    TypingRule(Field *field) : QValidator(field), m_field(field) {}

    QPointer<QValidator> inner;

    State validate(QString &input, int &pos) const override
    {
        // The program's own text (Field::setText) is taken as it is.
        if (m_field->m_filling)
            return Acceptable;
        const qsizetype before = m_field->m_accepted.size();
        const int most = m_field->m_maxLength;
        if (most > 0 && input.size() > most && input.size() > before)
            return Invalid;
        // The field's rule: other scripts' digits are read as 0-9, a GSTIN's letters upper-cased,
        // and a key it never keeps (a letter in a mobile) is refused.
        if (m_field->m_inputRule != inputs::Rule::Text) {
            const std::optional<QString> kept = inputs::typed(m_field->m_inputRule, input);
            if (!kept)
                return input.size() < before ? Intermediate : Invalid;
            if (*kept != input) {
                pos = int(std::min<qsizetype>(pos, kept->size()));
                input = *kept;
            }
        }
        if (!inner)
            return Acceptable;
        const State s = inner->validate(input, pos);
        // Deleting from a stored text that the filter would not let one type is allowed.
        if (s == Invalid && input.size() < before)
            return Intermediate;
        return s;
    }
    void fixup(QString &input) const override
    {
        if (inner)
            inner->fixup(input);
    }

private:
    Field *m_field;
};

void setLook(QWidget *w, const char *property, bool on)
{
    if (!w || w->property(property).toBool() == on)
        return;
    w->setProperty(property, on);
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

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

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("box"));
    m_frame->setProperty("inputFrame", true);
    m_box = new QHBoxLayout(m_frame);
    m_box->setContentsMargins(10, 2, 6, 2);
    m_box->setSpacing(6);
    m_prefix = new QLabel(m_frame);
    m_prefix->setProperty("prefix", true);
    m_prefix->hide();
    m_box->addWidget(m_prefix);
    if (m_maxLines == 1) {
        m_line = new QLineEdit(m_frame);
        m_line->setObjectName(QStringLiteral("input"));
        m_box->addWidget(m_line, 1);
        m_rule = new TypingRule(this);
        m_line->setValidator(m_rule);
        connect(m_line, &QLineEdit::textChanged, this, &Field::changed);
        connect(LineLimit::of(m_line), &LineLimit::refused, this, &Field::showNote);
    } else {
        m_multi = new TextBox(m_frame);
        m_multi->setObjectName(QStringLiteral("input"));
        m_multi->setTabChangesFocus(true);
        m_multi->setFrameShape(QFrame::NoFrame);
        const int lineHeight = m_multi->fontMetrics().lineSpacing();
        m_multi->setFixedHeight(lineHeight * m_maxLines + 16);
        m_box->setContentsMargins(10, 4, 6, 4);
        m_box->addWidget(m_multi, 1);
        connect(m_multi, &QPlainTextEdit::textChanged, this, &Field::multiLineEdited);
        connect(m_multi, &TextBox::refused, this, &Field::showNote);
    }
    editor()->installEventFilter(this);
    m_suffix = new QLabel(m_frame);
    m_suffix->setProperty("prefix", true);
    m_suffix->hide();
    m_box->addWidget(m_suffix);
    column->addWidget(m_frame);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    setFocusProxy(editor());
    refreshLabel();
    applyKind();
    applyInputLimit();
}

Field::~Field()
{
    // The line edit checks its text once more as it loses the keyboard on the way out; the
    // rule reads this field, which is gone by then.
    if (m_line)
        m_line->setValidator(nullptr);
}

void Field::multiLineEdited()
{
    const QString t = m_multi->toPlainText();
    // The box reports an edit of nothing too (a refused drop): no change to tell, and what was
    // left out is still to be said.
    if (t == m_accepted)
        return;
    // Past the most characters by a way the box does not watch (undo brings back what was
    // deleted from a longer stored text): undone, and said; a longer text the program set stays
    // whole.
    if (!m_filling && m_maxLength > 0 && t.size() > m_maxLength && t.size() > m_accepted.size()) {
        const int cursor = m_multi->textCursor().position();
        const int back = int(t.size() - m_accepted.size());
        const QSignalBlocker quiet(m_multi);
        m_multi->setPlainText(m_accepted);
        QTextCursor c = m_multi->textCursor();
        c.setPosition(std::clamp(cursor - back, 0, int(m_accepted.size())));
        m_multi->setTextCursor(c);
        showNote(limits::full(limits::holds(m_maxLength)));
        return;
    }
    changed(t);
}

void Field::changed(const QString &text)
{
    m_accepted = text;
    // What was left out is said until the next change.
    if (!m_note.isEmpty()) {
        m_note.clear();
        showErrorLine();
    }
    if (m_onChanged)
        m_onChanged(text);
    Q_EMIT textChanged(text);
}

Field *Field::setName(const QString &name)
{
    setObjectName(name + QStringLiteral("Field"));
    editor()->setObjectName(name);
    m_labelWidget->setObjectName(name + QStringLiteral("Label"));
    m_error->setObjectName(name + QStringLiteral("Error"));
    m_frame->setObjectName(name + QStringLiteral("Box"));
    return this;
}

void Field::refreshLabel()
{
    m_labelWidget->setText(m_required ? m_label + QStringLiteral(" *") : m_label);
    m_labelWidget->setVisible(!m_label.isEmpty());
}

Field *Field::setLabel(const QString &label)
{
    if (label != m_label) {
        m_label = label;
        refreshLabel();
    }
    return this;
}

Field *Field::setRequired(bool required)
{
    m_required = required;
    refreshLabel();
    return this;
}

Field *Field::setError(const QString &error)
{
    m_errorText = error;
    m_note.clear();
    showErrorLine();
    return this;
}

void Field::showNote(const QString &note)
{
    m_note = note;
    showErrorLine();
}

void Field::showErrorLine()
{
    // One line under the box: what was just left out, else the error.
    const QString line = m_note.isEmpty() ? m_errorText : m_note;
    if (m_error->text() != line)
        m_error->setText(line);
    m_error->setVisible(!line.isEmpty());
    setLook(m_frame, "error", !line.isEmpty());
}

Field *Field::setKind(Kind kind)
{
    m_kind = kind;
    applyKind();
    if (kind == Kind::Phone)
        setRule(inputs::Rule::Mobile);
    else if (kind == Kind::Code)
        setRule(inputs::Rule::Digits);
    return this;
}

Field *Field::setRule(inputs::Rule rule)
{
    m_inputRule = rule;
    if (m_line)
        LineLimit::of(m_line)->setRule(rule);
    else
        m_multi->setLatinDigits(rule != inputs::Rule::Text);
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
    applyInputLimit();
    return this;
}

Field *Field::setMostLines(int most, const QString &unit)
{
    if (m_multi)
        m_multi->setMostLines(most, unit);
    return this;
}

int Field::inputLimit() const
{
    if (m_maxLength > 0)
        return m_maxLength;
    return m_maxLines == 1 ? lineLimit : textLimit;
}

void Field::applyInputLimit()
{
    const int most = inputLimit();
    if (m_line) {
        // Pastes, drops and keys meet the limit's watch first, which refuses what does not fit
        // and says so; the line edit's own limit is the last stop. That one would also cut the
        // program's longer text, which it is therefore never below.
        LineLimit::of(m_line)->setMost(most);
        m_line->setMaxLength(qMax(most, int(m_line->text().size())));
    } else {
        m_multi->setMaxLength(most);
    }
}

Field *Field::setIcon(const QString &icon)
{
    if (!m_icon) {
        m_icon = new QLabel(m_frame);
        m_icon->setObjectName(QStringLiteral("icon"));
        m_icon->setFixedSize(20, 20);
        m_box->insertWidget(0, m_icon, 0, m_multi ? Qt::AlignTop : Qt::AlignVCenter);
    }
    m_icon->setPixmap(icons::pixmap(icon, 20, QColor(theme::muted), devicePixelRatioF()));
    m_icon->setVisible(!icon.isEmpty());
    return this;
}

Field *Field::setPrefix(const QString &prefix)
{
    m_prefix->setText(prefix);
    m_prefix->setVisible(!prefix.isEmpty());
    return this;
}

Field *Field::setSuffixText(const QString &suffix)
{
    m_suffix->setText(suffix);
    m_suffix->setVisible(!suffix.isEmpty());
    return this;
}

Field *Field::setSuffix(QWidget *control)
{
    control->setParent(m_frame);
    m_box->addWidget(control, 0, Qt::AlignVCenter);
    control->show();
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
    if (m_rule)
        m_rule->inner = validator;
    return this;
}

Field *Field::setDigitsOnly(int maxDigits)
{
    setRule(inputs::Rule::Digits);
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
    if (text == this->text())
        return;
    m_filling = true;
    if (m_line) {
        if (text.size() > m_line->maxLength())
            m_line->setMaxLength(int(text.size()));
        m_line->setText(text);
    } else
        m_multi->setPlainText(text);
    m_filling = false;
}

QString Field::labelText() const
{
    return m_labelWidget->text();
}

QString Field::errorText() const
{
    return m_errorText;
}

QPlainTextEdit *Field::textEdit() const
{
    return m_multi;
}

QWidget *Field::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_multi);
}

bool Field::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        setLook(m_frame, "focused", event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}
