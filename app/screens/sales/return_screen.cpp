/*
 * Builds and runs the screen that takes items of a bill back. The constructor splits the sale into
 * lines, builds a card per line with minus and plus buttons, a refund card and a save button, and
 * draws the starting state. Each press goes through step, which updates m_counts, recomputes the
 * refund from the unit prices and redraws the counts and buttons. _save checks the entry, posts
 * the body that requestBody builds from m_counts, the refund mode, the amount and the reason, and
 * closes the screen with true once the server answers.
 */
#include "screens/sales/return_screen.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "net/api.h"
#include "screens/sales/data/sale_fields.h"
#include "session/meta.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Widest the content column may grow; the scroll page centres it and it shrinks on narrow windows.
constexpr int returnMaxWidth = 760;

const QString kReturnMaybeSaved = QStringLiteral(
    "No answer from the server. The return may have been saved: check the bill before saving "
    "again.");
// A gateway answered in the server's place: it may have passed the return on.
const QString kReturnMaybeSavedByGateway =
    QStringLiteral("The server may have saved the return: check the bill before saving again.");

// A square round button for one line's count; its object name lets refresh and the focus setup
// find it again with findChild.
QPushButton *stepButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new Tap(text, parent);
    b->setObjectName(name);
    b->setFixedSize(34, 34);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("round", true);
    return b;
}

// A card surface that holds the line list and the refund form.
Surface *returnCard(QWidget *parent)
{
    auto *c = new Surface(parent);
    c->setLook(theme::Surface::Card);
    return c;
}

} // namespace

