#pragma once
// A GSTIN input and the state it goes with, on every form that takes one (the counter's
// customer, a party, the shop's settings, a new shop): the field keeps upper-case letters and
// digits; a full GSTIN that cannot exist is said under it as soon as it is typed; typing or
// picking one sets the state to the one it names; and before a save, what is wrong with the
// GSTIN, or a state that is not the GSTIN's, stands under its input and nothing is sent. A stored
// GSTIN is shown as it is and judged only when saved.

#include "ui/save_runner.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Drop;
class Field;
class Form;

class GstinCheck : public QObject {
    Q_OBJECT
public:
    // `onState` is told the state code the GSTIN set, as a choice of the drop-down would be.
    GstinCheck(Field *gstin, Drop *state, std::function<void(const QString &)> onState);

    // The check of a GSTIN field, when it has one.
    static GstinCheck *of(const Field *gstin);

    // The GSTIN as it is sent: trimmed.
    QString gstin() const;
    // Sets the state to the one the GSTIN names, when the drop-down lists it (a GSTIN picked
    // with a party, or typed).
    void followState();
    // The messages of the save's check, under the keys of the GSTIN and of the state: what is
    // wrong with a GSTIN given, and a state that disagrees with it. None when both are right
    // or no GSTIN is given.
    save::Errors problems(const QString &gstinKey, const QString &stateKey) const;
    // Before a save: the problems stand under their inputs (through the form, by the keys), the
    // keyboard goes to the first and a notice says it; true when the save may go on.
    bool passes(Form *form, const QString &gstinKey, const QString &stateKey) const;

private:
    void typed(const QString &text);

    QPointer<Field> m_gstin;
    QPointer<Drop> m_state;
    std::function<void(const QString &)> m_onState;
    QString m_shown; // the message this check put under the field as it was typed
};
