#pragma once
// One sale in any list of sales: a bill card on narrow windows, a desktop table row on wide
// ones. A tap opens the invoice detail and, once it closes, tells the list (onChanged).

#include "base/json.h"
#include "components/desk_col.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

namespace sales {
// The customer name shown for a sale: the customer map's name (even when empty), else
// customer_name when not empty, else "Walk-in".
QString customerOf(const json::object &sale);
// The bill number shown for a sale: invoice_no, else number, else "#" and the id.
QString billNoOf(const json::object &sale);
} // namespace sales

class SaleTile : public QWidget {
    Q_OBJECT
public:
    SaleTile(json::object sale, std::function<void()> onChanged = {}, bool flat = false,
             bool wide = false, QWidget *parent = nullptr);

    // The desktop table's columns, shared by its header and its rows.
    static const DeskCols &columns();

    const json::object &sale() const { return m_sale; }
    QCoro::Task<void> _open();

private:
    QWidget *build();

    json::object m_sale;
    std::function<void()> m_onChanged;
    bool m_flat;
    bool m_wide;
};
