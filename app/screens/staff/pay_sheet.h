#pragma once
// Records one salary payment (POST /salary) for one staff member and one month: its type
// (salary, advance or whatever the server's types list holds), the amount, how it was paid and
// the day. On the desktop a dialog over the screen that opened it, at phone width a modal panel
// anchored to the bottom of the window, the window dimmed behind it. It closes itself after the
// server has the payment; a failure leaves it open with the input. While the payment is on its
// way a second press and Esc are ignored, and a payment without an answer says that it may have
// been recorded.

#include "base/json.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class DecimalField;
class Drop;
class Field;
class Form;
class QLabel;
class QPushButton;

class SalaryPaySheet final : public QDialog {
    Q_OBJECT
public:
    // member: the staff member's map (its id, name, and balance or monthly_salary for the
    // starting amount); month: "yyyy-MM".
    SalaryPaySheet(json::object member, QString month, QWidget *parent = nullptr);

    QString type() const { return m_type; }
    QString mode() const { return m_mode; }
    QDate paidOn() const { return m_paidOn; }
    void setType(const QString &type);
    void setPaidOn(QDate date);
    bool busy() const;
    // The body the inputs make now.
    json::object requestBody() const;

    DecimalField *amountField() const { return m_amount; }
    Drop *modeDrop() const { return m_modeDrop; }
    Field *dateField() const { return m_dateField; }
    QPushButton *saveButton() const { return m_save; }
    QList<QPushButton *> typeChips() const { return m_chips; }

    QCoro::Task<void> _save();
    QCoro::Task<void> _pickDate();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void refresh();

    json::object m_member;
    QString m_month;
    QString m_type = QStringLiteral("salary");
    QString m_mode = QStringLiteral("cash");
    QDate m_paidOn;

    Form *m_form = nullptr;
    QList<QPushButton *> m_chips;
    DecimalField *m_amount = nullptr;
    Drop *m_modeDrop = nullptr;
    Field *m_dateField = nullptr;
    QPushButton *m_save = nullptr;
};

namespace staff {

// Opens the pay sheet over the window of `context`; true once the payment was saved, false when
// the user closed the sheet.
QCoro::Task<bool> showPaySheet(QWidget *context, json::object member, QString month);

} // namespace staff
