#pragma once
// The invoice detail's bottom bar: "Return" (owner only) and the main button, "Collect " with
// the balance or "New Bill". It reads the screen's current bill whenever it is rebuilt, and its
// buttons read it again at the moment of the tap.

#include "base/json.h"

#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

class InvoiceBar : public QWidget {
    Q_OBJECT
public:
    using Current = std::function<std::optional<json::object>()>;

    InvoiceBar(std::function<void()> onReturn, std::function<void()> onMain, Current current,
               QWidget *parent = nullptr);

    // Redraws the buttons from the current bill.
    void rebuild();
    QPushButton *returnButton() const { return m_return; }
    QPushButton *mainButton() const { return m_main; }

    // The balance of a bill as the bar reads it: due, else balance_due; 0 without a bill.
    static double dueOf(const std::optional<json::object> &sale);

private:
    std::function<void()> m_onReturn;
    std::function<void()> m_onMain;
    Current m_current;
    QPushButton *m_return;
    QPushButton *m_main;
};
