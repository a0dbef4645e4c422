#pragma once
// Swapping one sold phone for another phone from stock: the old phone goes back as defective or
// into stock, the replacement is chosen among the phones the server offers, and a price
// difference is entered (positive when the customer pays more). Closes with true once saved.

#include "base/json.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class Form;
class Loader;
class QPushButton;

class ReplaceScreen : public QWidget {
    Q_OBJECT
public:
    ReplaceScreen(json::value saleId, json::object item, QWidget *parent = nullptr);

    // The options of a GET replacement-options answer: a bare list, else its data, else its
    // options; anything else gives none.
    static json::array optionsOf(const json::value &reply);
    // An option's value: imei_id, else id.
    static json::value optionValue(const json::object &option);

    const json::value &chosen() const { return m_chosen; }
    void choose(const json::value &value);
    QString oldStatus() const { return m_oldStatus; }
    void setOldStatus(const QString &status);
    // The POST .../replace body from the current state.
    json::object requestBody() const;
    bool isBusy() const;
    Loader *loader() const { return m_loader; }

    QCoro::Task<void> _save();

private:
    QWidget *_form(const json::value &data);
    void refresh();
    QString itemPath() const;

    json::value m_saleId;
    json::object m_item;
    json::value m_chosen;
    QString m_oldStatus = QStringLiteral("defective");
    QString m_reason;
    QString m_priceDifference = QStringLiteral("0");

    Form *m_form = nullptr;
    Loader *m_loader = nullptr;
    QPointer<QPushButton> m_replace;
};
