/*
 * Loads the phones that can replace one sold item, builds a page to choose one, and posts the
 * replacement. The Loader fetches the options and hands the reply to _form, which rebuilds every
 * input on each load. What the user picks or types is written back into the screen's members (old
 * status, reason, price difference, chosen phone), so a reload shows the same values again and
 * requestBody reads only those members. _save checks that the form is not busy, that a phone is
 * chosen and that the form's check passes, then posts and closes the screen on success.
 */
#include "screens/sales/replace_screen.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/field.h"
#include "components/form.h"
#include "components/icons.h"
#include "components/pill_choice.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/data/sale_fields.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int maxContentWidth = 760;
const QString kReplacementMaybeSaved = QStringLiteral(
    "No answer from the server. The phone may have been replaced: check the bill before "
    "saving again.");
// A gateway answered in the server's place: it may have passed the replacement on.
const QString kReplacementMaybeSavedByGateway =
    QStringLiteral("The server may have replaced the phone: check the bill before saving again.");
const QColor ink = QColor::fromRgb(theme::ink);
const QColor muted = QColor::fromRgb(theme::muted);

// A Surface with the card look, used for the sold-phone card and the card that holds the form's
// inputs.
Surface *card(QWidget *parent)
{
    auto *c = new Surface(parent);
    c->setLook(theme::Surface::Card);
    return c;
}

// One phone to choose: the whole row picks it.
class OptionRow final : public Surface {
public:
    // Keeps the radio whose click it forwards; _form later reparents that radio into this row.
    OptionRow(QRadioButton *radio, QWidget *parent) : Surface(parent), m_radio(radio)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // A release counts only for the left button inside the row, so a press dragged off the row
    // chooses nothing. click() checks the radio in its exclusive group, which fires toggled and
    // records the choice.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_radio->click();
    }

private:
    QRadioButton *m_radio;
};

// Two nulls never match, so with nothing chosen yet every radio starts unchecked. Other values are
// compared by their common::str text rather than by JSON type.
bool sameValue(const json::value &a, const json::value &b)
{
    return !a.is_null() && !b.is_null() && common::str(a) == common::str(b);
}

} // namespace

