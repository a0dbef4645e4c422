#include "screens/parties/party_form_screen.h"

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form_banner.h"
#include "components/form_card.h"
#include "components/save_bar.h"
#include "components/v_app_bar.h"
#include "kit/lookup_drops.h"
#include "net/api.h"
#include "screens/sales/data/pos_model.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char *const textKeys[] = {"name", "mobile", "email", "address", "gstin", "opening_balance"};

} // namespace

PartyFormScreen::PartyFormScreen(QString kind, std::optional<json::object> party, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_party(std::move(party))
{
    setObjectName(QStringLiteral("PartyFormScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    for (const char *key : textKeys) {
        QString text;
        if (m_party) {
            if (const json::value *v = json::first(*m_party, {key}))
                text = json::text(*v);
        }
        m_c.insert(QLatin1String(key), text);
    }
    if (m_party) {
        if (const json::value *code = json::first(*m_party, {"state_code"}))
            m_stateCode = json::text(*code);
    }
    build();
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

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One centred column, never wider than the cards, so banner and cards line up on wide
    // windows.
    auto *body = new QWidget();
    auto *centre = new QHBoxLayout(body);
    centre->setContentsMargins(14, 14, 14, 14);
    auto *column = new QWidget(body);
    column->setMaximumWidth(1000);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    auto *banner = new FormBanner(
        sup() ? QStringLiteral("truck") : QStringLiteral("person"),
        editing() ? common::str(*m_party, "name") : QStringLiteral("Add a ") + one,
        sup() ? QStringLiteral("Who you buy stock from. Dues and purchases are tracked here.")
              : QStringLiteral("Saved customers can be picked quickly while billing."));
    banner->setObjectName(QStringLiteral("formBanner"));
    col->addWidget(banner);
    col->addSpacing(8);

    auto field = [&](const QString &key, const QString &label, int lines) {
        auto *f = new Field(label, lines);
        f->setObjectName(key);
        f->setText(m_c.value(key));
        f->onChanged([this, key](const QString &t) { m_c[key] = t; });
        m_fields.insert(key, f);
        return f;
    };

    Field *name =
        field(QStringLiteral("name"),
              sup() ? QStringLiteral("Supplier / firm name") : QStringLiteral("Customer name"), 1);
    name->setRequired(true)->setIcon(QStringLiteral("person"))->setKind(Field::Kind::Name);
    Field *mobile = field(QStringLiteral("mobile"), QStringLiteral("Mobile"), 1);
    mobile->setKind(Field::Kind::Phone)->setMaxLength(10)->setIcon(QStringLiteral("phone"));
    Field *email = field(QStringLiteral("email"), QStringLiteral("Email"), 1);
    email->setKind(Field::Kind::Email)->setIcon(QStringLiteral("mail"));
    // A centred card would shrink to its content on wide windows; it keeps the column's width.
    struct FillWidth final : QObject {
        QList<QPointer<FormCard>> cards;
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() == QEvent::Resize) {
                const int w = static_cast<QWidget *>(watched)->width();
                for (const auto &card : cards)
                    if (card)
                        card->card()->setMinimumWidth(std::min(w, 1000));
            }
            return false;
        }
    };
    auto *fill = new FillWidth(column);
    column->installEventFilter(fill);
    auto addCard = [&](FormCard *card) {
        fill->cards << card;
        col->addWidget(card);
    };
    addCard(new FormCard(QStringLiteral("person"), QStringLiteral("Basic details"), {},
                         {name, mobile, email}));

    Field *address = field(QStringLiteral("address"), QStringLiteral("Address"), 2);
    address->setIcon(QStringLiteral("home"));
    m_state = common::stateDrop(m_stateCode.value_or(QString()), [this](const QString &code) {
        m_stateCode = code;
        refresh();
    });
    Field *gstin = field(QStringLiteral("gstin"), QStringLiteral("GSTIN (for B2B)"), 1);
    gstin->setMaxLength(15)->setIcon(QStringLiteral("shield"));
    addCard(new FormCard(QStringLiteral("map"), QStringLiteral("Address & tax"),
                         QStringLiteral("State decides CGST+SGST or IGST on bills"),
                         {address, m_state, gstin}));

    if (sup()) {
        Field *opening =
            field(QStringLiteral("opening_balance"), QStringLiteral("Opening balance"), 1);
        opening->setKind(Field::Kind::Decimal)->setIcon(QStringLiteral("rupee"));
        addCard(new FormCard(QStringLiteral("wallet"), QStringLiteral("Opening balance"),
                             QStringLiteral("Amount you already owe from before"), {opening}));
    }
    col->addStretch(1);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    m_saveBar = new SaveBar(
        editing() ? QStringLiteral("Save changes") : QStringLiteral("Save ") + one,
        editing() ? QStringLiteral("check") : QStringLiteral("add"), false, [this] { _save(); });
    root->addWidget(m_saveBar);
    setFocusProxy(name->editor());
    refresh();
}

