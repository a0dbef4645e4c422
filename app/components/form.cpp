/*
 * Ties a screen's inputs to the keys the server uses. Each Place pairs keys with a show callback
 * and an optional input. A refused save comes back from the runner through place(): each message
 * goes to a place found by placeFor, and the keyboard moves to the first refused input. The
 * runner's clearing callback, setErrors and setError all clear the places and show them again.
 * Busy state passes from the runner through busyChanged to bars, buttons and callbacks. Inputs and
 * entries are also registered with leave::Edits, which both answers the question before leaving
 * and is settled after a save.
 */
#include "components/form.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/save_bar.h"

#include "ui/keyboard.h"
#include "ui/leave.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>

Form::Form(QWidget *screen)
    : QObject(screen), m_screen(screen), m_runner(new save::Runner(screen)),
      m_edits(new leave::Edits(this))
{
    // The watcher keeps a guarded pointer, so a call after the Edits object is gone finds no
    // changes instead of touching a deleted object.
    QPointer<leave::Edits> edits = m_edits;
    leave::watch(screen, [edits]() -> std::optional<leave::Loss> {
        const QStringList changed = edits ? edits->changed() : QStringList();
        if (changed.isEmpty())
            return std::nullopt;
        return leave::Loss{QStringLiteral("this form"), leave::Edits::lostText(changed)};
    });
    // Saved: what the inputs hold is how the form stands now.
    connect(m_runner, &save::Runner::saved, m_edits, [edits] {
        if (edits)
            edits->settle();
    });
    // The first callback places a refusal and hands back the messages that found no input; the
    // second clears every place.
    m_runner->setErrorPlaces(
        [this](const save::Errors &errors) {
            QStringList unplaced = place(errors);
            // The refusal is answered where it is mended: the keyboard goes to its field.
            focusFirstRefused(m_shown);
            return unplaced;
        },
        [this] { clearErrors(); });
    connect(m_runner, &save::Runner::busyChanged, this, &Form::busyChanged);
}

Field *Form::field(const QString &key, const QString &label, int maxLines)
{
    auto *f = new Field(label, maxLines);
    f->setObjectName(key);
    return add(key, f);
}

DecimalField *Form::decimal(const QString &key, const QString &label)
{
    auto *f = new DecimalField(label);
    f->setObjectName(key);
    return add(key, f);
}

void Form::addPlace(const QStringList &keys, Show show, QWidget *input)
{
    m_places.append(Place{keys, std::move(show), input});
    // Only a place with an input counts toward what leaving would lose.
    if (input)
        m_edits->add(input, labelOf(input, keys));
}

void Form::addInput(QWidget *input, const QString &label)
{
    m_edits->add(input, label);
}

void Form::addEntry(const QString &label, std::function<bool()> changed)
{
    m_edits->add(label, std::move(changed));
}

QString Form::labelOf(const QWidget *input, const QStringList &keys)
{
    QString label;
    if (auto *field = qobject_cast<const Field *>(input))
        label = field->labelText();
    else if (auto *drop = qobject_cast<const Drop *>(input))
        label = drop->labelText();
    // A trailing required mark is dropped: "Customer name *" becomes "Customer name".
    label = label.trimmed();
    if (label.endsWith(u'*'))
        label = label.chopped(1).trimmed();
    if (!label.isEmpty() || keys.isEmpty())
        return label;
    // Unlabelled: the key says what it is ("opening_balance", "items.0.rate").
    return common::humanize(keys.front().section(u'.', -1));
}

void Form::addLabel(const QStringList &keys, QLabel *label)
{
    // A label that has been deleted is skipped, and an empty message hides the label.
    addPlace(keys, [label = QPointer<QLabel>(label)](const QString &message) {
        if (!label)
            return;
        label->setText(message);
        label->setVisible(!message.isEmpty());
    });
}

void Form::removePlaces(const QString &prefix)
{
    // Drops each place where any of its keys starts with the prefix. Decimal fields are pruned
    // only when their widget has already been deleted.
    m_places.removeIf([&](const Place &p) {
        for (const QString &key : p.keys)
            if (key.startsWith(prefix))
                return true;
        return false;
    });
    m_decimals.removeIf([](const QPointer<DecimalField> &d) { return d.isNull(); });
}

void Form::setSaveBar(SaveBar *bar)
{
    QPointer<SaveBar> b = bar;
    m_bars << b;
    onBusy([b](bool busy) {
        if (b)
            b->setBusy(busy);
    });
}

void Form::setButton(QAbstractButton *button)
{
    QPointer<QAbstractButton> b = button;
    onBusy([b](bool busy) {
        if (b)
            b->setEnabled(!busy);
    });
}

std::function<void(qint64, qint64)> Form::uploadProgress()
{
    QPointer<Form> self = this;
    // The callback may outlive the form, so it checks the form first and then passes the progress
    // to each save bar still alive.
    return [self](qint64 sent, qint64 total) {
        if (!self)
            return;
        for (const QPointer<SaveBar> &bar : std::as_const(self->m_bars))
            if (bar)
                bar->setProgress(sent, total);
    };
}

