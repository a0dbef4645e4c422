#pragma once
// A labelled text field: the label (with " *" when required) over the box, an optional icon
// before the text and a suffix button after it, the error text under the box, 8 pixels of
// space below. One line gives a line edit; more lines a multi-line editor.

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QHBoxLayout;
class QValidator;

class Field : public QWidget {
    Q_OBJECT
public:
    // The keyboard the field asks for; plain text for one line, multi-line text otherwise.
    enum class Kind { Auto, Text, Multiline, Number, Decimal, Phone, Email, Name, Url, Code };

    explicit Field(const QString &label, int maxLines = 1, QWidget *parent = nullptr);

    Field *setRequired(bool required);
    Field *setError(const QString &error); // empty: none
    Field *setKind(Kind kind);
    Field *setMaxLength(int maxLength); // no counter is shown
    Field *setIcon(const QString &icon);
    Field *setSuffix(QWidget *button);
    Field *setHint(const QString &placeholder);
    Field *setValidator(QValidator *validator); // one-line fields only
    Field *setDigitsOnly(int maxDigits = -1);   // a digit filter for numbers and codes
    Field *onChanged(std::function<void(const QString &)> callback);

    QString text() const;
    void setText(const QString &text);
    QString labelText() const;
    QString errorText() const;
    bool isRequired() const { return m_required; }
    Kind kind() const { return m_kind; }
    int maxLines() const { return m_maxLines; }

    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multi; }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    void applyKind();
    void refreshLabel();

    QString m_label;
    QLabel *m_labelWidget;
    QLabel *m_error;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QHBoxLayout *m_box;
    QLabel *m_multiIcon = nullptr;
    std::function<void(const QString &)> m_onChanged;
    Kind m_kind = Kind::Auto;
    int m_maxLines = 1;
    int m_maxLength = -1;
    bool m_required = false;
};
