#pragma once
// Private to the counter (PosScreen): the "Customer" heading with "Pick", and the customer's
// mobile, name, address, state and GSTIN. Empty for a walk-in customer.

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class Drop;
class Field;
class Form;
class QGridLayout;
class QLabel;
class QPushButton;
namespace sales {
class Bill;
}

namespace pos {

class Customer : public QWidget {
    Q_OBJECT
public:
    Customer(sales::Bill &bill, Form *form, QWidget *parent = nullptr);

    // Opens the customers list to pick one (or add one); the chosen record fills the inputs.
    QCoro::Task<void> pick();
    // Two rows across a wide bill, or one field under another.
    void setWide(bool wide);
    QList<QWidget *> tabOrder() const;

private:
    sales::Bill &m_bill;
    QPushButton *m_pick = nullptr;
    Field *m_mobile = nullptr;
    Field *m_name = nullptr;
    Field *m_address = nullptr;
    Drop *m_state = nullptr;
    Field *m_gstin = nullptr;
    QLabel *m_note = nullptr;
    QGridLayout *m_grid = nullptr;
    bool m_wide = false;
};

} // namespace pos