// m_sale is declared before m_items, so it is moved in first and itemsOf reads the stored sale
// rather than the moved-from argument.
ReturnScreen::ReturnScreen(json::object sale, QWidget *parent)
    : QWidget(parent), m_sale(std::move(sale)), m_items(sales::itemsOf(m_sale))
{
    setObjectName(QStringLiteral("ReturnScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    m_form = new Form(this);
    // A save that gets no answer, or gets one from a gateway, shows these texts so the user checks
    // the bill before posting a second return.
    m_form->runner()->setUnknownOutcome(kReturnMaybeSaved);
    m_form->runner()->setGatewayOutcome(kReturnMaybeSavedByGateway);
    // The items chosen to return are part of the entry, as the refund and the reason are.
    m_form->addEntry(QStringLiteral("Items to return"), [this] { return anyChosen(); });
    // build must come first: refresh reads m_save, m_refund and the buttons it creates. _recalc is
    // not called here, so the refund field starts empty until the first step.
    build();
    refresh();
}

bool ReturnScreen::anyChosen() const
{
    // A line set back to 0 stays in m_counts, so only a positive count counts as chosen.
    for (const auto &[index, n] : m_counts)
        if (n > 0)
            return true;
    return false;
}

bool ReturnScreen::isBusy() const
{
    return m_form->isBusy();
}

double ReturnScreen::_unit(const json::object &item)
{
    // For example, a line with total 1000 and qty 4 gives 250 a piece; qty 0 gives the whole 1000.
    const double total = common::numOf(json::first(item, {"total", "amount"}));
    const double qty = common::numOf(json::at(item, "qty"));
    return total / (qty == 0 ? 1 : qty);
}

int ReturnScreen::returnable(const json::object &item)
{
    const double qty = common::numOf(sales::qtyOf(item));
    // Part pieces are dropped and a line already fully returned gives 0: qty 3 with returned_qty
    // 1.5 gives trunc(1.5) = 1, and qty 2 with returned_qty 3 gives 0. The cap keeps the int
    // conversion in range.
    const double left = std::trunc(qty - common::numOf(json::at(item, "returned_qty")));
    return left > 0 ? int(std::min(left, 1e6)) : 0;
}

QString ReturnScreen::creditNoteOf(const json::value &reply)
{
    if (const json::value *v = json::first(reply, {"credit_note_no"}))
        return common::str(*v);
    if (const json::object *data = json::objectAt(reply, "data"))
        return common::str(*data, "credit_note_no");
    return {};
}

int ReturnScreen::count(int index) const
{
    // Linear search over the few chosen lines; a line never touched reads as 0.
    for (const auto &[i, n] : m_counts)
        if (i == index)
            return n;
    return 0;
}

void ReturnScreen::step(int index, int delta)
{
    // The clamp keeps each count within 0 and the line's returnable pieces; with nothing
    // returnable both ends are 0, so the count stays 0.
    if (index < 0 || index >= m_items.size())
        return;
    const int next = std::clamp(count(index) + delta, 0, returnable(m_items.at(index)));
    bool found = false;
    for (auto &[i, n] : m_counts) {
        if (i == index) {
            n = next;
            found = true;
        }
    }
    // A line is appended the first time it is set, which fixes its place in the request and in the
    // sent rows.
    if (!found)
        m_counts.append({index, next});
    // Recomputing here replaces any refund typed by hand, so a manual amount must be entered after
    // the counts are set.
    _recalc();
    refresh();
}

void ReturnScreen::_recalc()
{
    // For example, two pieces at 250 and one at 99.5 sum to 599.5, shown as 600.
    double sum = 0;
    for (int i = 0; i < m_items.size(); ++i)
        sum += _unit(m_items.at(i)) * count(i);
    // std::round takes halves away from zero, as the refund is rounded to whole rupees.
    m_refund->setText(common::wholeText(std::round(sum)));
}

json::object ReturnScreen::requestBody() const
{
    json::array lines;
    for (const auto &[index, n] : m_counts) {
        // Lines taken back to 0 are left out, so the server sees only the lines that return
        // pieces.
        if (n <= 0)
            continue;
        // A line without an id still goes out, with an empty sale_item_id, for the server to
        // reject.
        const json::value *id = json::at(m_items.at(index), "id");
        lines.push_back(json::object{{"sale_item_id", id ? *id : json::value()}, {"qty", n}});
    }
    // The refund amount is taken from the field's text, so a hand edit is what gets sent, not the
    // computed sum.
    return json::object{{"items", lines},
                        {"refund_mode", json::js(m_refundMode)},
                        {"refund_amount", sales::numberBody(m_refund->text())},
                        {"reason", json::js(m_reason->text().trimmed())}};
}

void ReturnScreen::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new VAppBar(QStringLiteral("Return items"), {}, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);

    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *column = new QWidget(page);
    column->setMaximumWidth(returnMaxWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    // The caption appears only when the sale carries a bill number.
    const QString billNo = common::str(m_sale, "invoice_no");
    if (!billNo.isEmpty()) {
        auto *head = ui::label(QStringLiteral("Bill ") + billNo + QStringLiteral("  ·  ") +
                                   common::money(sales::totalOf(m_sale)),
                               theme::Text::DetailStrong, QColor::fromRgb(theme::muted), column);
        head->setObjectName(QStringLiteral("billCaption"));
        col->addWidget(head);
    }

    // With no lines the item card is left out; the save then stops at the "Select items to return"
    // notice.
    if (!m_items.isEmpty()) {
        auto *items = returnCard(column);
        items->setObjectName(QStringLiteral("itemsCard"));
        auto *list = new QVBoxLayout(items);
        list->setContentsMargins(0, 4, 0, 4);
        list->setSpacing(0);
        for (int i = 0; i < m_items.size(); ++i) {
            if (i > 0) {
                auto *line = new QFrame(items);
                line->setProperty("divider", true);
                list->addWidget(line);
            }
            list->addWidget(_row(i));
        }
        col->addWidget(items);
    }

    auto *divider = new QFrame(column);
    divider->setProperty("divider", true);
    col->addWidget(divider);

    auto *refundCard = returnCard(column);
    auto *form = new QVBoxLayout(refundCard);
    form->setContentsMargins(16, 14, 16, 12);
    form->setSpacing(2);

    QList<DropItem> modes;
    // Refund modes come from the session's metadata; each key becomes the value the drop reports.
    for (const json::value &m : Meta::refundModes())
        modes << DropItem{
            json::js(common::str(json::at(m, "key"))), common::str(json::at(m, "label")), {}};
    m_mode = new Drop(QStringLiteral("Refund mode"), modes, json::js(m_refundMode), refundCard);
    m_mode->setObjectName(QStringLiteral("refundMode"));
    m_mode->setIcon(QStringLiteral("wallet"));
    m_mode->onChanged([this](const json::value &v) {
        const QString key = common::str(v);
        // A mode with an empty key falls back to cash, so refund_mode is never sent empty.
        m_refundMode = key.isEmpty() ? QStringLiteral("cash") : key;
    });
    form->addWidget(m_form->add(QStringLiteral("refund_mode"), m_mode));

    m_refund = m_form->decimal(QStringLiteral("refund_amount"), QStringLiteral("Refund amount"));
    m_refund->setObjectName(QStringLiteral("refundAmount"));
    m_refund->setNonNegative();
    m_refund->setIcon(QStringLiteral("rupee"));
    form->addWidget(m_refund);

    m_reason = m_form->field(QStringLiteral("reason"), QStringLiteral("Reason"));
    m_reason->setHint(QStringLiteral("Optional"));
    form->addWidget(m_reason);
    col->addWidget(refundCard);

    m_itemsError = new QLabel(column);
    m_itemsError->setObjectName(QStringLiteral("itemsError"));
    m_itemsError->setProperty("fieldError", true);
    m_itemsError->setWordWrap(true);
    m_itemsError->hide();
    col->addWidget(m_itemsError);
    // Server errors under the "items" key appear in this label below the refund card.
    m_form->addLabel({QStringLiteral("items")}, m_itemsError);

    m_save = new Tap(QStringLiteral("Save return"), column);
    m_save->setObjectName(QStringLiteral("saveReturnButton"));
    common::keepClearOfNotices(m_save);
    m_save->setProperty("main", true);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });
    // Each change of the form's busy state redraws, so the save button turns off and reads
    // "Saving..." during a post.
    m_form->onBusy([this](bool) { refresh(); });
    col->addWidget(m_save);
    col->addStretch(1);

    scroll->setWidget(page);
    // The keyboard starts on the first line that can go back.
    for (int i = 0; i < m_items.size(); ++i) {
        if (returnable(m_items.at(i)) > 0) {
            setFocusProxy(findChild<QPushButton *>(QStringLiteral("plus_%1").arg(i)));
            break;
        }
    }
}