void PartyFormScreen::refresh()
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setError(m_errors.value(it.key()));
    m_state->setError(m_errors.value(QStringLiteral("state_code")));
    m_saveBar->setBusy(m_busy);
}

void PartyFormScreen::setServerErrors(const ApiException &e)
{
    m_errors.clear();
    for (const auto &kv : e.errors) {
        QString message;
        if (kv.value().is_array() && !kv.value().get_array().empty())
            message = json::text(kv.value().get_array().front());
        m_errors.insert(json::qs(kv.key()), message);
    }
    refresh();
}

QCoro::Task<void> PartyFormScreen::_save()
{
    if (m_busy)
        co_return;
    m_errors.clear();
    refresh();

    json::object body;
    if (m_stateCode)
        body["state_code"] = json::js(*m_stateCode);
    for (const char *key : {"name", "mobile", "email", "address", "gstin"}) {
        const QString t = m_c.value(QLatin1String(key)).trimmed();
        if (!t.isEmpty())
            body[key] = json::js(t);
    }
    if (sup()) {
        const QString opening = m_c.value(QStringLiteral("opening_balance")).trimmed();
        // "1,500" or "abc" is no amount: saving it as 0 would wipe out what is owed.
        if (!opening.isEmpty() && !sales::readNumber(opening)) {
            m_errors.insert(QStringLiteral("opening_balance"), QStringLiteral("Enter a number"));
            refresh();
            co_return;
        }
        const json::value n = sales::typedNumber(opening);
        body["opening_balance"] = n.is_null() ? json::value(std::int64_t(0)) : n;
    }

    json::value partyId;
    if (m_party) {
        if (const json::value *v = json::at(*m_party, "id"))
            partyId = *v;
    }
    const QString path =
        m_party ? QStringLiteral("/") + m_kind + QStringLiteral("/") + Api::seg(partyId)
                : QStringLiteral("/") + m_kind;
    const bool isNew = !m_party.has_value();

    QPointer<PartyFormScreen> self = this;
    std::function<QCoro::Task<json::value>()> action = [path, body, isNew]() {
        return isNew ? Api::post(path, body) : Api::put(path, body);
    };
    std::function<void(bool)> setBusy = [self](bool on) {
        if (!self)
            return;
        self->m_busy = on;
        self->refresh();
    };
    std::function<void(const ApiException &)> onValidation = [self](const ApiException &e) {
        if (self)
            self->setServerErrors(e);
    };
    const std::optional<json::value> reply =
        co_await common::busy(this, std::move(action), std::move(setBusy), std::move(onValidation));
    if (!self || !reply)
        co_return;
    // Saved, whatever the reply holds: staying open after a save without a body would invite a
    // second save and a duplicate party.
    json::object saved;
    if (const json::object *data = json::objectAt(*reply, "data"))
        saved = *data;
    else if (reply->is_object())
        saved = reply->get_object();
    else {
        saved = body;
        saved["id"] = partyId;
    }
    nav::close(this, saved);
}
