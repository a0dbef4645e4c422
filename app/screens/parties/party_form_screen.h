#pragma once
// Adds a customer or supplier, or edits one. Closes with the saved party's record, so that a
// list in pick mode can hand a party created here straight to its opener.

#include "base/json.h"

#include <QMap>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class Field;
class Drop;
class SaveBar;
class QVBoxLayout;
class ApiException;

class PartyFormScreen : public QWidget {
    Q_OBJECT
public:
    // kind: "customers" or "suppliers"; party: the record to edit, or none for a new party.
    PartyFormScreen(QString kind, std::optional<json::object> party, QWidget *parent = nullptr);

    bool sup() const { return m_kind == QLatin1String("suppliers"); }
    bool editing() const { return m_party.has_value(); }
    const QMap<QString, QString> &errors() const { return m_errors; }
    bool busy() const { return m_busy; }
    std::optional<QString> stateCode() const { return m_stateCode; }

    QCoro::Task<void> _save();

private:
    void build();
    void refresh();
    void setServerErrors(const ApiException &e);

    QString m_kind;
    std::optional<json::object> m_party;
    QMap<QString, QString> m_c; // field key -> text, in the six keys of the form
    std::optional<QString> m_stateCode;
    QMap<QString, QString> m_errors;
    bool m_busy = false;

    QMap<QString, Field *> m_fields;
    Drop *m_state = nullptr;
    SaveBar *m_saveBar = nullptr;
};
