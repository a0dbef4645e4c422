#pragma once
// The stock adjustment of an accessory: a dialog with "Remove" or "Add", the quantity and a
// reason. Save posts the change while the dialog stays open (a second press is ignored while
// it runs, and the dialog is held with the product behind it: what it shows when the answer
// comes is what was sent); the dialog closes once the server has taken it, and stays with its
// input after a failure.

#include "base/json.h"

#include <QDialog>
#include <qcoro/qcorotask.h>

class Field;
class PillChoice;
class QPushButton;

namespace save {
class Runner;
}

namespace products {

// Shows the dialog; true when a change was saved, false when it was cancelled or dismissed.
QCoro::Task<bool> adjustStock(QWidget *context, json::value productId);

class AdjustDialog : public QDialog {
    Q_OBJECT
public:
    AdjustDialog(QWidget *context, json::value productId);

    bool isAdding() const;
    bool isSaving() const;
    QCoro::Task<void> _save();

    // Closing is refused while the change is on its way: its outcome is not known yet.
    void reject() override;

private:
    json::value m_id;
    save::Runner *m_runner;
    PillChoice *m_way;
    Field *m_qty;
    Field *m_reason;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

} // namespace products
