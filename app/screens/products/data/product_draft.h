#pragma once
// What the product form holds and sends, without widgets: its start from the record, the
// effect of each choice, the margin line and the request. The form screen keeps one draft and
// copies its inputs into it.

#include "base/json.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace products {

// The margin line under the prices.
struct MarginLine {
    bool shown = false; // both cost and sale price above 0
    bool loss = false;  // the sale price before GST is below cost
    double amount = 0;  // margin per unit (negative for a loss)
    QString text;
};

// The text inputs of the form, in the order the request sends them.
const QStringList &draftTextKeys();
// Of those, the ones sent as numbers.
bool isNumberKey(const QString &key);

struct ProductDraft {
    // The start of the form: the type ("mobile" when empty) and the record to edit, if any.
    static ProductDraft from(const QString &type, const std::optional<json::object> &product);

    QString type;
    json::value brandId; // a whole number, or null
    QString condition = QStringLiteral("new");
    std::optional<QString> category;
    double gstPercent = 18;
    QMap<QString, QString> texts; // by key, as typed
    QMap<QString, QString> start; // by key, as the form opened
    std::optional<json::object> product;

    bool editing() const { return product.has_value(); }
    bool isMobile() const { return type == QLatin1String("mobile"); }
    QString text(const QString &key) const { return texts.value(key); }

    // Choices. A switch to "mobile" fills an empty HSN with "8517".
    void setType(const QString &type);
    // The category's HSN and GST rate from the lookup list, when its entry carries them.
    void setCategory(const std::optional<QString> &key, const json::array &categories);
    void setCondition(const QString &key);   // "new" when empty
    void setGst(std::optional<double> rate); // 18 when none

    MarginLine margin() const;

    // The POST or PUT body: type, brand_id, condition, gst_percent, category (accessories),
    // then the text inputs in their order; empty inputs and numbers that do not read are left
    // out, except on an edit an input that held a value and was cleared, which goes out as
    // null so that the server clears it.
    json::object body() const;
    // "/products" for a new product (or a record without id), else "/products/<id>" for PUT.
    bool isUpdate() const;
    json::value productId() const;
};

// The stock adjustment: qty (positive to add, negative to remove) and the reason as notes.
// Nothing when the quantity typed is not a whole number above 0.
std::optional<json::object> adjustBody(bool add, const QString &quantity, const QString &reason);

} // namespace products
