#pragma once
// Choosing the product of a new purchase line from the shop's whole catalogue (phones and
// accessories alike, as the server pages GET /products without a type). A tapped row closes
// the picker with that product's record; back closes it with nothing. "New product" opens the
// product form; the new product shows once the list is searched or refreshed.

#include "base/json.h"
#include "components/add_button.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class PagedList;

// One product of the picker: phone or headphones icon, title, stock and cost.
class ProductPickRow : public QAbstractButton {
    Q_OBJECT
public:
    ProductPickRow(const json::object &product, std::function<void()> onTap,
                   QWidget *parent = nullptr);
    // "Stock 3 · Cost ₹12,500.00".
    static QString subtitle(const json::object &product);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};

class ProductPickerScreen : public QWidget {
    Q_OBJECT
public:
    // The product form that "New product" opens; without one there is no "New product".
    using FormFactory = std::function<QWidget *()>;

    // "New product" opens the program's product form for a new phone when it has one.
    explicit ProductPickerScreen(QWidget *parent = nullptr);
    ProductPickerScreen(FormFactory productForm, QWidget *parent = nullptr);

    PagedList *list() const { return m_list; }
    AddButton *newButton() const { return m_new; }

    QCoro::Task<void> _newProduct();

private:
    FormFactory m_productForm;
    PagedList *m_list = nullptr;
    AddButton *m_new = nullptr;
};
