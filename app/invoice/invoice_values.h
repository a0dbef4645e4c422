#pragma once
// What the A4 invoice layouts print, read once from the completed bill and shop settings, and
// the rules for item texts and amounts that both layouts share.

#include "base/json.h"
#include "doc/block.h"

#include <QImage>
#include <QString>
#include <vector>

class InvoiceValues {
public:
    // One row of the HSN summary.
    struct Bucket {
        QString hsn;
        double rate = 0;
        double taxable = 0;
        double cgst = 0;
        double sgst = 0;
        double igst = 0;
    };

    // Reads a completed bill and settings. Throws doc::DocumentError when items, exchanges or
    // payments are present but are not lists.
    static InvoiceValues read(const json::object &bill, const json::object &settings,
                              const QImage &logo, const std::optional<doc::Faces> &fonts);

    json::object bill;
    json::object settings;
    std::vector<json::object> items;
    json::object customer;
    double cgst = 0, sgst = 0, igst = 0;
    bool igstRule = false;
    double grandTotal = 0, taxable = 0, received = 0, due = 0, roundOff = 0;
    double billDiscount = 0; // bill_discount, else discount (the one-page layout)
    double discount = 0;     // discount alone (the flowing layout)
    double totalTax = 0;
    bool gstRegistered = false;
    std::vector<json::object> exchanges;
    std::vector<json::object> payments;
    std::vector<Bucket> buckets;
    QString shopName;
    QString shopAddress; // address, city, pincode
    QString shopState;   // "Maharashtra (Code 27)"
    QString paymentLabel;
    QString billedBy;
    QImage logo;
    bool fonts = false;
    doc::Faces faces;

    // Amounts: Indian grouping with two decimals ("12,34,567.00"), and with the rupee sign
    // ("₹1,180.00"; "Rs. 1,180.00" when the document has no font with the sign).
    static QString n2(double value);
    static QString n2(const json::value *value);
    QString rs(double value) const;
    static QString rs(double value, bool rupeeSign);

    // Item texts.
    static QString itemName(const json::object &item);
    static QString imeiOf(const json::object &item);
    static QString hsnOf(const json::object &item);
    // gst_percent, else gst_rate, as a percentage ("18%", "12.5%").
    static QString gstPct(const json::object &item);
    // A rate as the item table writes it: whole numbers without decimals, else the shortest
    // decimal form.
    static QString rateText(double rate);
    // The line's quantity: null counts as 1, text that is no number as 0, fraction dropped.
    static QString qtyText(const json::object &item);
    // A number of the item parsed from its text; null and unparsable text give 0.
    static double parsed(const json::object &item, std::string_view key);

    // The UPI payment link for the balance due (with the invoice number as note when asked).
    QString upiLink(bool withNote) const;
    bool showQr() const;
    // Place of supply: the customer's state when it has one, else the shop's.
    QString placeOfSupply() const;
};
