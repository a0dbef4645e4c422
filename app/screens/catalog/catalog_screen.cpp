/*
 * Shows the server's catalog in a paged, searchable list with category and brand filters, lets the
 * owner pick items and their prices through a dialog, and posts the whole selection as one import.
 * CatalogScreen keeps the selection in m_picked. The list's item builder makes each CatalogRow
 * through row(), which records it in m_rows, and refresh() pushes the selection back into every
 * live row and into the import bar. A filter change rebuilds the list query from m_category and
 * m_brandId. A reply with content clears the selection and reloads the list; a missing or null
 * reply leaves the selection as it was.
 */
#include "screens/catalog/catalog_screen.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/stock_parts.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/tap_panel.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/lookup_drops.h"
#include "kit/paged_list.h"
#include "session/meta.h"
#include "ui/dialogs.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The save runner shows this when it cannot tell whether the import went through, so the owner
// checks before sending the same items again.
const QString kImportMaybeAdded = QStringLiteral(
    "No answer from the server. The accessories may have been added: check your products "
    "before adding them again.");

} // namespace

// One catalog item: a tick box (or the green check of an item the shop already has), the
// title and the line with the MRP, the category and the chosen sale price.
class CatalogRow : public TapPanel {
public:
    // An item the shop already has gets an empty callback instead of onTap, so its row is never
    // given the pick action; every other row passes the tap through to the screen's
    // pick-or-unpick.
    CatalogRow(json::object item, std::function<void()> onTap)
        : TapPanel(catalog::isImported(item) ? std::function<void()>() : onTap),
          m_item(std::move(item))
    {
        setObjectName(QStringLiteral("catalogRow"));
        setRestingBorder(Qt::transparent);
        auto *h = new QHBoxLayout(this);
        h->setContentsMargins(10, 8, 12, 8);
        h->setSpacing(10);
        if (catalog::isImported(m_item)) {
            auto *done = ui::iconLabel(QStringLiteral("check_circle"), 20,
                                       QColor::fromRgb(theme::green), this);
            done->setObjectName(QStringLiteral("imported"));
            h->addWidget(done);
        } else {
            m_box = new QCheckBox(this);
            m_box->setObjectName(QStringLiteral("pickBox"));
            m_box->setFocusPolicy(Qt::NoFocus);
            // The tick follows the selection; a click on it picks like a click on the row.
            connect(m_box, &QCheckBox::clicked, this, [this, onTap](bool) {
                // The click has already toggled the box, so it is reset to m_ticked; the tick
                // changes only when the screen calls show() after the pick is settled, which keeps
                // it unticked if the price dialog is cancelled.
                m_box->setChecked(m_ticked);
                onTap();
            });
            h->addWidget(m_box);
        }
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *title = ui::label(
            catalog::itemTitle(m_item), theme::Text::BodyStrong,
            QColor::fromRgb(catalog::isImported(m_item) ? theme::muted : theme::ink), this);
        title->setObjectName(QStringLiteral("catalogTitle"));
        texts->addWidget(title);
        m_sub = ui::label(QString(), theme::Text::Caption, QColor::fromRgb(theme::muted), this);
        m_sub->setObjectName(QStringLiteral("catalogSubtitle"));
        m_sub->setWordWrap(true);
        texts->addWidget(m_sub);
        h->addLayout(texts, 1);
        // The row starts unticked with the plain subtitle; row() calls show() again with the
        // item's current pick right after it is built.
        show(nullptr);
    }

    qint64 id() const { return catalog::itemId(m_item); }
    bool isTicked() const { return m_ticked; }

    // Ticks the row exactly when a pick is given, and rewrites the subtitle so that it can carry
    // the pick's sale price; imported rows have no box and only get the subtitle.
    void show(const catalog::Pick *pick)
    {
        m_ticked = pick != nullptr;
        if (m_box)
            m_box->setChecked(m_ticked);
        m_sub->setText(catalog::itemSubtitle(m_item, pick));
    }

private:
    json::object m_item;
    QCheckBox *m_box = nullptr;
    QLabel *m_sub = nullptr;
    bool m_ticked = false;
};

