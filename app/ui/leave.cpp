#include "ui/leave.h"

#include "base/format.h"

#include "ui/dialogs.h"
#include "ui/hold.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace leave {

namespace {

struct Watched {
    QPointer<QWidget> screen;
    Describe describe;
};

// The screens that say what leaving them would lose. Never destroyed: a screen may go after the
// program's statics.
QList<Watched> &watched()
{
    static auto *all = new QList<Watched>();
    return *all;
}

const char *const kInputIndex = "leaveInput";

// One question at a time: a key held down, or pressed again while it is open, asks nothing more.
bool g_asking = false;

// The entry leaving would lose, and the screen that holds it.
struct Found {
    Loss loss;
    QPointer<QWidget> screen;
};

std::optional<Found> findLoss(const QWidget *scope)
{
    if (!scope)
        return std::nullopt;
    // Copies: a description may run code that watches another screen.
    const QList<Watched> all = watched();
    // The screen in view first: its entry is the one the user has in mind.
    for (const bool visible : {true, false}) {
        for (const Watched &w : all) {
            if (!w.screen || !w.describe || !save::within(scope, w.screen) ||
                !nav::isOpen(w.screen) || w.screen->isVisible() != visible)
                continue;
            if (std::optional<Loss> loss = w.describe(); loss && !loss->lost.isEmpty())
                return Found{*loss, w.screen};
        }
    }
    return std::nullopt;
}

QCoro::Task<void> askThenGo(QPointer<QWidget> context, Found found, std::function<void()> go)
{
    if (g_asking)
        co_return;
    g_asking = true;
    const QPointer<QWidget> screen = found.screen;
    const QPointer<nav::Navigator> stack = nav::Navigator::of(screen);
    const QString question = QStringLiteral("Leave %1? %2").arg(found.loss.what, found.loss.lost);
    auto answer = ask(context, QStringLiteral("Leave without saving?"), question);
    const bool leaving = co_await answer;
    g_asking = false;
    if (!leaving)
        co_return;
    // The window crossed to its other layout while the question was open: the screen went
    // over as it was, and the way out the user took belongs to the layout that went. Leaving
    // is the screen going from where it is now, as its back would take it.
    if (screen && nav::isOpen(screen) && nav::Navigator::of(screen) != stack) {
        nav::closeByProgram(screen);
        co_return;
    }
    if (!context || !nav::isOpen(context))
        co_return;
    go();
}

} // namespace

Entries *Entries::instance()
{
    // Never destroyed: a screen may go after the program's statics.
    static auto *one = new Entries();
    return one;
}

void Entries::tell()
{
    Q_EMIT instance()->changed();
}

void watch(QWidget *screen, Describe describe)
{
    if (!screen)
        return;
    auto &all = watched();
    const bool known = std::any_of(all.cbegin(), all.cend(),
                                   [screen](const Watched &w) { return w.screen == screen; });
    all.removeIf([screen](const Watched &w) { return !w.screen || w.screen == screen; });
    all.append(Watched{screen, std::move(describe)});
    // A screen that goes without being closed on its stack (its stack went with it) takes its
    // entry along all the same: told once it is gone whole, not while it is being taken apart.
    if (!known)
        QObject::connect(screen, &QObject::destroyed, Entries::instance(), &Entries::tell,
                         Qt::QueuedConnection);
}

std::optional<Loss> lossWithin(const QWidget *scope)
{
    if (std::optional<Found> found = findLoss(scope))
        return found->loss;
    return std::nullopt;
}

QString waitText()
{
    return QStringLiteral("Saving\u2026 wait for the answer");
}

namespace {
bool leaveScope(QWidget *context, const QWidget *scope, std::function<void()> go, bool askFirst);
}

bool request(QWidget *context, const QWidget *scope, std::function<void()> go)
{
    return leaveScope(context, scope, std::move(go), true);
}

bool requestDropping(QWidget *context, const QWidget *scope, std::function<void()> go)
{
    return leaveScope(context, scope, std::move(go), false);
}

namespace {
bool leaveScope(QWidget *context, const QWidget *scope, std::function<void()> go, bool askFirst)
{
    if (!context || !go)
        return false;
    // A dialog left open over the window would stay over whatever took the screen's place.
    if (QWidget *modal = QApplication::activeModalWidget();
        modal && modal->isVisible() && modal->window() != context->window()) {
        modal->raise();
        modal->activateWindow();
        return false;
    }
    if (save::underwayWithin(scope)) {
        common::toast(context, waitText());
        return false;
    }
    std::optional<Found> found = askFirst ? findLoss(scope) : std::nullopt;
    if (!found) {
        go();
        return true;
    }
    askThenGo(context, std::move(*found), std::move(go));
    return false;
}
} // namespace

