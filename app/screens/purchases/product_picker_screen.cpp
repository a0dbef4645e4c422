/*
 * Builds the product picker as a searchable PagedList over /products whose rows are ProductPickRow
 * buttons, plus a "New product" action in the app bar. Each row is given a tap callback that holds
 * the record it was built from, and a tap leaves the page with that record through nav. A QPointer
 * guards the callback, so a tap that arrives once the screen is no longer open does nothing. The
 * default constructor gets its form factory from the screens' registry, while the second
 * constructor accepts any factory. An empty factory hides the button. _newProduct pushes the form
 * and answers a saved result only with a toast.
 */
#include "screens/purchases/product_picker_screen.h"

#include "base/format.h"
#include "components/add_button.h"
#include "components/elided_label.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"
#include "screens/products/data/product_names.h"
#include "screens/purchases/data/purchase_record.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/screen_registry.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The product form belongs to the stock screens and is reached through the screens' registry:
// until it is part of the program, the picker offers no "New product".
ProductPickerScreen::FormFactory registeredProductForm()
{
    // An empty FormFactory is returned here, and the constructor turns that into a hidden "New
    // product" button.
    if (!registry::available(QStringLiteral("ProductFormScreen")))
        return {};
    // Each call builds a new form screen with {"type": "mobile"} and the title, so every press
    // gets its own instance.
    return [] {
        return registry::screen(QStringLiteral("ProductFormScreen"),
                                json::object{{"type", "mobile"}}, QStringLiteral("New Product"));
    };
}

} // namespace

// ---- ProductPickRow ----

ProductPickRow::ProductPickRow(const json::object &product, std::function<void()> onTap,
                               QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("productRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    // onTap is copied into the lambda and checked before the call, so a row built with an empty
    // callback is only a button that does nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });
    // Only a "type" of exactly "mobile" gives the smartphone icon; any other value, or no type at
    // all, gives headphones.
    const bool phone = common::str(product, "type") == QLatin1String("mobile");
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(ui::iconTile(phone ? QStringLiteral("smartphone") : QStringLiteral("headphones"),
                                QColor(theme::brand), 40, 20, this));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new ElidedLabel(products::productTitle(product), this);
    title->setObjectName(QStringLiteral("productTitle"));
    title->setLook(theme::Text::Item, QColor(theme::ink));
    title->setMinimumWidth(40);
    texts->addWidget(title);
    auto *sub = ui::label(subtitle(product), theme::Text::Detail, QColor(theme::muted), this);
    sub->setObjectName(QStringLiteral("productSubtitle"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    row->addWidget(ui::iconLabel(QStringLiteral("chevron_right"), 20, QColor(theme::muted), this));
    // Every child is made transparent to the mouse so that a press anywhere on the row reaches
    // this button and fires clicked. This must run after all children exist, because children
    // added later would swallow clicks.
    for (QWidget *w : findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ProductPickRow::subtitle(const json::object &product)
{
    return QStringLiteral("Stock ") +
           purchases::qtyText(common::numOf(json::first(product, {"stock_qty"}))) +
           QStringLiteral(" · Cost ") + common::money(json::at(product, "purchase_price"));
}

QSize ProductPickRow::sizeHint() const
{
    // The constructor always installs a layout, so the 300×60 fallback applies only to a row
    // without one.
    return layout() ? layout()->sizeHint() : QSize(300, 60);
}

void ProductPickRow::paintEvent(QPaintEvent *)
{
    // In the resting state the row paints nothing and the list shows through. Hover, focus or
    // press draws the rounded highlight.
    if (!underMouse() && !hasFocus() && !isDown())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset keeps the 2 px focus pen inside the widget, so its outer half is not clipped
    // at the edges.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(hasFocus() ? QPen(QColor(theme::focus), 2) : Qt::NoPen);
    p.setBrush(QColor(theme::rowHover));
    p.drawRoundedRect(r, 8, 8);
}

// ---- ProductPickerScreen ----

ProductPickerScreen::ProductPickerScreen(QWidget *parent)
    : ProductPickerScreen(registeredProductForm(), parent)
{
}

ProductPickerScreen::ProductPickerScreen(FormFactory productForm, QWidget *parent)
    : QWidget(parent), m_productForm(std::move(productForm))
{
    setObjectName(QStringLiteral("ProductPickerScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *bar = new VAppBar(QStringLiteral("Select product"));
    root->addWidget(bar);

    PagedList::Options o;
    o.path = QStringLiteral("/products");
    o.emptyText = QStringLiteral("No products. Add one first.");
    o.searchable = true;
    o.hint = QStringLiteral("Search products");
    o.flat = false;
    o.pickOnEnter = true;
    // The builder ignores the list's own pick callback; the row's tap does the picking itself. The
    // product is copied into the lambda, so the record the row returns is the one it was built
    // from.
    o.itemBuilder = [this](QWidget *, const json::object &product,
                           std::function<void()>) -> QWidget * {
        QPointer<ProductPickerScreen> self = this;
        return new ProductPickRow(product, [self, product] {
            // The record goes back as the server sent it.
            if (nav::isOpen(self))
                nav::leavePage(self, product);
        });
    };
    m_list = new PagedList(std::move(o));
    m_list->setObjectName(QStringLiteral("productList"));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(12, 12, 12, 0);
    body->addWidget(m_list);
    root->addLayout(body, 1);

    m_new = new AddButton(QStringLiteral("add"), QStringLiteral("New product"), this,
                          [bar](QWidget *b) { bar->addAction(b); });
    m_new->setObjectName(QStringLiteral("newProduct"));
    connect(m_new, &QPushButton::clicked, this, [this] { _newProduct(); });
    // The button exists either way but is shown only when a factory was given.
    m_new->setVisible(bool(m_productForm));
    // Focusing the screen sends focus to the list, so the keyboard starts on the list.
    setFocusProxy(m_list);
}

QCoro::Task<void> ProductPickerScreen::_newProduct()
{
    // There are two early exits: no factory at all, or a factory that returns no widget. In both
    // cases nothing is pushed.
    if (!m_productForm)
        co_return;
    QWidget *form = m_productForm();
    if (!form)
        co_return;
    QPointer<ProductPickerScreen> self = this;
    const json::value saved = co_await nav::push(this, form);
    // The screen may be gone by the time the form closes, so self is checked first. Only a result
    // that is exactly boolean true counts as saved; false, null or an object gives no toast.
    if (!nav::isOpen(self) || !(saved.is_bool() && saved.get_bool()))
        co_return;
    // The list is not reloaded: the user finds the new product by searching or refreshing.
    common::toast(self, QStringLiteral("Product added. Select it from the list."));
}
