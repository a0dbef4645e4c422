#pragma once
// Adds or edits one product, a mobile model or an accessory: name, brand, variant, colour,
// condition, category, prices with the margin they give, GST rate, HSN code, alert level and an
// accessory's barcode (typed, read by a USB reader, or scanned). Stock never comes in here:
// phones and quantities come in through purchase bills. Closes with true once saved.

#include "base/json.h"
#include "screens/products/data/product_draft.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class DecimalField;
class Drop;
class Field;
class Form;
class PillChoice;
class QLabel;
class QVBoxLayout;
class Surface;

class ProductFormScreen : public QWidget {
    Q_OBJECT
public:
    // type: "mobile" or "accessory" ("" is a mobile); product: the record to edit, or none.
    ProductFormScreen(QString type, std::optional<json::object> product, QWidget *parent = nullptr);

    // The draft with the inputs as they stand.
    const products::ProductDraft &draft();
    bool isBusy() const;
    Form *form() const { return m_form; }

    void _chooseType(const QString &type);
    void _chooseCategory(const json::value &key);
    QCoro::Task<void> _scanBarcode();
    QCoro::Task<void> _save();

private:
    void build();
    void syncTexts();
    void applyType();
    void refreshMargin();
    QWidget *pair(QWidget *left, QWidget *right);

    products::ProductDraft m_draft;
    Form *m_form = nullptr;
    QVBoxLayout *m_bannerHolder = nullptr;
    QWidget *m_banner = nullptr;
    PillChoice *m_type = nullptr;
    Drop *m_brand = nullptr;
    Drop *m_category = nullptr;
    Drop *m_condition = nullptr;
    Drop *m_gst = nullptr;
    Field *m_name = nullptr;
    Field *m_variant = nullptr;
    Field *m_color = nullptr;
    Field *m_hsn = nullptr;
    Field *m_barcode = nullptr;
    DecimalField *m_cost = nullptr;
    DecimalField *m_sale = nullptr;
    DecimalField *m_mrp = nullptr;
    DecimalField *m_alert = nullptr;
    Surface *m_marginRow = nullptr;
    QLabel *m_marginIcon = nullptr;
    QLabel *m_margin = nullptr;
    QLabel *m_imeiNote = nullptr;
};
