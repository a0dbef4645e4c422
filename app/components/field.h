#pragma once
// A labelled text field: the label (with " *" when required) over a framed box that holds an
// optional icon, an optional prefix ("₹", "+91"), the text, an optional suffix text ("%") and
// trailing controls (a scan button, a unit switch); the error text under the box; 8 pixels of
// space below. One line gives a line edit; more lines a multi-line editor (a TextBox). The box
// shows the theme's focus ring while its text has the keyboard.
//
// Nothing the user types, pastes, drops or scans is cut without a word (components/input_limit):
// what does not fit is refused whole (whole lines kept on several lines), and the error line
// says how much was left out and what the field holds, until the text next changes.
//
// Parts are named "label", "input", "error" and "box"; setName("mobile") names them
// "mobileLabel", "mobile", "mobileError" and "mobileBox" (and the field "mobileField"), for
// screens that hold several fields under one parent.

#include "base/input_rules.h"

#include <QWidget>
#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QValidator;
class QVBoxLayout;
class TextBox;

class Field : public QWidget {
    Q_OBJECT
public:
    // The keyboard the field asks for; plain text for one line, multi-line text otherwise.
    enum class Kind { Auto, Text, Multiline, Number, Decimal, Phone, Email, Name, Url, Code };

    explicit Field(const QString &label, int maxLines = 1, QWidget *parent = nullptr);
    ~Field() override;

    Field *setName(const QString &name);
    Field *setLabel(const QString &label);
    Field *setRequired(bool required);
    Field *setError(const QString &error); // empty: none
    Field *setKind(Kind kind);
    // The most characters typing or pasting may bring the text to (no counter is shown). Text
    // put in by the program through setText, a stored value from the server, is kept whole even
    // when longer, and goes back whole: the limit is for typing, the server judges the value.
    Field *setMaxLength(int maxLength);
    // Without a most, typing and pasting still stop at these (and check() names nothing): no
    // field takes a pasted megabyte. A paste that does not fit is refused, and the field says so.
    static constexpr int lineLimit = 255;  // one line
    static constexpr int textLimit = 2000; // several lines
    // The most characters of a postal address (a party's, the shop's).
    static constexpr int addressLimit = 500;
    // Several lines only: the most lines holding text, and what one is called ("phones").
    Field *setMostLines(int most, const QString &unit);
    Field *setIcon(const QString &icon);
    Field *setPrefix(const QString &prefix);     // "" hides it
    Field *setSuffixText(const QString &suffix); // "" hides it
    Field *setSuffix(QWidget *control);          // a trailing control inside the box
    Field *setHint(const QString &placeholder);
    Field *setValidator(QValidator *validator); // one-line fields only; typing only
    Field *setDigitsOnly(int maxDigits = -1);   // a digit filter for numbers and codes
    // What the field keeps of what is typed, pasted, dropped or scanned (base/input_rules.h):
    // the digits of a code, a mobile's ten digits, a GSTIN's upper-case letters and digits. A
    // phone keyboard (Kind::Phone) keeps a mobile's digits, a code keyboard a code's.
    Field *setRule(inputs::Rule rule);
    inputs::Rule rule() const { return m_inputRule; }
    Field *onChanged(std::function<void(const QString &)> callback);

    QString text() const;
    void setText(const QString &text);
    QString labelText() const;
    // The error set on the field (a check's, the server's); "" when none.
    QString errorText() const;
    // What the field last left out of the user's text ("Not pasted: ..."); "" when nothing. It
    // stands on the error line until the text changes or an error is set.
    QString limitNote() const { return m_note; }
    bool isRequired() const { return m_required; }
    Kind kind() const { return m_kind; }
    int maxLines() const { return m_maxLines; }

    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const;
    TextBox *textBox() const { return m_multi; }
    QFrame *box() const { return m_frame; }
    QLabel *labelWidget() const { return m_labelWidget; }

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyKind();
    int inputLimit() const;
    void applyInputLimit();
    void refreshLabel();
    void changed(const QString &text);
    void multiLineEdited();
    void showNote(const QString &note);
    void showErrorLine();

    QString m_label;
    QLabel *m_labelWidget;
    QFrame *m_frame;
    QHBoxLayout *m_box;
    QLabel *m_icon = nullptr;
    QLabel *m_prefix;
    QLabel *m_suffix;
    QLineEdit *m_line = nullptr;
    TextBox *m_multi = nullptr;
    QLabel *m_error;
    QString m_errorText;
    QString m_note;
    std::function<void(const QString &)> m_onChanged;
    class TypingRule;
    TypingRule *m_rule = nullptr;
    QString m_accepted;     // the text as it stood after the last change
    bool m_filling = false; // the program is setting the text
    Kind m_kind = Kind::Auto;
    int m_maxLines = 1;
    int m_maxLength = -1;
    bool m_required = false;
    inputs::Rule m_inputRule = inputs::Rule::Text;
};

// Sets a dynamic property that the theme styles by ("error", "focused") and restyles.
void setLook(QWidget *w, const char *property, bool on);
