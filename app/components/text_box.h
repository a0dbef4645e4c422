#pragma once
// A multi-line text input that takes at most its most characters, and at most its most lines
// holding text when it has such a bound (the IMEIs of a purchase line: one phone per line), from
// the user. A paste, a drop or a scan that does not fit in whole takes the whole lines that fit
// and leaves the others out, never half a line; typing at the most stops; each time `refused`
// says how much was left out and what the box holds. So a megabyte on the clipboard never reaches
// the editor's layout, and the window keeps answering. Text the program puts in (setPlainText: a
// stored value) is kept whole even when longer; the user may then shorten it but not lengthen it.

#include "components/input_limit.h"

#include <QPlainTextEdit>

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // The most characters the user may bring the text to; 0 or less for none.
    void setMaxLength(int most);
    int maxLength() const { return m_most; }
    // The most lines holding text (blank lines do not count), and what one such line is called
    // in the words ("phones"); 0 or less for none.
    void setMostLines(int most, const QString &unit);
    // Digits of other scripts typed, pasted, dropped or scanned are read as 0-9 (the IMEIs of a
    // purchase line); the rest of the text is kept as it comes.
    void setLatinDigits(bool on) { m_latinDigits = on; }
    // How many characters may come in place of the selection (never below 0); the whole
    // clipboard's when there is no limit.
    qsizetype room() const;

    // Puts text in where the user would (in place of the selection), as much of it as fits in
    // whole lines; says what was left out. True when all of it was taken.
    bool offer(const QString &text, limits::Entry how);

Q_SIGNALS:
    void refused(const QString &message);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    struct Span;
    enum class Fit { Yes, Characters, Lines };
    Span span() const;
    // Whether a typed text fits in place of the selection, and else which bound it meets.
    Fit fit(const QString &typed) const;
    void put(const QString &text);
    qsizetype linesHeld() const;
    QString holds(bool byLines) const;
    bool bounded() const { return m_most > 0 || m_mostLines > 0; }

    int m_most = 0;
    int m_mostLines = 0;
    QString m_unit;
    bool m_dropping = false;
    bool m_latinDigits = false;
};