QCoro::Task<bool> ask(QWidget *context, QString title, QString question, QString leaveText,
                      std::function<QString()> live)
{
    common::Choice choice;
    choice.live = std::move(live);
    choice.yes = leaveText.isEmpty() ? QStringLiteral("Leave") : leaveText;
    choice.no = QStringLiteral("Stay");
    choice.noByDefault = true;
    auto answer = common::confirm(context, std::move(title), std::move(question), choice);
    co_return co_await answer;
}

QCoro::Task<bool> afterQuestions(QWidget *screen, Loss loss)
{
    const QPointer<QWidget> self = screen;
    if (!screen)
        co_return false;
    auto clear = dialogs::whenFree(screen->window());
    if (!clear.isDone()) {
        // Named by the question meanwhile in place of what the screen says of itself, which
        // it says again afterwards.
        Describe own;
        for (const Watched &w : std::as_const(watched()))
            if (w.screen == screen)
                own = w.describe;
        watch(screen, [loss]() -> std::optional<Loss> { return loss; });
        Entries::tell();
        const bool answered = co_await clear;
        if (!self)
            co_return false;
        watch(self, std::move(own));
        Entries::tell();
        if (!answered)
            co_return false;
    }
    co_return self &&nav::isOpen(self) && self->isVisible();
}

// ---- Edits ----

QString valueOf(const QWidget *input)
{
    QStringList parts;
    const auto read = [&parts](const QWidget *w) {
        if (const QVariant own = w->property("entryValue"); own.isValid())
            parts << own.toString();
        if (auto *line = qobject_cast<const QLineEdit *>(w))
            parts << line->text();
        else if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
            parts << plain->toPlainText();
        else if (auto *rich = qobject_cast<const QTextEdit *>(w))
            parts << rich->toPlainText();
        else if (auto *drop = qobject_cast<const QComboBox *>(w))
            parts << QString::number(drop->currentIndex()) + u':' + drop->currentText();
        else if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
            parts << spin->text();
        else if (auto *button = qobject_cast<const QAbstractButton *>(w);
                 button && button->isCheckable())
            parts << QString::number(int(button->isChecked()));
    };
    read(input);
    for (const QWidget *child : input->findChildren<QWidget *>())
        read(child);
    return parts.join(QChar(0x1f));
}

Edits::Edits(QObject *parent) : QObject(parent)
{
}

void Edits::watchTree(QWidget *widget, int index)
{
    widget->setProperty(kInputIndex, index);
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        child->setProperty(kInputIndex, index);
        child->installEventFilter(this);
    }
}

void Edits::add(QWidget *input, const QString &label)
{
    if (!input)
        return;
    for (const Input &i : std::as_const(m_inputs))
        if (i.widget == input)
            return;
    m_inputs.append(Input{input, label, std::nullopt, {}});
    watchTree(input, int(m_inputs.size() - 1));
}

void Edits::add(const QString &label, std::function<bool()> changed)
{
    m_inputs.append(Input{nullptr, label, std::nullopt, std::move(changed)});
}

void Edits::settle()
{
    // As if untouched: what the screen fills in after the save (the server's own record) is how
    // the form stands, until the user touches an input again.
    for (Input &i : m_inputs)
        i.before.reset();
    Entries::tell();
}

QStringList Edits::changed() const
{
    QStringList out;
    for (const Input &i : m_inputs) {
        if (i.custom) {
            if (i.custom())
                out << i.label;
        } else if (i.widget && i.before && *i.before != valueOf(i.widget)) {
            out << i.label;
        }
    }
    return out;
}

QString Edits::lostText(const QStringList &labels)
{
    if (labels.isEmpty())
        return {};
    // A few by name; a long list would hide the question.
    constexpr int named = 3;
    QStringList shown = labels;
    if (labels.size() > named + 1) {
        shown = labels.mid(0, named);
        shown << QStringLiteral("%1 more fields").arg(labels.size() - named);
    }
    return QStringLiteral("What you entered in %1 will be lost.").arg(common::andList(shown));
}

bool Edits::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Wheel: {
        // The first touch of the user: what the input holds now is how it opened.
        bool ok = false;
        const int index = watched->property(kInputIndex).toInt(&ok);
        if (ok && index >= 0 && index < m_inputs.size()) {
            Input &input = m_inputs[index];
            if (!input.before && input.widget)
                input.before = valueOf(input.widget);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace leave