CatalogScreen::CatalogScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CatalogScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The filter callbacks, the item builder and the leave check capture this guarded pointer, so
    // that each of them does nothing once the screen is gone.
    QPointer<CatalogScreen> self = this;

    // The filters, in a row that scrolls sideways on narrow windows.
    auto *filters = new QScrollArea();
    filters->setObjectName(QStringLiteral("catalogFilters"));
    filters->setWidgetResizable(true);
    filters->setFrameShape(QFrame::NoFrame);
    filters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filters->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *filterRow = new QWidget();
    auto *fr = new QHBoxLayout(filterRow);
    fr->setContentsMargins(0, 0, 0, 0);
    fr->setSpacing(10);
    // "All" carries an empty key: it stands for no filter.
    QList<DropItem> categories{{json::value(""), QStringLiteral("All categories"), {}}};
    // Each category carries its meta key as text and its label; entries that are not maps are
    // skipped.
    for (const json::value &c : Meta::categories())
        if (c.is_object())
            categories << DropItem{json::js(common::str(c.get_object(), "key")),
                                   common::str(c.get_object(), "label"),
                                   {}};
    auto *categoryDrop = new Drop(QString(), categories, json::value(""));
    categoryDrop->setObjectName(QStringLiteral("categoryFilter"));
    categoryDrop->setMinimumWidth(172);
    categoryDrop->onChanged([self](const json::value &v) {
        if (self)
            self->setCategory(v);
    });
    QList<DropItem> brands{{json::value(""), QStringLiteral("All brands"), {}}};
    brands << common::brandItems();
    auto *brandDrop = new Drop(QString(), brands, json::value(""));
    brandDrop->setObjectName(QStringLiteral("brandFilter"));
    brandDrop->setMinimumWidth(172);
    brandDrop->onChanged([self](const json::value &v) {
        if (self)
            self->setBrand(v);
    });
    fr->addWidget(categoryDrop, 1);
    fr->addWidget(brandDrop, 1);
    filters->setWidget(filterRow);
    filters->setFixedHeight(filterRow->sizeHint().height() + 4);

    PagedList::Options o;
    o.path = QStringLiteral("/catalog");
    // The first query is built from the initial, null filters, so it asks for the whole catalog.
    o.params = query();
    o.itemBuilder = [self](QWidget *, const json::object &item,
                           std::function<void()>) -> QWidget * {
        // Rows go through row() so that each one is recorded for later refreshes; once the screen
        // is gone, a blank widget is returned instead.
        return self ? self->row(item) : new QWidget();
    };
    o.emptyText = QStringLiteral("Nothing here yet");
    o.searchable = true;
    o.hint = QStringLiteral("Search 300+ accessories");
    o.header = filters;
    m_list = new PagedList(std::move(o));
    m_list->setObjectName(QStringLiteral("catalogList"));
    outer->addWidget(new VAppBar(QStringLiteral("Accessory catalog"), {}, this));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(12, 12, 12, 0);
    body->addWidget(m_list);
    outer->addLayout(body, 1);

    m_bar = new Surface(this);
    m_bar->setObjectName(QStringLiteral("importBar"));
    common::keepClearOfNotices(m_bar);
    m_bar->setFill(Qt::white)->setBorder(QColor::fromRgb(theme::borderWide), 1, Surface::Top);
    auto *barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(12, 10, 12, 10);
    m_import = new Tap(m_bar);
    m_import->setObjectName(QStringLiteral("importButton"));
    m_import->setProperty("filled", true);
    m_import->setFixedHeight(48);
    barRow->addWidget(m_import);
    outer->addWidget(m_bar);
    // The returned task is not awaited; _import itself ignores a tap while a request is running or
    // the selection is empty.
    connect(m_import, &QPushButton::clicked, this, [this] { _import(); });

    m_importer = new save::Runner(this);
    m_importer->setUnknownOutcome(kImportMaybeAdded);
    // The button's text and enabled state depend on the runner, so every busy change refreshes
    // them.
    connect(m_importer, &save::Runner::busyChanged, this, [this](bool) { refresh(); });
    // Leaving with products picked (and their prices typed) asks first.
    leave::watch(this, [self]() -> std::optional<leave::Loss> {
        if (!self || self->m_picked.isEmpty())
            return std::nullopt;
        // For example, three picks give a leave warning of the form "<count phrase> you picked
        // will be lost." with the phrase's first letter capitalised to start the sentence.
        QString lost = common::theCount(self->m_picked.size(), QStringLiteral("product"),
                                        QStringLiteral("products"));
        lost[0] = lost[0].toUpper();
        return leave::Loss{QStringLiteral("the catalog"),
                           lost + QStringLiteral(" you picked will be lost.")};
    });
    // Runs once before any pick exists, which hides the import bar and sets the button's text.
    refresh();
    setFocusProxy(m_list);
}

