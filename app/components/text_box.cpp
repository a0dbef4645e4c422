#include "components/text_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>

namespace {

// Whether a line holds nothing but white space (what a blank line of IMEIs is).
bool holdsNoText(QStringView line)
{
    for (QChar c : line)
        if (!c.isSpace())
            return false;
    return true;
}

// One line break for every kind a clipboard or an input method may carry, as the editor makes
// one line of each.
QString withPlainBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar c : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(c, u'\n');
    return text;
}

} // namespace

// Where new text would go: the text's length, the selection it replaces, the parts of the first
// and last lines of the selection that stay on either side of it, and how many lines holding
// text those lines are now.
struct TextBox::Span {
    qsizetype length = 0;
    qsizetype selected = 0;
    QString before;
    QString after;
    qsizetype heldInside = 0;
};

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
}

void TextBox::setMaxLength(int most)
{
    m_most = most;
}

void TextBox::setMostLines(int most, const QString &unit)
{
    m_mostLines = most;
    m_unit = unit;
}

qsizetype TextBox::room() const
{
    if (m_most <= 0)
        return std::numeric_limits<qsizetype>::max();
    // The document counts the paragraph separator after the last line too.
    const qsizetype length = document()->characterCount() - 1;
    const QTextCursor cursor = textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    return qMax<qsizetype>(0, m_most - (length - selected));
}

TextBox::Span TextBox::span() const
{
    Span s;
    const QTextCursor cursor = textCursor();
    s.length = document()->characterCount() - 1;
    s.selected = cursor.selectionEnd() - cursor.selectionStart();
    if (m_mostLines <= 0)
        return s;
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    s.before = first.text().left(cursor.selectionStart() - first.position());
    s.after = last.text().mid(cursor.selectionEnd() - last.position());
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        s.heldInside += holdsNoText(b.text()) ? 0 : 1;
        if (b == last)
            break;
    }
    return s;
}

qsizetype TextBox::linesHeld() const
{
    qsizetype n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        n += holdsNoText(b.text()) ? 0 : 1;
    return n;
}

QString TextBox::holds(bool byLines) const
{
    return byLines ? limits::holds(m_mostLines, m_unit) : limits::holds(m_most);
}

bool TextBox::offer(const QString &incoming, limits::Entry how)
{
    const QString text =
        m_latinDigits ? inputs::latinDigits(withPlainBreaks(incoming)) : withPlainBreaks(incoming);
    if (text.isEmpty())
        return true;
    if (!bounded()) {
        put(text);
        return true;
    }
    // What is typed goes in whole or not at all.
    if (how == limits::Entry::Typed) {
        const Fit f = fit(text);
        if (f == Fit::Yes)
            put(text);
        else
            Q_EMIT refused(limits::full(holds(f == Fit::Lines)));
        return f == Fit::Yes;
    }
    const Span s = span();
    const qsizetype roomLeft = m_most > 0 ? qMax<qsizetype>(0, m_most - (s.length - s.selected))
                                          : std::numeric_limits<qsizetype>::max();
    // The text goes in line by line: with its first k lines in, the selection's lines become
    // before + line 1, the lines between, and line k + after.
    const QStringList pieces = text.split(u'\n');
    const qsizetype n = pieces.size();
    qsizetype outside = -1; // lines holding text away from the selection, counted once needed
    qsizetype chars = 0;
    qsizetype between = 0; // lines holding text among pieces 2 .. k-1
    qsizetype kept = 0;
    bool charsStopped = false;
    for (qsizetype k = 1; k <= n; ++k) {
        chars += pieces.at(k - 1).size() + (k > 1 ? 1 : 0);
        if (k > 2)
            between += holdsNoText(pieces.at(k - 2)) ? 0 : 1;
        if (chars > roomLeft) {
            charsStopped = true;
            break;
        }
        if (m_mostLines > 0) {
            qsizetype held = between;
            if (k == 1) {
                held += holdsNoText(QString(s.before + pieces.at(0) + s.after)) ? 0 : 1;
            } else {
                held += holdsNoText(QString(s.before + pieces.at(0))) ? 0 : 1;
                held += holdsNoText(QString(pieces.at(k - 1) + s.after)) ? 0 : 1;
            }
            if (held > s.heldInside) {
                if (outside < 0)
                    outside = linesHeld() - s.heldInside;
                if (outside + held > m_mostLines)
                    break;
            }
        }
        kept = k;
    }
    // Line breaks alone are no part of what was brought: a scan of one code after the last
    // phone is refused, not turned into an empty line.
    if (kept < n) {
        bool blank = true;
        for (qsizetype i = 0; i < kept && blank; ++i)
            blank = holdsNoText(pieces.at(i));
        if (blank)
            kept = 0;
    }
    if (kept > 0)
        put(kept == n ? text : pieces.mid(0, kept).join(u'\n'));
    if (kept == n)
        return true;
    if (kept == 0) {
        Q_EMIT refused(charsStopped ? limits::notTaken(how, text.size() - roomLeft, m_most)
                                    : limits::notTaken(how, holds(true)));
        return false;
    }
    qsizetype leftOut = 0;
    for (qsizetype i = kept; i < n; ++i)
        leftOut += holdsNoText(pieces.at(i)) ? 0 : 1;
    // Only blank lines stayed out (the break after the last line that fit): nothing was lost.
    if (leftOut > 0)
        Q_EMIT refused(limits::linesLeftOut(leftOut, holds(!charsStopped)));
    return false;
}

