#include "components/input_limit.h"

#include "base/format.h"
#include "components/text_box.h"
#include "ui/theme.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocument>

namespace limits {

namespace {

QString notWhat(Entry how)
{
    switch (how) {
    case Entry::Typed:
        return QStringLiteral("Not typed");
    case Entry::Pasted:
        return QStringLiteral("Not pasted");
    case Entry::Dropped:
        return QStringLiteral("Not dropped");
    case Entry::Scanned:
        break;
    }
    return QStringLiteral("Not added");
}

QString characters(qsizetype n)
{
    return common::count(double(n)) +
           (n == 1 ? QStringLiteral(" character") : QStringLiteral(" characters"));
}

} // namespace

QString holds(qsizetype most, const QString &unit)
{
    return QStringLiteral("this field holds at most ") +
           (unit.isEmpty() ? characters(most) : common::count(double(most)) + u' ' + unit);
}

QString notTaken(Entry how, qsizetype over, qsizetype most)
{
    return notWhat(how) + QStringLiteral(": ") + characters(over) +
           QStringLiteral(" over the limit of ") + common::count(double(most)) + u'.';
}

QString notTaken(Entry how, const QString &holds)
{
    return notWhat(how) + QStringLiteral(": ") + holds + u'.';
}

QString linesLeftOut(qsizetype lines, const QString &holds)
{
    return (lines == 1 ? QStringLiteral("1 line was left out: ")
                       : common::count(double(lines)) + QStringLiteral(" lines were left out: ")) +
           holds + u'.';
}

QString notSuited(Entry how)
{
    return notWhat(how) + QStringLiteral(": this field does not take that text.");
}

QString full(const QString &holds)
{
    if (holds.isEmpty())
        return {};
    return holds.at(0).toUpper() + holds.mid(1) + u'.';
}

} // namespace limits

// ---- LineLimit ----

LineLimit::LineLimit(QLineEdit *edit) : QObject(edit), m_edit(edit)
{
    setObjectName(QStringLiteral("lineLimit"));
    edit->installEventFilter(this);
}

LineLimit *LineLimit::of(QLineEdit *edit)
{
    if (auto *limit = edit->findChild<LineLimit *>(QString(), Qt::FindDirectChildrenOnly))
        return limit;
    return new LineLimit(edit);
}

void LineLimit::setMost(int most)
{
    m_most = most;
}

int LineLimit::most() const
{
    return m_most > 0 ? m_most : m_edit->maxLength();
}

qsizetype LineLimit::room() const
{
    return qMax<qsizetype>(0, most() - (m_edit->text().size() - m_edit->selectionLength()));
}

bool LineLimit::offer(const QString &brought, limits::Entry how)
{
    if (m_edit->isReadOnly())
        return false;
    // The input judges what it keeps before it measures it: a spreadsheet cell's line break, the
    // blanks and "+91" of a written mobile, the words of a text message around its code.
    const QString text = how == limits::Entry::Typed ? brought : inputs::kept(m_rule, brought);
    if (text.isEmpty() && !brought.trimmed().isEmpty()) {
        Q_EMIT refused(limits::notSuited(how));
        return false;
    }
    const qsizetype free = room();
    if (text.size() > free) {
        Q_EMIT refused(how == limits::Entry::Typed
                           ? limits::full(limits::holds(most()))
                           : limits::notTaken(how, text.size() - free, most()));
        return false;
    }
    // An empty clipboard still takes the selection away, as a paste does.
    if (text.isEmpty()) {
        if (m_edit->hasSelectedText())
            m_edit->insert(text);
        return true;
    }
    // The field's own filter turned it away (letters into a PIN code) when the text never
    // changed: said, not swallowed. A screen that takes a change back says its own words.
    bool changed = m_edit->selectedText() == text;
    const QMetaObject::Connection watch =
        connect(m_edit, &QLineEdit::textChanged, this, [&changed] { changed = true; });
    m_edit->insert(text);
    disconnect(watch);
    if (!changed) {
        if (how != limits::Entry::Typed)
            Q_EMIT refused(limits::notSuited(how));
        return false;
    }
    return true;
}

