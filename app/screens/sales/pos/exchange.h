#pragma once
// Private to the counter (PosScreen): "Exchange old phone" with its switch, and while it is on
// the old phone's brand, model, IMEI (typed or scanned), value and whether it goes to stock.

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class Drop;
class Field;
class Form;
class QCheckBox;
class QGridLayout;
class QPushButton;
class Toggle;
namespace sales {
class Bill;
}

namespace pos {

class Exchange : public QWidget {
    Q_OBJECT
public:
    Exchange(sales::Bill &bill, Form *form, QWidget *parent = nullptr);

    // One row across a wide bill, or one field under another.
    void setWide(bool wide);
    QList<QWidget *> tabOrder() const;

Q_SIGNALS:
    // A figure of the bill changed.
    void changed();
    // The panel opened or closed: the keyboard chain changed.
    void toggled();

private:
    QCoro::Task<void> scanImei();

    sales::Bill &m_bill;
    Toggle *m_switch = nullptr;
    QWidget *m_panel = nullptr;
    Drop *m_brand = nullptr;
    Field *m_model = nullptr;
    Field *m_imei = nullptr;
    QPushButton *m_scan = nullptr;
    Field *m_value = nullptr;
    QCheckBox *m_toStock = nullptr;
    QGridLayout *m_grid = nullptr;
};

} // namespace pos
