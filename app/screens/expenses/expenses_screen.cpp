/*
 * Shows the expenses of a chosen period, optionally narrowed to one category, and opens the form
 * to add or edit an expense. Each change of period, category or reload count goes through rekey().
 * When the key built from the query and m_reloads differs, rekey() replaces the Loader with one
 * that fetches /expenses and builds an ExpensesView from the reply. The view's actions call back
 * into toggleCategory() and _open(), and a form that closes with true bumps m_reloads so the same
 * query loads again. After each load, focus goes back to the control that had it or is placed on
 * the entries.
 */
#include "screens/expenses/expenses_screen.h"

#include "base/format.h"
#include "components/add_button.h"
#include "components/date_presets.h"
#include "components/desk_table.h"
#include "components/surface.h"
#include "components/table_view.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/expenses/data/expense_data.h"
#include "screens/expenses/data/expense_record.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/expenses/expense_parts.h"
#include "screens/expenses/expenses_view.h"

#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ExpensesScreen::ExpensesScreen(QWidget *parent) : QWidget(parent), m_range(DatePresets::thisMonth())
{
    setObjectName(QStringLiteral("ExpensesScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QPointer<ExpensesScreen> self = this;
    // Refresh reloads the current Loader in place, without changing the key.
    QToolButton *refresh = VAppBar::refreshAction([self] {
        if (self && self->m_loader)
            self->m_loader->reload();
    });
    refresh->setObjectName(QStringLiteral("refreshButton"));
    auto *bar = new VAppBar(QStringLiteral("Expenses"), QList<QWidget *>{refresh}, this);
    root->addWidget(bar);

    auto *strip = new Surface(this);
    strip->setObjectName(QStringLiteral("periodStrip"));
    strip->setFill(QColor(theme::white));
    auto *stripRow = new QVBoxLayout(strip);
    stripRow->setContentsMargins(12, 8, 12, 8);
    // The chips report a range, or none; each choice goes through setRange() and then rekey().
    m_presets = new DatePresets(
        m_range,
        [self](std::optional<DateRange> range) {
            if (self)
                self->setRange(range);
        },
        true, strip);
    m_presets->setObjectName(QStringLiteral("periodChips"));
    stripRow->addWidget(m_presets);
    root->addWidget(strip);
    auto *line = new QFrame(this);
    line->setProperty("divider", true);
    line->setFixedHeight(1);
    root->addWidget(line);

    m_holder = new QVBoxLayout();
    m_holder->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_holder, 1);

    // The callback places the button in the app bar; isFloating() later tells whether it floats
    // over the content instead.
    m_add = new AddButton(QStringLiteral("add"), QStringLiteral("Add Expense"), this,
                          [bar](QWidget *b) { bar->addAction(b); });
    m_add->setObjectName(QStringLiteral("addExpense"));
    connect(m_add, &QPushButton::clicked, this, [this] { _open(std::nullopt); });

    setFocusProxy(m_presets);
    // The first rekey() creates the loader, because m_loader is still null.
    rekey();
}

json::object ExpensesScreen::_q() const
{
    return expenses::query(m_range, m_category);
}

QString ExpensesScreen::loaderKey() const
{
    // m_reloads is part of the key, so reloading the same query still gives a new key: the
    // serialized query followed by "_0", then "_1", and so on.
    return QString::fromUtf8(json::serialize(_q())) + u'_' + QString::number(m_reloads);
}

ExpensesView *ExpensesScreen::view() const
{
    return m_loader ? qobject_cast<ExpensesView *>(m_loader->view()) : nullptr;
}

void ExpensesScreen::setRange(std::optional<DateRange> range)
{
    m_range = range;
    // setValue() keeps the chips in step when the range is set from code.
    m_presets->setValue(m_range);
    rekey();
}

void ExpensesScreen::toggleCategory(const json::object &total)
{
    // The key is taken through json::first from "category" or "key". Tapping the selected category
    // again clears the filter.
    const QString c = common::str(json::first(total, {"category", "key"}));
    if (m_category && *m_category == c)
        m_category.reset();
    else
        m_category = c;
    rekey();
}

void ExpensesScreen::rekey()
{
    const QString key = loaderKey();
    // With the same key and a loader already in place, there is nothing to load.
    if (m_loader && key == m_key)
        return;
    m_key = key;

    // The control that had the keyboard inside the old content, to find it again in the new.
    QString focusName;
    // Only the focus inside the old loader is remembered, and only by its object name, since its
    // widgets are about to be deleted.
    if (QWidget *f = QApplication::focusWidget(); m_loader && m_loader->isAncestorOf(f))
        focusName = f->objectName();

    const json::object query = _q();
    // Query and filter are copied, so the loader's functions never read the screen's members
    // later.
    const std::optional<QString> filter = m_category;
    QPointer<ExpensesScreen> self = this;
    Loader::Load load = [query]() -> QCoro::Task<json::value> {
        co_return co_await Api::get(QStringLiteral("/expenses"), query);
    };
    Loader::Builder build = [self, filter](QWidget *context, const json::value &reply,
                                           std::function<void()>) -> QWidget * {
        ExpensesView::Actions actions;
        actions.toggle = [self](const json::object &total) {
            if (self)
                self->toggleCategory(total);
        };
        actions.open = [self](const json::object &expense) {
            if (self)
                self->_open(expense);
        };
        // Room under the entries for the add button, kept while it floats over them (the view
        // lays itself out again when the width changes).
        return new ExpensesView(ExpenseData::of(reply), filter, std::move(actions),
                                AddButton::floatingRoom, context);
    };

    // The old loader is taken out of the layout and hidden at once, then deleted on the event
    // loop.
    if (m_loader) {
        m_holder->removeWidget(m_loader);
        m_loader->hide();
        m_loader->setParent(nullptr);
        m_loader->deleteLater();
    }
    m_loader = new Loader(std::move(load), std::move(build), this);
    m_loader->setObjectName(QStringLiteral("expensesLoader"));
    m_holder->addWidget(m_loader, 1);
    // The slot keeps this loader's pointer, so a finish from a loader that was already replaced is
    // ignored.
    Loader *loader = m_loader;
    connect(loader, &Loader::finished, this, [this, loader, focusName] {
        if (loader != m_loader)
            return;
        ExpensesView *v = view();
        if (!v)
            return;
        // The floating button comes after the entries when tabbing, as it sits below them.
        QWidget *last = nullptr;
        // The last entry is the table's view when there is a table, else the last row, else the
        // last category line.
        if (v->table())
            last = v->table()->view();
        else if (!v->rows().isEmpty())
            last = v->rows().last();
        else if (!v->categoryLines().isEmpty())
            last = v->categoryLines().last();
        if (last && m_add->isFloating())
            QWidget::setTabOrder(last, m_add);
        QWidget *f = QApplication::focusWidget();
        const bool lost = !f || !isAncestorOf(f);
        const bool first = !m_placedFocus;
        QWidget *target = nullptr;
        // A control with the remembered object name in the new view takes the focus back first.
        if (!focusName.isEmpty())
            target = v->findChild<QWidget *>(focusName);
        // On opening, and when the keyboard lost its place, it goes to the entries: the table,
        // else the first line, else the add button.
        if (!target && (lost || first)) {
            if (v->table())
                target = v->table();
            else if (!v->rows().isEmpty())
                target = v->rows().first();
            else
                target = m_add;
        }
        // A hidden screen places no focus, and m_placedFocus then stays false, so the first
        // visible load still places it.
        if (target && isVisible()) {
            target->setFocus(Qt::OtherFocusReason);
            m_placedFocus = true;
        }
    });
    if (isVisible())
        m_loader->show();
}

QCoro::Task<void> ExpensesScreen::_open(std::optional<json::object> expense)
{
    // A second open while a form is on screen is ignored.
    if (m_opening)
        co_return;
    m_opening = true;
    QPointer<ExpensesScreen> self = this;
    // The pushed form's close value comes back here, and it is true after a save or a delete.
    const json::value result = co_await nav::push(this, new ExpenseFormScreen(expense));
    // If this screen was closed meanwhile, m_opening is left as it is.
    if (!nav::isOpen(self))
        co_return;
    m_opening = false;
    // Saved or deleted: the same query once more. Back changes nothing.
    if (result.is_bool() && result.get_bool()) {
        ++m_reloads;
        rekey();
    }
}