bool LineLimit::neverKept(const QString &typed) const
{
    return m_rule != inputs::Rule::Text && !typed.isEmpty() && typed.at(0).isPrint() &&
           !inputs::typed(m_rule, typed);
}

bool LineLimit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || m_edit->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            offer(QGuiApplication::clipboard()->text(), limits::Entry::Pasted);
            return true;
        }
        const bool shortcut =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // A key the rule never keeps (a letter in a mobile) leaves the text as it was.
        if (!shortcut && neverKept(key->text()))
            return true;
        // At the most a key stops as before, and now says why.
        if (!shortcut && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            key->text().size() > room()) {
            Q_EMIT refused(limits::full(limits::holds(most())));
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Text moved within the input changes nothing of its length.
        if (drop->source() == m_edit || !drop->mimeData() || !drop->mimeData()->hasText())
            return false;
        // A drop goes in where it is let go, in place of nothing.
        m_edit->setCursorPosition(m_edit->cursorPositionAt(drop->position().toPoint()));
        if (offer(drop->mimeData()->text(), limits::Entry::Dropped))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where the system has one (X11).
        auto *mouse = static_cast<QMouseEvent *>(event);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        m_edit->deselect();
        offer(clipboard->text(QClipboard::Selection), limits::Entry::Pasted);
        return true;
    }
    case QEvent::ContextMenu:
        return contextMenu(event);
    case QEvent::InputMethod: {
        auto *input = static_cast<QInputMethodEvent *>(event);
        const QString commit = input->commitString();
        const bool unkept = neverKept(commit);
        if (commit.isEmpty() ||
            (!unkept && commit.size() <= room() + qMax(0, input->replacementLength())))
            return false;
        // Refused whole; the composition goes on.
        QInputMethodEvent kept(input->preeditString(), input->attributes());
        QCoreApplication::sendEvent(m_edit, &kept);
        if (!unkept)
            Q_EMIT refused(limits::full(limits::holds(most())));
        return true;
    }
    default:
        return false;
    }
}

bool LineLimit::contextMenu(QEvent *event)
{
    // The input's own menu, with its Paste through the same rule as the keys.
    QMenu *menu = m_edit->createStandardContextMenu();
    auto *paste = menu ? menu->findChild<QAction *>(QStringLiteral("edit-paste")) : nullptr;
    if (!paste) {
        delete menu;
        return false;
    }
    QObject::disconnect(paste, &QAction::triggered, m_edit, nullptr);
    connect(paste, &QAction::triggered, this,
            [this] { offer(QGuiApplication::clipboard()->text(), limits::Entry::Pasted); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}

// ---- LimitNote ----

LimitNote::LimitNote(QLineEdit *edit, QWidget *parent) : QLabel(parent), m_input(edit)
{
    setUp();
    connect(LineLimit::of(edit), &LineLimit::refused, this, &LimitNote::say);
    connect(edit, &QLineEdit::textChanged, this, [this] { say({}); });
}

LimitNote::LimitNote(TextBox *box, QWidget *parent) : QLabel(parent), m_input(box)
{
    setUp();
    // A paste of whole lines changes the text first and says what it left out after. The
    // document's change, not the box's textChanged: a refused drop still closes an edit of
    // nothing, which the box reports as a change.
    connect(box->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (removed > 0 || added > 0)
                    say({});
            });
    connect(box, &TextBox::refused, this, &LimitNote::say);
}

void LimitNote::setUp()
{
    const QString name = m_input->objectName();
    setObjectName(name.isEmpty() ? QStringLiteral("limitNote") : name + QStringLiteral("Note"));
    setProperty("fieldError", true);
    setWordWrap(true);
    hide();
}

void LimitNote::onDark()
{
    setProperty("fieldError", QVariant());
    theme::text(this, theme::Text::Caption, QColor(theme::redOnNavy));
}

void LimitNote::say(const QString &message)
{
    if (message == text() && isHidden() == message.isEmpty())
        return;
    setText(message);
    setVisible(!message.isEmpty());
}