QWidget *ReturnScreen::_row(int index)
{
    const json::object &item = m_items.at(index);
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("returnRow_%1").arg(index));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 12, 12, 12);
    h->setSpacing(10);

    auto *text = new QVBoxLayout();
    text->setSpacing(3);
    auto *title =
        ui::label(sales::itemTitle(item), theme::Text::Item, QColor::fromRgb(theme::ink), row);
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    text->addWidget(title);
    // The subtitle is fixed when the row is built; it is not redrawn as counts change.
    const QString sub = common::money(_unit(item)) + QStringLiteral(" each · returnable ") +
                        QString::number(returnable(item));
    auto *subtitle = ui::label(sub, theme::Text::Detail, QColor::fromRgb(theme::muted), row);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    text->addWidget(subtitle);
    if (const QString imei = sales::imeiOf(item); !imei.isEmpty()) {
        auto *imeiLabel = ui::label(QStringLiteral("IMEI ") + imei, theme::Text::Caption,
                                    QColor::fromRgb(theme::brand), row);
        text->addWidget(imeiLabel);
    }
    h->addLayout(text, 1);

    auto *minus = stepButton(QStringLiteral("−"), QStringLiteral("minus_%1").arg(index), row);
    auto *shown =
        ui::label(QStringLiteral("0"), theme::Text::Section, QColor::fromRgb(theme::ink), row);
    shown->setObjectName(QStringLiteral("count_%1").arg(index));
    shown->setAlignment(Qt::AlignCenter);
    shown->setMinimumWidth(30);
    auto *plus = stepButton(QStringLiteral("+"), QStringLiteral("plus_%1").arg(index), row);
    connect(minus, &QPushButton::clicked, this, [this, index] { step(index, -1); });
    connect(plus, &QPushButton::clicked, this, [this, index] { step(index, +1); });
    h->addWidget(minus);
    h->addWidget(shown);
    h->addWidget(plus);

    // A message of the server about this line ("items.0.qty") stands under its title.
    auto *error = new QLabel(row);
    error->setObjectName(QStringLiteral("rowError_%1").arg(index));
    error->setProperty("fieldError", true);
    error->setWordWrap(true);
    error->hide();
    text->addWidget(error);
    // Each row's label takes the errors the server reports for its index; those indices follow the
    // lines sent, not the bill.
    m_form->addLabel({QStringLiteral("items.%1").arg(index)}, error);
    return row;
}

