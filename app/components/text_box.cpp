#include "components/text_box.h"

#include "base/format.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
}

void TextBox::setMaxLength(int most)
{
    m_most = most;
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

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (m_most <= 0 || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Only what fits is taken from the clipboard: the rest is never laid out.
    const QString text = common::leftWhole(source->text(), room());
    if (text.isEmpty())
        return;
    textCursor().insertText(text);
    ensureCursorVisible();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (m_most > 0 && room() == 0 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const bool character = !event->text().isEmpty() && event->text().at(0).isPrint();
        if (newLine || character) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_most <= 0 || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // What an input method writes replaces what it wrote before (the replacement) and the
    // selection; only that room is given to it.
    const qsizetype free = room() + qMax(0, event->replacementLength());
    const QString commit = common::leftWhole(event->commitString(), free);
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
    event->setAccepted(fitted.isAccepted());
}
