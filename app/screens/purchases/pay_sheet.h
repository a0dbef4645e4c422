#pragma once
// The sheet for a payment to the supplier (on the desktop a dialog over the bill, at phone width
// a modal panel at the bottom of the window; the window dimmed behind it) with the balance due,
// the amount paid now (with 25 %, 50 % and full-due chips), what was paid earlier and the total
// paid after this. "Save payment" works only for an amount of at least one paisa and closes the
// sheet with that amount; any other way of closing it gives nothing.

#include "base/async.h"

#include <QDialog>
#include <optional>

class DecimalField;
class KV;
class QLabel;
class QPushButton;

// (No Q_OBJECT: it has no signals of its own, and the awaitable in its interface is beyond moc.)
class PaySheet : public QDialog {
public:
    // `note` (optional) stands above the figures, for figures that changed since last shown;
    // `amount` is the starting text of the field (empty: the due in whole rupees when above 0);
    // `refused` (optional) stands under the field: why the server refused that amount.
    PaySheet(double due, double paidEarlier, const QString &note = {}, const QString &amount = {},
             const QString &refused = {}, QWidget *parent = nullptr);

    DecimalField *amountField() const { return m_amount; }
    QPushButton *saveButton() const { return m_save; }
    // The field read as a number; 0 when it does not read as one.
    double payingNow() const;

    // What the sheet closed with: the amount, and the field's text as typed (the sheet comes
    // back with it when the payment could not go out).
    struct Payment {
        double amount = 0;
        QString typed;
    };

    // Opens the sheet over the window of `context`; completes with the payment, or nothing.
    static async::Completion<std::optional<Payment>>
    ask(QWidget *context, double due, double paidEarlier, const QString &note = {},
        const QString &amount = {}, const QString &refused = {});

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void refresh();

    double m_due;
    double m_paidEarlier;
    DecimalField *m_amount;
    KV *m_now;
    KV *m_after;
    QPushButton *m_save;
};