void Form::onBusy(std::function<void(bool)> callback)
{
    // The form is the connection's context, so each callback stops with the form.
    connect(this, &Form::busyChanged, this, std::move(callback));
}

// Places are searched in the order they were added, and the first match wins. For
// "items.0.discount" the lookup tries that key, then "items.0", then "items". Only after that does
// it look below: "payments.0" finds "payments.0.amount", and the added dot keeps "payments.01"
// from matching. It returns -1 when nothing matches.
int Form::placeFor(const QString &key) const
{
    auto exact = [this](const QString &k) {
        for (int i = 0; i < m_places.size(); ++i)
            if (m_places.at(i).keys.contains(k))
                return i;
        return -1;
    };
    for (QString k = key;;) {
        if (const int i = exact(k); i >= 0)
            return i;
        const qsizetype dot = k.lastIndexOf(u'.');
        if (dot < 0)
            break;
        k.truncate(dot);
    }
    const QString below = key + u'.';
    for (int i = 0; i < m_places.size(); ++i)
        for (const QString &k : m_places.at(i).keys)
            if (k.startsWith(below))
                return i;
    return -1;
}

QStringList Form::place(const save::Errors &errors)
{
    // Several keys may share one place (a discount in rupees or in percent): their messages
    // stand together.
    QMap<int, QStringList> shown;
    QStringList unplaced;
    // Messages are grouped by place index, so two keys sharing one place are joined with a line
    // break. The map's order follows the place order.
    for (auto it = errors.cbegin(); it != errors.cend(); ++it) {
        const int i = placeFor(it.key());
        if (i < 0)
            unplaced << it.value();
        else
            shown[i] << it.value();
    }
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        m_places.at(it.key()).show(it.value().join(u'\n'));
    // Places that get no message are not cleared here; setErrors clears them first. The emitted
    // errors include the messages that found no place.
    m_shown = shown.keys();
    m_errors = errors;
    Q_EMIT errorsChanged(m_errors);
    return unplaced;
}

void Form::focusFirstRefused(const QList<int> &shown)
{
    QList<QWidget *> inputs;
    for (int i : shown) {
        QWidget *input = m_places.value(i).input;
        if (input && input->isVisible() && input->isEnabled())
            inputs << input;
    }
    if (inputs.isEmpty() || !m_screen)
        return;
    // The first in Tab order, which is the order on screen.
    QWidget *first = nullptr;
    // Walks the focus chain from the screen until it comes back round to the screen or runs out.
    // The first widget that is a refused input, or lies inside one, and is enabled, visible and
    // reachable with Tab is chosen.
    for (QWidget *w = m_screen->nextInFocusChain(); w && w != m_screen && !first;
         w = w->nextInFocusChain()) {
        for (QWidget *input : std::as_const(inputs))
            if ((w == input || input->isAncestorOf(w)) && w->isEnabled() && w->isVisible() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                first = w;
                break;
            }
    }
    // If nothing in the chain qualifies, the entry of the first refused input, in place order, is
    // used.
    if (!first)
        first = keyboard::entryOf(inputs.front());
    if (!first)
        return;
    first->setFocus(Qt::OtherFocusReason);
    // Only the nearest scroll area around the input is asked to bring it into view.
    for (QWidget *p = first->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(first);
            break;
        }
}

void Form::setErrors(const save::Errors &errors)
{
    // A copy first: the messages given may be the form's own, which clearing empties.
    const save::Errors shown = errors;
    clearErrors();
    place(shown);
}

void Form::setError(const QString &key, const QString &message)
{
    // Works on a copy of the current messages. An empty message removes the key; any other message
    // adds or replaces it. Every message is then placed again.
    save::Errors errors = m_errors;
    if (message.isEmpty())
        errors.remove(key);
    else
        errors.insert(key, message);
    setErrors(errors);
}

void Form::clearErrors()
{
    // Every place is cleared, not only those that showed something.
    for (const Place &p : std::as_const(m_places))
        p.show(QString());
    m_errors.clear();
    Q_EMIT errorsChanged(m_errors);
}

bool Form::check()
{
    QWidget *first = nullptr;
    // Every field is checked, even after one fails, so each shows its own message. The focus goes
    // to the first failed field in the order the fields were added.
    for (const QPointer<DecimalField> &d : std::as_const(m_decimals)) {
        if (d && !d->check() && !first)
            first = d;
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    return !first;
}

// These pass straight to the runner, which keeps the busy state and the placing of errors.
QCoro::Task<std::optional<json::value>> Form::run(save::Action action)
{
    return m_runner->run(std::move(action));
}

QCoro::Task<std::optional<json::value>> Form::post(const QString &path, const json::object &body)
{
    return m_runner->post(path, body);
}

QCoro::Task<std::optional<json::value>> Form::put(const QString &path, const json::object &body)
{
    return m_runner->put(path, body);
}

QCoro::Task<std::optional<json::value>> Form::patch(const QString &path, const json::object &body)
{
    return m_runner->patch(path, body);
}

QCoro::Task<std::optional<json::value>> Form::del(const QString &path)
{
    return m_runner->del(path);
}
