#pragma once
// One purchase bill in a list on narrow windows: a bill card with the bill number, the
// supplier, the date, the amount and "Paid" or what is still due. A tap opens the bill and,
// when it closes with true (a payment was recorded or the bill deleted), tells the list
// (onChanged). Wide windows show bills as rows of a table (purchases::listColumns) whose opened
// rows go through PurchaseTile::open as well.

#include "base/json.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class PurchaseTile : public QWidget {
    Q_OBJECT
public:
    PurchaseTile(json::object purchase, std::function<void()> onChanged = {}, bool flat = false,
                 QWidget *parent = nullptr);

    const json::object &purchase() const { return m_purchase; }
    QCoro::Task<void> _open();

    // Opens the bill over the screen of `from`; calls onChanged when it closes with true,
    // unless that screen has closed meanwhile.
    static QCoro::Task<void> open(QWidget *from, json::object purchase,
                                  std::function<void()> onChanged);

private:
    json::object m_purchase;
    std::function<void()> m_onChanged;
};
