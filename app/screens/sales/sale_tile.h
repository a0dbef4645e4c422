#pragma once
// One sale in a list of sales on narrow windows: a bill card. A tap opens the invoice detail
// and, once it closes, tells the list (onChanged). Wide windows show sales as rows of a table
// (sales::listColumns) whose opened rows go through SaleTile::open as well.

#include "base/json.h"
#include "screens/sales/data/sale_columns.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class SaleTile : public QWidget {
    Q_OBJECT
public:
    SaleTile(json::object sale, std::function<void()> onChanged = {}, bool flat = false,
             QWidget *parent = nullptr);

    const json::object &sale() const { return m_sale; }
    QCoro::Task<void> _open();

    // Opens the invoice detail of a sale over the screen of `from`; when it closes, whatever
    // its result, calls onChanged unless that screen has closed meanwhile.
    static QCoro::Task<void> open(QWidget *from, json::object sale,
                                  std::function<void()> onChanged);

private:
    QWidget *build();

    json::object m_sale;
    std::function<void()> m_onChanged;
    bool m_flat;
};
