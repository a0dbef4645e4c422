/*
 * Checks a GSTIN field as it is typed and before a save, and keeps a state drop-down in step with
 * it. The check is parented on the field, so of() finds it as a direct child and it is destroyed
 * together with the field. While the user edits, typed judges only a full-length GSTIN, clears
 * only the message it put there itself, and calls followState when there is no problem. At save
 * time, problems builds keyed messages, and passes puts them on the form, focuses and scrolls to
 * the first bad input, and shows a notice.
 */
#include "kit/gstin_check.h"

#include "base/format.h"
#include "base/gstin.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "session/meta.h"
#include "ui/notices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>

GstinCheck::GstinCheck(Field *gstin, Drop *state, std::function<void(const QString &)> onState)
    : QObject(gstin), m_gstin(gstin), m_state(state), m_onState(std::move(onState))
{
    gstin->setRule(inputs::Rule::Gstin);
    gstin->setMaxLength(gstin::length);
    // The user's own edits only: a stored GSTIN is shown as it is, with the state it came with.
    if (QLineEdit *line = gstin->lineEdit())
        connect(line, &QLineEdit::textEdited, this, &GstinCheck::typed);
}

GstinCheck *GstinCheck::of(const Field *gstin)
{
    return gstin ? gstin->findChild<GstinCheck *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString GstinCheck::gstin() const
{
    return m_gstin ? m_gstin->text().trimmed() : QString();
}

void GstinCheck::typed(const QString &text)
{
    if (!m_gstin)
        return;
    // Judged once it is whole: a GSTIN half typed is no mistake yet.
    const QString g = text.trimmed();
    // Text shorter than gstin::length gives an empty message, so deleting a character clears an
    // earlier complaint.
    const QString said = g.size() >= gstin::length ? gstin::problem(g) : QString();
    if (!said.isEmpty())
        m_gstin->setError(said);
    else if (!m_shown.isEmpty() && m_gstin->errorText() == m_shown)
        m_gstin->setError({});
    m_shown = said;
    if (said.isEmpty())
        followState();
}

void GstinCheck::followState()
{
    const QString code = gstin::stateOf(gstin());
    // Stops when there is no drop-down, the GSTIN names no state, or that state is already chosen,
    // so onState fires only on a real change.
    if (!m_state || code.isEmpty() || common::str(m_state->value()) == code)
        return;
    // A code the drop-down does not list leaves the state as it is and calls nothing.
    for (const DropItem &item : m_state->items()) {
        if (common::str(item.value) == code) {
            m_state->setValue(item.value);
            if (m_onState)
                m_onState(code);
            return;
        }
    }
}

save::Errors GstinCheck::problems(const QString &gstinKey, const QString &stateKey) const
{
    save::Errors out;
    const QString g = gstin();
    // An empty GSTIN has nothing to check and yields no messages.
    if (g.isEmpty())
        return out;
    if (const QString wrong = gstin::problem(g); !wrong.isEmpty()) {
        out.insert(gstinKey, wrong);
        // A malformed GSTIN reports only its own error; the state is not compared.
        return out;
    }
    const QString chosen = m_state ? common::str(m_state->value()) : QString();
    const QString named = gstin::stateOf(g);
    // stateProblem gets the chosen code and the name Meta gives the GSTIN's own code.
    if (const QString wrong = gstin::stateProblem(g, chosen, Meta::stateName(json::js(named)));
        !wrong.isEmpty())
        out.insert(stateKey, wrong);
    return out;
}

bool GstinCheck::passes(Form *form, const QString &gstinKey, const QString &stateKey) const
{
    const save::Errors wrong = problems(gstinKey, stateKey);
    // Also true when the field is already gone.
    if (wrong.isEmpty() || !m_gstin)
        return true;
    form->setErrors(wrong);
    // Focus goes to the GSTIN editor when it has an error or there is no drop-down; otherwise to
    // the state's combo box.
    QWidget *input = wrong.contains(gstinKey) || !m_state ? m_gstin->editor() : m_state->combo();
    input->setFocus(Qt::OtherFocusReason);
    // Only the nearest enclosing scroll area is scrolled.
    for (QWidget *p = input->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(input);
            break;
        }
    // The notice repeats the first message in the errors' own order.
    common::toast(m_gstin, wrong.first());
    return false;
}
