#pragma once
// What a text input does with more than it holds. Nothing typed, pasted, dropped or scanned is
// cut without a word: a paste or drop that would take a one-line input past its most is not
// taken at all (half a mobile number or half an IMEI is worse than none); a several-line input
// (TextBox) takes the whole lines that fit and leaves the rest out; typing at the most stops.
// Each time the input says so: `refused` carries the words, which a Field shows on its error
// line and a `LimitNote` shows under any other input.

#include "base/input_rules.h"

#include <QLabel>
#include <QString>

class QLineEdit;
class TextBox;

namespace limits {

// How the text came: the words name it ("Not pasted", "Not dropped").
enum class Entry { Typed, Pasted, Dropped, Scanned };

// "this field holds at most 100 characters", "this field holds at most 10,000 phones".
QString holds(qsizetype most, const QString &unit = {});
// A refused text, all of it: "Not pasted: 40 characters over the limit of 100.", or, where a
// number of lines is the bound, "Not pasted: this field holds at most 10,000 phones."
QString notTaken(Entry how, qsizetype over, qsizetype most);
QString notTaken(Entry how, const QString &holds);
// Whole lines taken and the rest left out: "12 lines were left out: this field holds at most
// 10,000 phones."
QString linesLeftOut(qsizetype lines, const QString &holds);
// Typing at the most: "This field holds at most 100 characters."
QString full(const QString &holds);
// A text that fits but that the field's filter refuses (letters into a PIN code): "Not pasted:
// this field does not take that text."
QString notSuited(Entry how);

} // namespace limits

// Watches a one-line input (it is the input's child): a paste (keys, context menu, middle
// button), a drop or an input method's text that does not fit in whole is refused whole, and a
// key typed at the most is said. The input's rule (setRule) comes first: a key the rule never
// keeps changes nothing; a pasted text goes in as one line (inputs::oneLine), then loses whatever
// the rule never keeps ("+91 98765 43210" into a mobile is "9876543210"); only what is left is
// measured. What fits goes in as before, through the input's validator; a paste or drop that the
// rule or the validator turns away is said too.
class LineLimit : public QObject {
    Q_OBJECT
public:
    // The input's watch, made on first use.
    static LineLimit *of(QLineEdit *edit);

    // The most characters the user may bring the text to; 0 or less: the input's own maximum.
    // Text the program sets may be longer; the user may then shorten it but not lengthen it.
    void setMost(int most);
    int most() const;
    void setRule(inputs::Rule rule) { m_rule = rule; }
    inputs::Rule rule() const { return m_rule; }
    // How many characters may come in place of the selection (never below 0).
    qsizetype room() const;
    QLineEdit *edit() const { return m_edit; }

    // Puts text in where the user would (replacing the selection) when it fits in whole, else
    // says why not; true when taken.
    bool offer(const QString &text, limits::Entry how);

Q_SIGNALS:
    void refused(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LineLimit(QLineEdit *edit);
    bool contextMenu(QEvent *event);
    // Whether typing the text would bring in what the rule never keeps.
    bool neverKept(const QString &typed) const;

    QLineEdit *m_edit;
    int m_most = 0;
    inputs::Rule m_rule = inputs::Rule::Text;
};

// The line under an input that says what the input left out, in the look of a field's error;
// hidden while there is nothing to say, and emptied by the input's next change. Named after its
// input ("searchBoxNote") when the input has a name.
class LimitNote : public QLabel {
    Q_OBJECT
public:
    explicit LimitNote(QLineEdit *edit, QWidget *parent = nullptr);
    explicit LimitNote(TextBox *box, QWidget *parent = nullptr);

    QWidget *input() const { return m_input; }
    void say(const QString &message);
    // For an input on a dark (navy) panel: the red that reads there.
    void onDark();

private:
    void setUp();

    QWidget *m_input;
};
