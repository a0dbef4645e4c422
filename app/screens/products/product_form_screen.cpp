/*
 * Builds the form that adds or edits one product and keeps its state in a ProductDraft. Each input
 * feeds the draft, either at once through its change callback or through syncTexts, which copies
 * the text fields into the draft before any read of it. Changes to cost, sale price or GST redraw
 * the margin line. Choosing a type or category can rewrite HSN and GST from the draft. On save the
 * form is checked, the draft's body is sent (PUT when updating, POST when adding), and the screen
 * closes with true.
 */
#include "screens/products/product_form_screen.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_banner.h"
#include "components/form_card.h"
#include "components/form_page.h"
#include "components/icons.h"
#include "components/pill_choice.h"
#include "components/save_bar.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/lookup_drops.h"
#include "net/api.h"
#include "screens/products/data/product_names.h"
#include "screens/scan/links.h"
#include "session/meta.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Handed to the form's runner as the message for a save whose outcome is unknown.
const QString kProductMaybeSaved = QStringLiteral(
    "No answer from the server. The product may have been saved: check the stock list before "
    "saving again.");

// Turns objects with "key" and "label" into drop items; the key is wrapped as a JSON string, and
// entries that are not objects are skipped.
QList<DropItem> keyedItems(const json::array &list)
{
    QList<DropItem> items;
    for (const json::value &e : list) {
        if (!e.is_object())
            continue;
        items << DropItem{
            json::js(common::str(e.get_object(), "key")), common::str(e.get_object(), "label"), {}};
    }
    return items;
}

// Only number or string rates become items, labelled with a percent sign, so a rate of 18 reads
// "18%".
QList<DropItem> gstItems()
{
    QList<DropItem> items;
    for (const json::value &rate : Meta::gstRates())
        if (rate.is_number() || rate.is_string())
            items << DropItem{rate, common::str(rate) + u'%', {}};
    return items;
}

// Whole rates become integers, so 18.0 gives 18 while 12.5 stays 12.5; the 9e15 bound keeps the
// cast inside int64, and NaN or infinity fail the fmod test and stay doubles.
json::value rateValue(double rate)
{
    if (std::fmod(rate, 1.0) == 0 && std::fabs(rate) < 9e15)
        return std::int64_t(rate);
    return rate;
}

} // namespace

