#pragma once
// Readers of the sale formats the server sends: a sale bill, its lines, its payments and the
// old phones taken in exchange. Where the server has used several keys for one field they are
// tried in a fixed order, and the first key that is present and not null wins, even when its
// value is 0 or empty text. The readers are views: the record must outlive them.

#include "base/json.h"

#include <QString>
#include <optional>
#include <vector>

class SaleItem {
public:
    explicit SaleItem(const json::object &rec) : m_rec(&rec) {}
    const json::object &record() const { return *m_rec; }

    const json::value *id() const;
    // The product map, or nullptr.
    const json::object *product() const;
    // The line's own title: product_name, then name, then description.
    QString title() const;
    // Whether the line is a phone (type, then product_type, is "mobile").
    bool isMobile() const;
    // imei as a map, or nullptr.
    const json::object *imeiMap() const;
    // imei1 of the imei map when there is one, else the line's imei1.
    QString imei1() const;
    // imei2 of the imei map when there is one, else the line's imei2.
    QString imei2() const;
    const json::value *imeiId() const;
    double qty() const;         // missing or null counts as 1
    double returnedQty() const; // missing or null counts as 0
    double rate() const;
    double discount() const;
    double total() const; // total, then amount
    // gst_percent alone, or gst_percent then gst_rate; nullptr when neither is present.
    const json::value *gstPercent(bool orRate = false) const;
    double cgst() const;
    double sgst() const;
    double igst() const;
    double tax() const;
    // taxable, then taxable_amount; when neither: (total, then amount) minus tax.
    double taxable() const;
    // hsn, else the product's hsn.
    QString hsn() const;

private:
    const json::object *m_rec;
};

class PaymentEntry {
public:
    explicit PaymentEntry(const json::object &rec) : m_rec(&rec) {}
    const json::object &record() const { return *m_rec; }
    const json::value *mode() const; // nullptr when absent
    QString modeKey() const;
    double amount() const;
    QString reference() const;
    QString date() const; // date, then paid_at, then created_at

private:
    const json::object *m_rec;
};

class ExchangeEntry {
public:
    explicit ExchangeEntry(const json::object &rec) : m_rec(&rec) {}
    const json::object &record() const { return *m_rec; }
    const json::value *brandId() const;
    QString model() const;
    QString imei1() const;
    double value() const;
    bool addToStock() const;

private:
    const json::object *m_rec;
};

class SaleRecord {
public:
    explicit SaleRecord(const json::object &rec) : m_rec(&rec) {}
    const json::object &record() const { return *m_rec; }

    const json::value *id() const;
    QString invoiceNo() const; // invoice_no alone
    // invoice_no, then number, then "#" and the id.
    QString number() const;
    QString invoiceDate() const; // invoice_date alone
    QString date() const;        // invoice_date, then date
    QString status() const;
    // The customer map, or nullptr for a walk-in sale.
    const json::object *customer() const;
    const json::value *customerId() const;
    QString customerName() const;
    QString customerMobile() const;

    std::vector<SaleItem> items() const;
    std::vector<PaymentEntry> payments() const;
    // exchanges when present; else the one exchange map.
    std::vector<ExchangeEntry> exchanges() const;

    double total() const;   // total, then grand_total
    double paid() const;    // paid, then paid_amount
    double due() const;     // due, then balance_due
    double taxable() const; // taxable, then taxable_amount, then subtotal
    double cgst() const;
    double sgst() const;
    double igst() const;
    double discount() const;     // discount alone
    double billDiscount() const; // bill_discount, then discount
    double roundOff() const;
    QString billedBy() const; // the name of a billed_by map, else billed_by as text
    QString reference() const;

    // The first of items, exchanges and payments that is present but is not a list (a bill
    // that documents refuse to print), or nullopt.
    std::optional<QString> malformedList() const;

private:
    const json::object *m_rec;
};