void ReturnScreen::refresh()
{
    // Widgets are looked up by their object names on every redraw instead of being kept in
    // members.
    for (int i = 0; i < m_items.size(); ++i) {
        const int n = count(i);
        if (auto *shown = findChild<QLabel *>(QStringLiteral("count_%1").arg(i)))
            shown->setText(QString::number(n));
        auto *minus = findChild<QPushButton *>(QStringLiteral("minus_%1").arg(i));
        auto *plus = findChild<QPushButton *>(QStringLiteral("plus_%1").arg(i));
        if (!minus || !plus)
            continue;
        // A button that turns off while it has the keyboard hands it to the refund amount, which
        // a further Enter leaves as it is: Qt would move it on to the next control, the other
        // button of the line (a second Enter on "+" would take the piece back) or the next
        // line (a press on the wrong item).
        const bool canLess = n > 0;
        const bool canMore = n < returnable(m_items.at(i));
        // Each button is turned on before the focus check and set to its final state right after
        // it.
        if (canLess)
            minus->setEnabled(true);
        if (canMore)
            plus->setEnabled(true);
        if ((!canMore && plus->hasFocus()) || (!canLess && minus->hasFocus()))
            m_refund->editor()->setFocus(Qt::OtherFocusReason);
        minus->setEnabled(canLess);
        plus->setEnabled(canMore);
    }
    // The save button reflects only the form's busy state; having no items chosen is caught when
    // saving.
    const bool busy = m_form->isBusy();
    m_save->setEnabled(!busy);
    m_save->setText(busy ? QStringLiteral("Saving...") : QStringLiteral("Save return"));
}

QCoro::Task<void> ReturnScreen::_save()
{
    // A second click during a post is ignored, so one press sends at most one request.
    if (m_form->isBusy())
        co_return;
    if (!anyChosen()) {
        common::toast(this, QStringLiteral("Select items to return"));
        co_return;
    }
    if (!m_form->check())
        co_return;

    // The screen may be closed while the post is awaited; self turns null then, and nothing
    // touches the widget afterwards.
    QPointer<ReturnScreen> self = this;
    const json::value *id = json::at(m_sale, "id");
    const QString path =
        QStringLiteral("/sales/") + Api::seg(id ? *id : json::value()) + QStringLiteral("/return");
    // The server numbers the lines it was sent; only those with a count go out.
    QList<int> sent;
    // Built in the same order and with the same filter as requestBody, so the n-th line sent maps
    // back to the row index at position n.
    for (const auto &[index, n] : m_counts)
        if (n > 0)
            sent << index;
    m_form->runner()->setSentRows(QStringLiteral("items"), sent);
    auto save = m_form->post(path, requestBody());
    const auto result = co_await save;
    // A reply without a body still means the server took the return: only a failure (no
    // result) keeps the screen open, so that nobody sends the same return twice.
    if (!result || !self)
        co_return;
    // A credit note number is added to the notice only when the answer carries one.
    const QString note = creditNoteOf(*result);
    QString text = QStringLiteral("Return saved");
    if (!note.isEmpty())
        text += QStringLiteral(": credit note ") + note;
    common::toast(self, text);
    // Closing with true tells the opener that a return was saved.
    nav::closeByProgram(self, true);
}