// The draft is built from type and product before build() runs, because every input takes its
// start value from it.
ProductFormScreen::ProductFormScreen(QString type, std::optional<json::object> product,
                                     QWidget *parent)
    : QWidget(parent), m_draft(products::ProductDraft::from(type, product))
{
    setObjectName(QStringLiteral("ProductFormScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    build();
}

bool ProductFormScreen::isBusy() const
{
    return m_form->isBusy();
}

// Lays two inputs side by side with equal stretch, both aligned to the top so a taller one does
// not stretch the other.
QWidget *ProductFormScreen::pair(QWidget *left, QWidget *right)
{
    auto *w = new QWidget();
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    return w;
}

void ProductFormScreen::build()
{
    const bool editing = m_draft.editing();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(
        new VAppBar(editing ? QStringLiteral("Edit Product") : QStringLiteral("New Product")));
    auto *page = new FormPage(this);
    root->addWidget(page, 1);

    auto *bannerHost = new QWidget(page);
    m_bannerHolder = new QVBoxLayout(bannerHost);
    m_bannerHolder->setContentsMargins(0, 0, 0, 0);
    page->add(bannerHost);
    page->addSpacing(8);

    m_form = new Form(this);
    // Callbacks hold this guarded pointer and do nothing once the screen is gone.
    QPointer<ProductFormScreen> self = this;

    // The type choice exists only when adding; when editing m_type stays null, which _chooseType
    // checks.
    if (!editing) {
        m_type = new PillChoice(
            m_draft.type,
            {{QStringLiteral("mobile"), QStringLiteral("Mobile"), QStringLiteral("smartphone")},
             {QStringLiteral("accessory"), QStringLiteral("Accessory"),
              QStringLiteral("headphones")}},
            [self](const QString &value) {
                if (self)
                    self->_chooseType(value);
            });
        m_type->setObjectName(QStringLiteral("typeChoice"));
        m_form->addInput(m_type, QStringLiteral("Type"));
        page->add(m_type);
        page->addSpacing(10);
    }

    // Product.
    m_brand = m_form->add(QStringLiteral("brand_id"),
                          new Drop(QStringLiteral("Brand"), common::brandItems(), m_draft.brandId));
    m_brand->setObjectName(QStringLiteral("brand_id"));
    m_brand->setHint(QStringLiteral("Choose a brand"));
    m_brand->onChanged([self](const json::value &v) {
        if (self)
            self->m_draft.brandId = v;
    });
    // The category starts as the draft's key wrapped as a JSON string, or null when the draft has
    // none.
    m_category = m_form->add(
        QStringLiteral("category"),
        new Drop(QStringLiteral("Category"), keyedItems(Meta::categories()),
                 m_draft.category ? json::value(json::js(*m_draft.category)) : json::value()));
    m_category->setObjectName(QStringLiteral("category"));
    m_category->setHint(QStringLiteral("Choose a category"));
    m_category->onChanged([self](const json::value &v) {
        if (self)
            self->_chooseCategory(v);
    });
    m_name = m_form->field(QStringLiteral("name"), QString());
    m_name->setRequired(true);
    m_variant = m_form->field(QStringLiteral("variant"), QString());
    m_color = m_form->field(QStringLiteral("color"), QStringLiteral("Colour"));
    m_condition = m_form->add(QStringLiteral("condition"),
                              new Drop(QStringLiteral("Condition"), keyedItems(Meta::conditions()),
                                       json::js(m_draft.condition)));
    m_condition->setObjectName(QStringLiteral("condition"));
    m_condition->onChanged([self](const json::value &v) {
        if (self)
            self->m_draft.setCondition(common::str(v));
    });
    page->add(new FormCard(QStringLiteral("inventory"), QStringLiteral("Product"), {},
                           {m_brand, m_category, m_name, pair(m_variant, m_color), m_condition}));

    // Pricing.
    m_cost = m_form->decimal(QStringLiteral("purchase_price"), QStringLiteral("Cost (excl. GST)"));
    m_cost->setIcon(QStringLiteral("rupee"));
    m_sale = m_form->decimal(QStringLiteral("sale_price"), QStringLiteral("Sale price"));
    m_sale->setRequired(true)->setIcon(QStringLiteral("rupee"));
    m_mrp = m_form->decimal(QStringLiteral("mrp"), QStringLiteral("MRP (printed price)"));
    m_mrp->setIcon(QStringLiteral("rupee"));
    m_marginRow = new Surface();
    m_marginRow->setObjectName(QStringLiteral("marginRow"));
    m_marginRow->setRadius(6);
    auto *marginLayout = new QHBoxLayout(m_marginRow);
    marginLayout->setContentsMargins(10, 8, 10, 8);
    marginLayout->setSpacing(8);
    m_marginIcon = new QLabel(m_marginRow);
    marginLayout->addWidget(m_marginIcon, 0, Qt::AlignTop);
    m_margin = new QLabel(m_marginRow);
    m_margin->setObjectName(QStringLiteral("marginLine"));
    m_margin->setWordWrap(true);
    marginLayout->addWidget(m_margin, 1);
    // Only cost and sale price redraw the margin; the MRP does not.
    for (DecimalField *f : {m_cost, m_sale})
        f->onChanged([self](const QString &) {
            if (self)
                self->refreshMargin();
        });
    page->add(new FormCard(QStringLiteral("rupee"), QStringLiteral("Pricing"),
                           QStringLiteral("Sale price includes GST, cost price does not"),
                           {pair(m_cost, m_sale), m_mrp, m_marginRow}));

    // Tax.
    m_hsn = m_form->field(QStringLiteral("hsn"), QStringLiteral("HSN code"));
    m_hsn->setKind(Field::Kind::Number);
    m_gst =
        m_form->add(QStringLiteral("gst_percent"), new Drop(QStringLiteral("GST rate"), gstItems(),
                                                            rateValue(m_draft.gstPercent)));
    m_gst->setObjectName(QStringLiteral("gst_percent"));
    m_gst->onChanged([self](const json::value &v) {
        if (!self)
            return;
        // A cleared drop sets no GST rate in the draft; otherwise its value is read as a number.
        self->m_draft.setGst(v.is_null() ? std::nullopt : std::optional<double>(common::numOf(v)));
        self->refreshMargin();
    });
    page->add(
        new FormCard(QStringLiteral("receipt"), QStringLiteral("Tax"), {}, {pair(m_hsn, m_gst)}));

    // Stock settings.
    m_alert = m_form->decimal(QStringLiteral("low_stock_alert"),
                              QStringLiteral("Alert me when stock falls to"));
    m_alert->setMoney(false);
    m_barcode = m_form->field(QStringLiteral("barcode"), QStringLiteral("Barcode"));
    auto *scan = new Tap();
    scan->setObjectName(QStringLiteral("scanBarcode"));
    scan->setProperty("iconButton", true);
    scan->setIcon(icons::icon(QStringLiteral("scan"), QColor::fromRgb(theme::brand)));
    scan->setIconSize(QSize(20, 20));
    scan->setToolTip(QStringLiteral("Scan barcode"));
    scan->setCursor(Qt::PointingHandCursor);
    connect(scan, &QPushButton::clicked, this, [this] { _scanBarcode(); });
    m_barcode->setSuffix(scan);
    m_imeiNote = ui::label(QStringLiteral("IMEIs are added when you enter a purchase bill."),
                           theme::Text::Detail, QColor::fromRgb(theme::muted));
    m_imeiNote->setObjectName(QStringLiteral("imeiNote"));
    m_imeiNote->setWordWrap(true);
    page->add(new FormCard(QStringLiteral("bell"), QStringLiteral("Stock settings"), {},
                           {m_alert, m_barcode, m_imeiNote}));

    // From a copy: each text set copies all inputs back into the draft (the margin line).
    const QMap<QString, QString> start = m_draft.texts;
    // Keys with no Field child of that object name are skipped.
    for (const QString &key : products::draftTextKeys())
        if (auto *f = findChild<Field *>(key))
            f->setText(start.value(key));

    auto *bar = page->setSaveBar(new SaveBar(
        editing ? QStringLiteral("Save changes") : QStringLiteral("Save product"),
        editing ? QStringLiteral("check") : QStringLiteral("add"), false, [this] { _save(); }));
    m_form->setSaveBar(bar);
    m_form->runner()->setUnknownOutcome(kProductMaybeSaved);
    // Run after the fields are filled, so the banner, labels and margin match the starting draft.
    applyType();
    refreshMargin();
    setFocusProxy(m_name);
}

// Copies each text field into the draft by key; it must run before the draft is read, or values
// typed since the last sync are missed.
void ProductFormScreen::syncTexts()
{
    for (const QString &key : products::draftTextKeys())
        if (auto *f = findChild<Field *>(key))
            m_draft.texts[key] = f->text();
}

// Syncs first, so callers see what is on screen now.
const products::ProductDraft &ProductFormScreen::draft()
{
    syncTexts();
    return m_draft;
}

// Replaces the banner rather than editing it: the old one is queued for deletion and a new one
// added to the holder. When editing it shows the product's name with brand.
void ProductFormScreen::applyType()
{
    const bool mobile = m_draft.isMobile();
    if (m_banner)
        m_banner->deleteLater();
    m_banner = new FormBanner(
        mobile ? QStringLiteral("smartphone") : QStringLiteral("headphones"),
        m_draft.editing()
            ? products::nameWithBrand(*m_draft.product)
            : (mobile ? QStringLiteral("Add a mobile model") : QStringLiteral("Add an accessory")),
        mobile ? QStringLiteral("Stock and IMEIs come in through purchase bills.")
               : QStringLiteral("Set prices here, then bring stock in with a purchase."));
    m_banner->setObjectName(QStringLiteral("formBanner"));
    m_bannerHolder->addWidget(m_banner);

    m_brand->setLabel(mobile ? QStringLiteral("Brand *") : QStringLiteral("Brand"));
    // Mobiles hide category and barcode and show the IMEI note instead; accessories the reverse.
    m_category->setVisible(!mobile);
    m_name->setLabel(mobile ? QStringLiteral("Model name (e.g. Galaxy A55)")
                            : QStringLiteral("Item name"));
    m_variant->setLabel(mobile ? QStringLiteral("RAM / storage") : QStringLiteral("Variant"));
    m_barcode->setVisible(!mobile);
    m_imeiNote->setVisible(mobile);
}

void ProductFormScreen::_chooseType(const QString &type)
{
    // Synced first, so text typed so far is kept when the draft changes type.
    syncTexts();
    m_draft.setType(type);
    // Changing the type may change the draft's HSN text, so the field is refilled from it.
    m_hsn->setText(m_draft.text(QStringLiteral("hsn")));
    if (m_type)
        m_type->setValue(type);
    applyType();
}

void ProductFormScreen::_chooseCategory(const json::value &key)
{
    // Synced first so the draft holds the current HSN before setCategory may replace it.
    syncTexts();
    const QString k = common::str(key);
    // An empty key means no category.
    m_draft.setCategory(k.isEmpty() ? std::nullopt : std::optional<QString>(k), Meta::categories());
    m_category->setValue(key);
    // The category may bring its own HSN and GST rate, so both inputs are refilled from the draft
    // and the margin redrawn.
    m_hsn->setText(m_draft.text(QStringLiteral("hsn")));
    m_gst->setValue(rateValue(m_draft.gstPercent));
    refreshMargin();
}

// The draft decides whether the line shows and whether it is a loss; a loss is drawn red with a
// falling arrow, a profit green with a rising one, on a fill of that colour at 8% opacity.
void ProductFormScreen::refreshMargin()
{
    syncTexts();
    const products::MarginLine line = m_draft.margin();
    m_marginRow->setVisible(line.shown);
    if (!line.shown)
        return;
    const QColor c = QColor::fromRgb(line.loss ? theme::red : theme::green);
    m_marginRow->setFill(ui::withAlpha(c.rgba(), 0.08));
    m_marginIcon->setPixmap(icons::pixmap(
        line.loss ? QStringLiteral("trend_down") : QStringLiteral("trend_up"), 18, c, 2.0));
    m_margin->setText(line.text);
    ui::restyle(m_margin, theme::Text::DetailStrong, c);
}

QCoro::Task<void> ProductFormScreen::_scanBarcode()
{
    QPointer<ProductFormScreen> self = this;
    auto scanned = scan::scanCode(this, false);
    const std::optional<QString> code = co_await scanned;
    // The screen may have closed while the scanner was open, and a cancelled scan gives no code;
    // either way the barcode is left as it was.
    if (!self || !code)
        co_return;
    self->m_barcode->setText(*code);
}

QCoro::Task<void> ProductFormScreen::_save()
{
    // "1,500" is no price: the field says "Enter a number" instead of the price being dropped.
    if (m_form->isBusy() || !m_form->check())
        co_return;
    // Synced again after check() so the body holds exactly what was checked.
    syncTexts();
    const json::object body = m_draft.body();
    QPointer<ProductFormScreen> self = this;
    // An update goes as PUT to /products/ followed by the product's id, a new product as POST to
    // /products.
    auto save =
        m_draft.isUpdate()
            ? m_form->put(QStringLiteral("/products/") + Api::seg(m_draft.productId()), body)
            : m_form->post(QStringLiteral("/products"), body);
    const std::optional<json::value> reply = co_await save;
    // No reply leaves the screen open with the inputs as they are.
    if (!self || !reply)
        co_return;
    // Saved, whatever the reply holds: staying open after a save without a body would invite a
    // second save and a duplicate product.
    common::toast(self, QStringLiteral("Saved"));
    nav::closeByProgram(self, true);
}