void TextBox::put(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
    ensureCursorVisible();
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (!(bounded() || m_latinDigits) || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Only what fits is taken from the clipboard: the rest is never laid out. A drop reaches
    // here with the cursor already where the text was let go.
    offer(source->text(), m_dropping ? limits::Entry::Dropped : limits::Entry::Pasted);
}

void TextBox::dropEvent(QDropEvent *event)
{
    m_dropping = true;
    QPlainTextEdit::dropEvent(event);
    m_dropping = false;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // A digit of another script is typed as its digit 0-9.
    if (m_latinDigits && !isReadOnly() && !event->text().isEmpty() &&
        inputs::latinDigits(event->text()) != event->text()) {
        offer(event->text(), limits::Entry::Typed);
        event->accept();
        return;
    }
    if (bounded() && !isReadOnly() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QString typed;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            typed = QStringLiteral("\n");
        else if (!event->text().isEmpty() && event->text().at(0).isPrint())
            typed = event->text();
        // A key that fits is the editor's to handle (auto-repeat, overwrite and all).
        if (!typed.isEmpty()) {
            const Fit f = fit(typed);
            if (f != Fit::Yes) {
                Q_EMIT refused(limits::full(holds(f == Fit::Lines)));
                event->accept();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

TextBox::Fit TextBox::fit(const QString &typed) const
{
    const Span s = span();
    if (m_most > 0 && typed.size() > qMax<qsizetype>(0, m_most - (s.length - s.selected)))
        return Fit::Characters;
    if (m_mostLines <= 0)
        return Fit::Yes;
    const QStringList pieces = typed.split(u'\n');
    qsizetype held = 0;
    if (pieces.size() == 1) {
        held = holdsNoText(QString(s.before + typed + s.after)) ? 0 : 1;
    } else {
        held += holdsNoText(QString(s.before + pieces.first())) ? 0 : 1;
        held += holdsNoText(QString(pieces.last() + s.after)) ? 0 : 1;
        for (qsizetype i = 1; i + 1 < pieces.size(); ++i)
            held += holdsNoText(pieces.at(i)) ? 0 : 1;
    }
    // Typing on a line that already holds text adds no line: the whole text is counted only
    // when a new one would begin.
    if (held <= s.heldInside || linesHeld() - s.heldInside + held <= m_mostLines)
        return Fit::Yes;
    return Fit::Lines;
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    QString commit = withPlainBreaks(event->commitString());
    if (m_latinDigits && inputs::latinDigits(commit) != commit) {
        // An input method's digits of another script go in as 0-9, whole or not at all.
        QInputMethodEvent kept(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&kept);
        event->setAccepted(kept.isAccepted());
        offer(commit, limits::Entry::Typed);
        return;
    }
    if (!bounded() || commit.isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // What an input method writes replaces what it wrote before (the replacement) and the
    // selection. It goes in whole or not at all; the composition goes on either way.
    const qsizetype free = room() + qMax(0, event->replacementLength());
    const Fit f = commit.size() > free ? Fit::Characters : fit(commit);
    if (f == Fit::Yes) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&fitted);
    event->setAccepted(fitted.isAccepted());
    Q_EMIT refused(limits::full(holds(f == Fit::Lines)));
}
