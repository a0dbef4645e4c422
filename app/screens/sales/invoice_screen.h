#pragma once
// The invoice of one sale: its number and total, loaded from the server. Opened after a bill is
// saved (justCreated) and from lists of sales.

#include "json.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

class InvoiceScreen : public QWidget {
    Q_OBJECT
public:
    InvoiceScreen(json::value id, bool justCreated, QWidget *parent = nullptr);

    const json::value &id() const { return m_id; }
    bool justCreated() const { return m_justCreated; }
    const json::object &sale() const { return m_sale; }

protected:
    void showEvent(QShowEvent *) override;

private:
    QCoro::Task<void> _load();
    void render();

    json::value m_id;
    bool m_justCreated = false;
    json::object m_sale;
    bool m_loading = false;
    QString m_error;
    bool m_started = false;

    QLabel *m_banner = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_customer = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_retry = nullptr;
};