ReplaceScreen::ReplaceScreen(json::value saleId, json::object item, QWidget *parent)
    : QWidget(parent), m_saleId(std::move(saleId)), m_item(std::move(item))
{
    setObjectName(QStringLiteral("ReplaceScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new VAppBar(QStringLiteral("Replace phone"), {}, this));
    m_form = new Form(this);
    m_form->runner()->setUnknownOutcome(kReplacementMaybeSaved);
    m_form->runner()->setGatewayOutcome(kReplacementMaybeSavedByGateway);
    // While a post runs, refresh disables Replace and shows "Saving...".
    m_form->onBusy([this](bool) { refresh(); });
    // Chosen outside the form's inputs, which are made afresh with every load of the options.
    m_form->addEntry(QStringLiteral("Old phone goes back as"),
                     [this, opened = m_oldStatus] { return m_oldStatus != opened; });
    // The entry above captures m_oldStatus as it is now, so it reports a change only once the
    // status differs from that starting value. This entry reports a change as soon as any phone is
    // chosen.
    m_form->addEntry(QStringLiteral("Replacement phone"), [this] { return !m_chosen.is_null(); });

    // The builder runs when the options arrive; if the screen is gone by then, it returns an empty
    // widget instead of calling into it.
    QPointer<ReplaceScreen> self = this;
    const QString path = itemPath() + QStringLiteral("/replacement-options");
    m_loader = new Loader([path]() { return Api::get(path); },
                          [self](QWidget *, const json::value &data, std::function<void()>) {
                              return self ? self->_form(data) : new QWidget();
                          },
                          this);
    m_loader->setObjectName(QStringLiteral("optionsLoader"));
    outer->addWidget(m_loader, 1);
}

// The one busy flag: refresh and _save both read it, so a second post cannot start while one is
// running.
bool ReplaceScreen::isBusy() const
{
    return m_form->isBusy();
}

// Builds "/sales/<sale>/items/<item>" from the two ids through Api::seg. An item without "id"
// passes a null value to Api::seg.
QString ReplaceScreen::itemPath() const
{
    const json::value *itemId = json::at(m_item, "id");
    return QStringLiteral("/sales/") + Api::seg(m_saleId) + QStringLiteral("/items/") +
           Api::seg(itemId ? *itemId : json::value());
}

// Three reply shapes are accepted: a bare array, {"data": [...]} and {"options": [...]}, with
// "data" winning when both are present. Any other shape gives an empty list, which _form shows as
// "No phones in stock".
json::array ReplaceScreen::optionsOf(const json::value &reply)
{
    if (reply.is_array())
        return reply.get_array();
    if (const json::array *data = json::arrayAt(reply, "data"))
        return *data;
    if (const json::array *options = json::arrayAt(reply, "options"))
        return *options;
    return {};
}

// "imei_id" wins over "id". With neither present the value is null; picking that row then sets
// m_chosen to null, so _save asks for a phone again.
json::value ReplaceScreen::optionValue(const json::object &option)
{
    const json::value *v = json::first(option, {"imei_id", "id"});
    return v ? *v : json::value();
}

void ReplaceScreen::choose(const json::value &value)
{
    m_chosen = value;
}

void ReplaceScreen::setOldStatus(const QString &status)
{
    m_oldStatus = status;
}

// Swapping the typographic minus lets "−250", typed as the label shows it, reach numberBody as
// "-250". The chosen value goes out as it came from the option, and the reason goes out trimmed.
json::object ReplaceScreen::requestBody() const
{
    QString difference = m_priceDifference;
    // A typographic minus counts as the sign the label shows.
    difference.replace(QChar(0x2212), u'-');
    return json::object{{"new_imei_id", m_chosen},
                        {"old_status", json::js(m_oldStatus)},
                        {"reason", json::js(m_reason.trimmed())},
                        {"price_difference", sales::numberBody(difference)}};
}

// Each input starts from its member and writes every edit back to it, so a reload keeps what was
// typed and chosen.
QWidget *ReplaceScreen::_form(const json::value &data)
{
    const json::array options = optionsOf(data);
    // The inputs are built anew for every load.
    m_form->removePlaces(QString());
    auto *scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *column = new QWidget(page);
    column->setMaximumWidth(maxContentWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    // The phone being replaced, for orientation.
    auto *old = card(column);
    old->setObjectName(QStringLiteral("oldPhone"));
    auto *oh = new QHBoxLayout(old);
    oh->setContentsMargins(14, 12, 14, 12);
    oh->setSpacing(12);
    oh->addWidget(
        ui::iconTile(QStringLiteral("smartphone"), QColor::fromRgb(theme::red), 40, 21, old));
    auto *ot = new QVBoxLayout();
    ot->setSpacing(2);
    ot->addWidget(ui::label(QStringLiteral("SOLD PHONE"), theme::Text::Tag, muted, old));
    auto *oldTitle = ui::label(sales::itemTitle(m_item), theme::Text::Item, ink, old);
    oldTitle->setWordWrap(true);
    ot->addWidget(oldTitle);
    if (const QString imei = sales::imeiOf(m_item); !imei.isEmpty())
        ot->addWidget(ui::label(QStringLiteral("IMEI ") + imei, theme::Text::Detail, muted, old));
    oh->addLayout(ot, 1);
    col->addWidget(old);

    auto *formCard = card(column);
    auto *form = new QVBoxLayout(formCard);
    form->setContentsMargins(16, 14, 16, 10);
    form->setSpacing(8);
    form->addWidget(ui::label(QStringLiteral("Old phone goes back as"), theme::Text::BodyStrong,
                              ink, formCard));
    QPointer<ReplaceScreen> self = this;
    // The pill starts at the stored status. The handler stores the new value and sets it back on
    // the pill; statusRef guards against a pill that a reload has already destroyed.
    auto *status =
        new PillChoice(m_oldStatus,
                       {PillOption{QStringLiteral("defective"), QStringLiteral("Defective"),
                                   QStringLiteral("close")},
                        PillOption{QStringLiteral("in_stock"), QStringLiteral("Back in stock"),
                                   QStringLiteral("inventory")}},
                       {}, formCard);
    status->setObjectName(QStringLiteral("oldStatus"));
    QPointer<PillChoice> statusRef = status;
    connect(status, &PillChoice::chosen, this, [self, statusRef](const QString &value) {
        if (!self)
            return;
        self->setOldStatus(value);
        if (statusRef)
            statusRef->setValue(value);
    });
    form->addWidget(status);
    form->addSpacing(6);

    // Registered under "reason", the key the form uses to place the server's message for this
    // field.
    auto *reason = m_form->field(QStringLiteral("reason"), QStringLiteral("Reason"));
    reason->setParent(formCard);
    reason->setHint(QStringLiteral("Display fault, heating, customer's choice…"));
    reason->setText(m_reason);
    reason->onChanged([self](const QString &t) {
        if (self)
            self->m_reason = t;
    });
    form->addWidget(reason);

    // Registered as a decimal under "price_difference", matching the key in requestBody so that
    // messages land on this field.
    auto *difference =
        m_form->decimal(QStringLiteral("price_difference"),
                        QStringLiteral("Price difference (customer pays + / gets −)"));
    difference->setParent(formCard);
    difference->setObjectName(QStringLiteral("priceDifference"));
    difference->setIcon(QStringLiteral("rupee"));
    difference->setText(m_priceDifference);
    difference->onChanged([self](const QString &t) {
        if (self)
            self->m_priceDifference = t;
    });
    form->addWidget(difference);
    col->addWidget(formCard);

    col->addSpacing(4);
    col->addWidget(
        ui::label(QStringLiteral("Choose replacement phone"), theme::Text::Item, ink, column));
    // Only the note is added here; the empty loop still runs, and the Replace button is still
    // built below it.
    if (options.empty()) {
        auto *none =
            ui::label(QStringLiteral("No phones in stock"), theme::Text::Body, muted, column);
        none->setObjectName(QStringLiteral("noPhones"));
        col->addWidget(none);
    }
    auto *group = new QButtonGroup(column);
    group->setExclusive(true);
    int n = 0;
    // Entries that are not objects are skipped before the counter moves, so the option_N names
    // number only the rows that are shown.
    for (const json::value &entry : options) {
        if (!entry.is_object())
            continue;
        const json::object &option = entry.get_object();
        const json::value value = optionValue(option);
        auto *radio = new QRadioButton();
        radio->setObjectName(QStringLiteral("optionRadio"));
        auto *row = new OptionRow(radio, column);
        row->setObjectName(QStringLiteral("option_%1").arg(n++));
        row->setLook(theme::Surface::Card);
        row->setHoverFill(QColor(theme::rowHover));
        auto *rh = new QHBoxLayout(row);
        rh->setContentsMargins(12, 10, 14, 10);
        rh->setSpacing(10);
        radio->setParent(row);
        rh->addWidget(radio);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *title = ui::label(sales::lookupTitle(option), theme::Text::BodyStrong, ink, row);
        title->setObjectName(QStringLiteral("optionTitle"));
        title->setWordWrap(true);
        texts->addWidget(title);
        // The subtitle is the first IMEI and the sale price as money, separated by two spaces.
        const QString subtitle = common::str(json::at(option, "imei1")) + QStringLiteral("  ") +
                                 common::money(common::numOf(json::at(option, "sale_price")));
        auto *sub = ui::label(subtitle, theme::Text::Detail, muted, row);
        sub->setObjectName(QStringLiteral("optionSubtitle"));
        texts->addWidget(sub);
        rh->addLayout(texts, 1);
        // This is checked before the toggled handler is connected, so restoring the earlier choice
        // on a reload does not call choose again.
        radio->setChecked(sameValue(value, m_chosen));
        group->addButton(radio);
        // The exclusive group unchecks the other radios; only the row turning on records its own
        // captured value.
        connect(radio, &QRadioButton::toggled, this, [self, value](bool on) {
            if (on && self)
                self->choose(value);
        });
        col->addWidget(row);
    }

    col->addSpacing(8);
    auto *replace = new Tap(column);
    replace->setObjectName(QStringLiteral("replaceButton"));
    common::keepClearOfNotices(replace);
    replace->setProperty("main", true);
    replace->setCursor(Qt::PointingHandCursor);
    // The task _save returns is not awaited here; _save guards its own re-entry through isBusy.
    connect(replace, &QPushButton::clicked, this, [self] {
        if (self)
            self->_save();
    });
    m_replace = replace;
    refresh();
    col->addWidget(replace);
    col->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// Does nothing until _form has built the button, because onBusy may fire before the options load.
void ReplaceScreen::refresh()
{
    if (m_replace) {
        const bool busy = isBusy();
        m_replace->setEnabled(!busy);
        m_replace->setText(busy ? QStringLiteral("Saving...") : QStringLiteral("Replace"));
    }
}

QCoro::Task<void> ReplaceScreen::_save()
{
    if (isBusy())
        co_return;
    if (m_chosen.is_null()) {
        common::toast(this, QStringLiteral("Select the replacement phone"));
        co_return;
    }
    // The form's own check runs after the chosen-phone test; when it fails, nothing is posted.
    if (!m_form->check())
        co_return;
    QPointer<ReplaceScreen> self = this;
    auto save = m_form->post(itemPath() + QStringLiteral("/replace"), requestBody());
    const auto result = co_await save;
    // A reply without a body still means the phone was replaced: only a failure keeps the
    // screen open, so that the same replacement is not sent twice.
    if (!result || !self)
        co_return;
    // The toast and the close go through self, the pointer checked after the await, rather than
    // through this.
    common::toast(self, QStringLiteral("Phone replaced"));
    nav::closeByProgram(self, true);
}