bool CatalogScreen::isImporting() const
{
    return m_importer->isRunning();
}

json::object CatalogScreen::query() const
{
    // A filter that is null goes out as null; setCategory and setBrand turn the empty key of the
    // "All" entries into null.
    return json::object{{"category", m_category}, {"brand_id", m_brandId}};
}

void CatalogScreen::setCategory(const json::value &key)
{
    // The "All categories" entry's empty key becomes null, so the query carries no category; the
    // list is then given the whole new query, brand included.
    m_category = common::str(key).isEmpty() ? json::value() : key;
    m_list->setQuery(QStringLiteral("/catalog"), query());
}

void CatalogScreen::setBrand(const json::value &id)
{
    // Same rule as setCategory: the empty key of "All brands" becomes null and the list is
    // re-queried with both filters.
    m_brandId = common::str(id).isEmpty() ? json::value() : id;
    m_list->setQuery(QStringLiteral("/catalog"), query());
}

// Captures a copy of the item so that the tap still has it when the list drops its data, and shows
// the row with its current pick, so that rows built for later pages or after a reload keep their
// ticks and prices.
QWidget *CatalogScreen::row(const json::object &item)
{
    QPointer<CatalogScreen> self = this;
    const json::object copy = item;
    auto *r = new CatalogRow(item, [self, copy] {
        if (self)
            self->_pick(copy);
    });
    r->show(m_picked.find(r->id()));
    // Rows the list has deleted leave null pointers behind; pruning them here keeps m_rows from
    // growing page after page.
    m_rows.removeAll(nullptr);
    m_rows << r;
    return r;
}

void CatalogScreen::refresh()
{
    // Prunes rows the list has deleted before they are dereferenced.
    m_rows.removeAll(nullptr);
    for (const QPointer<CatalogRow> &r : m_rows)
        r->show(m_picked.find(r->id()));
    m_bar->setVisible(!m_picked.isEmpty());
    m_import->setEnabled(!isImporting());
    // While the import runs, the button is disabled and says so; otherwise it counts the picks,
    // for example "Add 3 to my products".
    m_import->setText(isImporting() ? QStringLiteral("Adding...")
                                    : QStringLiteral("Add %1 to my products").arg(m_picked.size()));
}

