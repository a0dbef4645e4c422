#pragma once
// Adds a staff member or edits one: name, the mobile number the member signs in with, job
// title, monthly salary, joining date and whether the member may sign in at all. The server
// checks the inputs and answers 422 under their fields; the form itself only refuses a salary
// that is no number ("12,000" answers "Enter a number" rather than going out as 0). Closes with
// true after a save.

#include "base/json.h"
#include "screens/staff/data/staff_record.h"

#include <QDate>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class DecimalField;
class Field;
class Form;
class Toggle;

class StaffFormScreen final : public QWidget {
    Q_OBJECT
public:
    // member: the record to edit, or none for a new member.
    explicit StaffFormScreen(std::optional<json::object> member, QWidget *parent = nullptr);

    bool editing() const { return m_member.has_value(); }
    std::optional<QDate> joined() const { return m_joined; }
    // A picked joining date, as the date picker sets it.
    void setJoined(QDate date);
    bool busy() const;
    // What the inputs hold now, and the body they make.
    staff::Draft draft() const;
    json::object requestBody() const;

    Form *form() const { return m_form; }
    Toggle *loginSwitch() const { return m_canLogin; }

    QCoro::Task<void> _save();
    QCoro::Task<void> _pickDate();

private:
    void build();

    std::optional<json::object> m_member;
    std::optional<QDate> m_joined;

    Form *m_form = nullptr;
    Field *m_name = nullptr;
    Field *m_mobile = nullptr;
    Field *m_designation = nullptr;
    DecimalField *m_salary = nullptr;
    Field *m_joinedField = nullptr;
    Toggle *m_canLogin = nullptr;
};
