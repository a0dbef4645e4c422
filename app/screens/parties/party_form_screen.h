#pragma once
// Adds a customer or supplier, or edits one. Closes with the saved party's record, so that a
// list in pick mode can hand a party created here straight to its opener.

#include "base/json.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class DecimalField;
class Drop;
class Field;
class Form;

class PartyFormScreen : public QWidget {
    Q_OBJECT
public:
    // kind: "customers" or "suppliers"; party: the record to edit, or none for a new party.
    PartyFormScreen(QString kind, std::optional<json::object> party, QWidget *parent = nullptr);

    bool sup() const { return m_kind == QLatin1String("suppliers"); }
    bool editing() const { return m_party.has_value(); }
    bool busy() const;
    std::optional<QString> stateCode() const { return m_stateCode; }
    // The POST or PUT body from the inputs.
    json::object requestBody() const;

    QCoro::Task<void> _save();

private:
    void build();
    QString start(const char *key) const;

    QString m_kind;
    std::optional<json::object> m_party;
    std::optional<QString> m_stateCode;

    Form *m_form = nullptr;
    Field *m_name = nullptr;
    Field *m_mobile = nullptr;
    Field *m_email = nullptr;
    Field *m_address = nullptr;
    Field *m_gstin = nullptr;
    DecimalField *m_opening = nullptr;
};