// A tap on an item that is already picked unpicks it at once; a tap on any other item opens the
// price dialog and adds the item only when the dialog is accepted.
QCoro::Task<void> CatalogScreen::_pick(json::object item)
{
    const qint64 id = catalog::itemId(item);
    if (m_picked.contains(id)) {
        m_picked.remove(id);
        refresh();
        co_return;
    }
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("priceDialog"));
    dialog->setWindowTitle(common::str(item, "name"));
    dialog->setMinimumWidth(380);
    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(24, 20, 24, 16);
    v->setSpacing(8);
    auto *title = new QLabel(common::str(item, "name"), dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setWordWrap(true);
    v->addWidget(title);
    auto *line = ui::label(catalog::priceLine(item), theme::Text::Detail,
                           QColor::fromRgb(theme::muted), dialog);
    line->setObjectName(QStringLiteral("priceLine"));
    line->setWordWrap(true);
    v->addWidget(line);
    auto *sale = new DecimalField(QStringLiteral("Your sale price (incl. GST)"), dialog);
    sale->setObjectName(QStringLiteral("salePrice"));
    sale->setNonNegative();
    sale->setIcon(QStringLiteral("rupee"));
    // The sale price starts at the item's MRP when the item has one; the purchase price starts
    // empty.
    if (const json::value *mrp = json::first(item, {"mrp"}))
        sale->setText(common::str(*mrp));
    v->addWidget(sale);
    auto *cost = new DecimalField(QStringLiteral("Purchase price (excl. GST)"), dialog);
    cost->setObjectName(QStringLiteral("purchasePrice"));
    cost->setNonNegative();
    cost->setIcon(QStringLiteral("rupee"));
    v->addWidget(cost);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("priceCancel"));
    cancel->setProperty("flat", true);
    auto *select = new QPushButton(QStringLiteral("Select"), dialog);
    select->setObjectName(QStringLiteral("priceSelect"));
    select->setProperty("filled", true);
    buttons->addWidget(cancel);
    buttons->addWidget(select);
    v->addSpacing(6);
    v->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // "1,500" is no price: the dialog answers under the field instead of dropping it.
    dialogs::acceptWith(dialog, select, [sale, cost] {
        // The sale field is checked in its own statement so that both fields always run their
        // checks and show their messages; a plain && chain would skip the second check once the
        // first failed.
        const bool saleOk = sale->check();
        return cost->check() && saleOk;
    });
    // The prices are read through typedDecimal only when the dialog is accepted; importBody later
    // sends a price only when it is not null.
    std::function<catalog::Pick()> read = [item, sale, cost] {
        return catalog::Pick{item, common::typedDecimal(sale->text()),
                             common::typedDecimal(cost->text())};
    };
    QPointer<CatalogScreen> self = this;
    // The dialog opens before the sale field takes focus, and is awaited only after that.
    auto answer = dialogs::open(dialog, read);
    sale->setFocus();
    const std::optional<catalog::Pick> pick = co_await answer;
    // A cancelled dialog adds nothing, and neither does a screen for which nav::isOpen no longer
    // holds; after the await only self is used, because this may be gone.
    if (!pick || !nav::isOpen(self))
        co_return;
    // add drops any earlier pick with the same id, so the item appears once, at the end, with the
    // new prices.
    self->m_picked.add(*pick);
    self->refresh();
}

QCoro::Task<void> CatalogScreen::_import()
{
    // Ignores a second tap while a request is in flight, and ignores an empty selection.
    if (isImporting() || m_picked.isEmpty())
        co_return;
    // The count is taken before the await because the notice falls back on the number sent.
    const int selected = m_picked.size();
    QPointer<CatalogScreen> self = this;
    auto sent = m_importer->post(QStringLiteral("/catalog/import"), m_picked.importBody());
    const std::optional<json::value> reply = co_await sent;
    // An empty answer says nothing of what was added: the selection stays as it was.
    if (!reply || reply->is_null() || !nav::isOpen(self))
        co_return;
    // The notice counts from the reply and falls back on the selected count when the reply gives
    // no readable one.
    common::toast(self, catalog::importNotice(*reply, selected));
    self->m_picked.clear();
    self->refresh();
    // The list is rebuilt from fresh server data, so an item that now carries added_product_id
    // shows as already in the products.
    co_await self->m_list->reload();
}
