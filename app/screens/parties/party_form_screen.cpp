/*
 * Builds the add-or-edit form for a customer or supplier and sends it to the server. The
 * constructor takes the state code from the record being edited. build then lays out the inputs on
 * a Form that holds the save bar and its runner, and fills each text input from the record through
 * start. On save, requestBody gathers the inputs and _save posts a new party or puts an edited one
 * under its id. The screen then closes by program with the saved record, or with the sent body
 * plus the known id when the reply has no id.
 */
#include "screens/parties/party_form_screen.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_banner.h"
#include "components/form_card.h"
#include "components/form_page.h"
#include "components/save_bar.h"
#include "components/v_app_bar.h"
#include "kit/lookup_drops.h"
#include "net/api.h"
#include "screens/parties/data/party_figures.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
// The form's runner shows this when a save ends with no answer at all, so a save that did reach
// the server is not repeated blindly.
const QString kPartyMaybeSaved = QStringLiteral(
    "No answer from the server. The party may have been saved: check the list before saving "
    "again.");
} // namespace

PartyFormScreen::PartyFormScreen(QString kind, std::optional<json::object> party, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_party(std::move(party))
{
    setObjectName(QStringLiteral("PartyFormScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    if (m_party) {
        // Only the state code is read here: the state drop writes m_stateCode through its
        // callback, so it is never read back from an input. For a new party it stays empty until a
        // state is picked.
        if (const json::value *code = json::first(*m_party, {"state_code"}))
            m_stateCode = json::text(*code);
    }
    build();
}

// Gives an input's starting text: the record's value under key as text, or empty for a new party
// or a missing key. build looks each text input up by its object name, and requestBody writes it
// back under the same name, so those names must match the record's keys.
QString PartyFormScreen::start(const char *key) const
{
    if (m_party) {
        if (const json::value *v = json::first(*m_party, {key}))
            return json::text(*v);
    }
    return {};
}

bool PartyFormScreen::busy() const
{
    return m_form->isBusy();
}

void PartyFormScreen::build()
{
    const QString one = sup() ? QStringLiteral("supplier") : QStringLiteral("customer");
    const QString One = sup() ? QStringLiteral("Supplier") : QStringLiteral("Customer");

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(
        new VAppBar((editing() ? QStringLiteral("Edit ") : QStringLiteral("New ")) + One));
    auto *page = new FormPage(this);
    root->addWidget(page, 1);

    auto *banner = page->add(new FormBanner(
        sup() ? QStringLiteral("truck") : QStringLiteral("person"),
        editing() ? common::str(*m_party, "name") : QStringLiteral("Add a ") + one,
        sup() ? QStringLiteral("Who you buy stock from. Dues and purchases are tracked here.")
              : QStringLiteral("Saved customers can be picked quickly while billing.")));
    banner->setObjectName(QStringLiteral("formBanner"));
    page->addSpacing(8);

    m_form = new Form(this);
    m_name = m_form->field(QStringLiteral("name"), sup() ? QStringLiteral("Supplier / firm name")
                                                         : QStringLiteral("Customer name"));
    m_name->setRequired(true)->setIcon(QStringLiteral("person"))->setKind(Field::Kind::Name);
    m_mobile = m_form->field(QStringLiteral("mobile"), QStringLiteral("Mobile"));
    m_mobile->setKind(Field::Kind::Phone)->setMaxLength(10)->setIcon(QStringLiteral("phone"));
    m_email = m_form->field(QStringLiteral("email"), QStringLiteral("Email"));
    m_email->setKind(Field::Kind::Email)->setIcon(QStringLiteral("mail"));
    page->add(new FormCard(QStringLiteral("person"), QStringLiteral("Basic details"), {},
                           {m_name, m_mobile, m_email}));

    m_address = m_form->field(QStringLiteral("address"), QStringLiteral("Address"), 2);
    m_address->setIcon(QStringLiteral("home"))->setMaxLength(Field::addressLimit);
    Drop *state =
        m_form->add(QStringLiteral("state_code"),
                    common::stateDrop(m_stateCode.value_or(QString()),
                                      [this](const QString &code) { m_stateCode = code; }));
    m_gstin = m_form->field(QStringLiteral("gstin"), QStringLiteral("GSTIN (for B2B)"));
    m_gstin->setIcon(QStringLiteral("shield"))
        ->setRule(inputs::Rule::Gstin)
        ->setMaxLength(inputs::gstinLength);
    page->add(new FormCard(QStringLiteral("map"), QStringLiteral("Address & tax"),
                           QStringLiteral("State decides CGST+SGST or IGST on bills"),
                           {m_address, state, m_gstin}));

    // Only suppliers get the opening balance card; for customers m_opening stays null, and both
    // build and requestBody check it before use.
    if (sup()) {
        m_opening =
            m_form->decimal(QStringLiteral("opening_balance"), QStringLiteral("Opening balance"));
        m_opening->setIcon(QStringLiteral("rupee"));
        page->add(new FormCard(QStringLiteral("wallet"), QStringLiteral("Opening balance"),
                               QStringLiteral("Amount you already owe from before"), {m_opening}));
    }
    // Filled only after every input exists. The decimal opening balance is not in this list and is
    // filled on its own.
    for (Field *f : {m_name, m_mobile, m_email, m_address, m_gstin})
        f->setText(start(qPrintable(f->objectName())));
    if (m_opening)
        m_opening->setText(start("opening_balance"));

    auto *bar = page->setSaveBar(new SaveBar(
        editing() ? QStringLiteral("Save changes") : QStringLiteral("Save ") + one,
        editing() ? QStringLiteral("check") : QStringLiteral("add"), false, [this] { _save(); }));
    m_form->setSaveBar(bar);
    // Together with the spacing and save bar above, the runner is set up once here, before any
    // save can start.
    m_form->runner()->setUnknownOutcome(kPartyMaybeSaved);
    setFocusProxy(m_name);
}

// Blank text inputs are left out of the body instead of being sent as empty strings, and
// state_code goes in only once a state is known. A supplier's opening balance is always sent: an
// empty input gives the number null and is replaced with the integer 0.
json::object PartyFormScreen::requestBody() const
{
    json::object body;
    if (m_stateCode)
        body["state_code"] = json::js(*m_stateCode);
    for (Field *f : {m_name, m_mobile, m_email, m_address, m_gstin}) {
        const QString t = f->text().trimmed();
        if (!t.isEmpty())
            body[f->objectName().toStdString()] = json::js(t);
    }
    if (m_opening) {
        const json::value n = m_opening->number();
        body["opening_balance"] = n.is_null() ? json::value(std::int64_t(0)) : n;
    }
    return body;
}

QCoro::Task<void> PartyFormScreen::_save()
{
    // "1,500" or "abc" is no amount: saving it as 0 would wipe out what is owed.
    if (m_form->isBusy() || !m_form->check())
        co_return;
    // The body is taken before the await, so what is sent is the input as it stood when Save was
    // pressed.
    const json::object body = requestBody();
    json::value partyId;
    if (m_party) {
        if (const json::value *v = json::at(*m_party, "id"))
            partyId = *v;
    }
    // The screen can close while the request runs. self then turns null, and nothing after the
    // await may touch this.
    QPointer<PartyFormScreen> self = this;
    // An edit goes to PUT /kind/<id> and a new party to POST /kind. For example, editing a
    // supplier puts to "/suppliers/" followed by Api::seg of its id.
    auto save =
        m_party ? m_form->put(
                      QStringLiteral("/") + m_kind + QStringLiteral("/") + Api::seg(partyId), body)
                : m_form->post(QStringLiteral("/") + m_kind, body);
    const std::optional<json::value> reply = co_await save;
    // No reply ends the save and leaves the screen as it is.
    if (!self || !reply)
        co_return;
    const QString one = sup() ? QStringLiteral("supplier") : QStringLiteral("customer");
    // An answer without a body leaves the form open; what the user typed stays.
    if (reply->is_null()) {
        common::toast(this, editing()
                                ? QStringLiteral("Saved. The server sent nothing back to show.")
                                : QStringLiteral("The server did not send the new ") + one +
                                      QStringLiteral(" back. Check the list before saving "
                                                     "again."));
        co_return;
    }
    // The record may come wrapped under "data" or as the bare object. Any other reply leaves saved
    // empty, and the id check below then decides.
    json::object saved;
    if (const json::object *data = json::objectAt(*reply, "data"))
        saved = *data;
    else if (reply->is_object())
        saved = reply->get_object();
    // The party goes on to other screens (a bill, a purchase) by its id: a record without one
    // is no party to hand on. An edit knows its id; a new party without one stays here.
    if (!common::idOf(saved)) {
        if (!common::idOf(partyId)) {
            common::toast(this, QStringLiteral("The server did not send the new ") + one +
                                    QStringLiteral(" back. Check the list before saving again."));
            co_return;
        }
        // Falls back to what was sent, tagged with the id the edit already knew, so the opener
        // still gets the party's fields.
        saved = body;
        saved["id"] = partyId;
    }
    nav::closeByProgram(this, saved);
}
