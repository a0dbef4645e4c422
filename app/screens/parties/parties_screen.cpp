/*
 * Builds the party list screen and the card that draws each party in it. PartiesScreen hands a
 * PagedList an endpoint path taken from its kind, a card builder and, outside pick mode, table
 * columns and an open handler. Every card tap and every table open ends in _tap. In pick mode _tap
 * closes the screen with the tapped record; otherwise it pushes the party's detail page and
 * reloads the list once that page closes. The add button pushes an empty party form, whose saved
 * record either ends the pick or leads to a reload.
 */
#include "screens/parties/parties_screen.h"

#include "base/format.h"
#include "components/add_button.h"
#include "components/elided_label.h"
#include "components/flow_layout.h"
#include "components/icons.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/paged_list.h"
#include "screens/parties/data/party_columns.h"
#include "screens/parties/data/party_figures.h"
#include "screens/parties/party_detail_screen.h"
#include "screens/parties/party_form_screen.h"

#include "screens/sales/links.h"
#include "session/meta.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

// ---- PartyCard ----

const std::pair<QColor, QColor> &PartyCard::colors(int index)
{
    static const std::pair<QColor, QColor> pairs[6] = {
        {QColor(theme::blueWash), QColor(theme::blueAction)},
        {QColor(theme::purpleWash), QColor(theme::purple)},
        {QColor(theme::greenTint), QColor(theme::green)},
        {QColor(theme::amberWash), QColor(theme::amberDark)},
        {QColor(theme::cyanWash), QColor(theme::cyan)},
        {QColor(theme::redWash), QColor(theme::red)},
    };
    // Folds any int, negative ones included, into 0..5. For -1, -1 % 6 is -1, plus 6 gives 5, the
    // red pair. For 13 the result is 1, the purple pair.
    return pairs[((index % 6) + 6) % 6];
}

QString PartyCard::initials(const QString &name)
{
    // Trimmed first so that a name of only blanks counts as empty and gets the question mark.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Built once and shared by every call; any run of whitespace separates words.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    QString out;
    // At most the first two words give a letter each. SkipEmptyParts keeps every word non-empty,
    // so at(0) always exists.
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        out += words[i].at(0);
    return out.toUpper();
}

int PartyCard::colorIndex(const QString &name)
{
    // Uses the name as the caller passes it, untrimmed. For "Ravi" the unit 'R' is 82 and 82 % 6
    // is 4, the cyan pair; a leading blank (32) gives 2, the green pair.
    return name.isEmpty() ? 0 : int(name.at(0).unicode() % 6);
}

QWidget *PartyCard::tag(const QString &text, const QColor &c)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("tag"));
    theme::pill(label, c);
    return label;
}

QWidget *PartyCard::round(const QString &icon, const QColor &c, const QString &link,
                          const QString &name)
{
    auto *b = new QToolButton();
    b->setObjectName(name);
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(icons::icon(icon, c));
    b->setIconSize(QSize(18, 18));
    // The link is also kept as a property, so it can be read back from the widget without a click.
    b->setProperty("link", link);
    theme::mark(b, "tinted");
    theme::tone(b, c);
    // The button itself is the connection's context, so the connection ends with the button. The
    // link is captured by value and does not depend on the caller's string.
    QObject::connect(b, &QToolButton::clicked, b, [b, link] { sales::openUrl(b, link); });
    return b;
}

PartyCard::PartyCard(const json::object &party, bool supplier, bool pick,
                     std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("partyCard"));
    // As tall as its width needs: the dues may take a line of their own (a button is otherwise
    // held to the height of its one-line size hint).
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    // The tap callback may be empty. The check keeps a click from calling an empty std::function,
    // which would throw.
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });

    const QString name = common::str(party, "name");
    const QString mobile = common::str(party, "mobile");
    // Read as a number; it decides the supplier's dues tag further down.
    const double balance = common::numOf(party, "balance_due");

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);

    // The initials sit on the darker colour of the pair picked from the name's first character.
    auto *avatar = new QLabel(initials(name), this);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    theme::text(avatar, theme::Text::Section);
    theme::mark(avatar, "fill", theme::roleName(colors(colorIndex(name)).second));
    theme::mark(avatar, "avatar");
    // The labels inside the card let mouse events through, so a press anywhere on the card reaches
    // the button.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto *title = new ElidedLabel(name, this);
    title->setLook(theme::Text::Item, QColor(theme::ink));
    title->setObjectName(QStringLiteral("name"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The name elides rather than widening the card, but keeps at least 40 px.
    title->setMinimumWidth(40);
    texts->addWidget(title);
    if (!mobile.isEmpty()) {
        auto *line = new QHBoxLayout();
        line->setSpacing(5);
        line->addWidget(ui::iconLabel(QStringLiteral("phone"), 13, QColor(theme::muted), this));
        // The stored mobile is shown behind a fixed +91 prefix.
        auto *m = ui::label(QStringLiteral("+91 ") + mobile, theme::Text::Detail,
                            QColor(theme::muted), this);
        m->setObjectName(QStringLiteral("mobile"));
        line->addWidget(m);
        line->addStretch(1);
        texts->addLayout(line);
    }
    // The GST number on a line of its own, then the state and the dues. The dues never give
    // way: where the call and chat buttons leave too little room beside the state, they go
    // whole onto a line of their own.
    QList<QList<QWidget *>> tagLines(2);
    if (const QString gstin = common::str(party, "gstin"); !gstin.isEmpty())
        tagLines[0] << tag(QStringLiteral("GST ") + gstin, QColor(theme::brand));
    if (const QString state = common::str(party, "state_code"); !state.isEmpty())
        tagLines[1] << tag(Meta::stateName(json::js(state)));
    // Only suppliers show dues on their card.
    if (supplier) {
        const json::value *due = json::first(party, {"balance_due"});
        // A balance above zero shows in red as Due with the amount. A balance of zero or below
        // shows No dues, but only when the record carries balance_due at all. Without that field
        // no dues tag is added.
        if (common::aboveZero(balance))
            tagLines[1] << tag(QStringLiteral("Due ") + common::money(balance), QColor(theme::red));
        else if (due)
            tagLines[1] << tag(QStringLiteral("No dues"), QColor(theme::green));
    }
    // Each non-empty group becomes its own flowing line, so the GST tag never shares a line with
    // the state and dues. Empty groups add nothing.
    for (const auto &tags : tagLines) {
        if (tags.isEmpty())
            continue;
        // Made without a parent; the texts layout takes it over when it is added.
        auto *line = new FlowLayout(nullptr, 6, 4);
        for (QWidget *t : tags) {
            // The tags were built without a parent, so the card adopts them here before they join
            // the flow.
            t->setParent(this);
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(t);
        }
        texts->addLayout(line);
    }
    row->addLayout(texts, 1);

    // In pick mode a chevron replaces the call and chat buttons. Outside pick mode a party without
    // a mobile gets neither button.
    if (pick) {
        row->addWidget(
            ui::iconLabel(QStringLiteral("chevron_right"), 20, QColor(theme::muted), this));
    } else if (!mobile.isEmpty()) {
        // The number goes into the links as digits only.
        QWidget *call = round(QStringLiteral("phone"), QColor(theme::brand), sales::telLink(mobile),
                              QStringLiteral("call"));
        QWidget *chat = round(QStringLiteral("chat"), QColor(theme::green), sales::chatLink(mobile),
                              QStringLiteral("chat"));
        // round builds parentless buttons, so the card takes them as children.
        call->setParent(this);
        chat->setParent(this);
        call->setToolTip(QStringLiteral("Call"));
        chat->setToolTip(QStringLiteral("WhatsApp"));
        row->addWidget(call);
        row->addWidget(chat);
    }
}

QSize PartyCard::sizeHint() const
{
    // The layout's hint follows the lines and buttons the constructor added. The fixed size is a
    // fallback for a card with no layout.
    return layout() ? layout()->sizeHint() : QSize(300, 64);
}

void PartyCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px border lies on whole pixels and is not cut at the widget
    // edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 10, 10);
    // A hovered or pressed card gets the hover tint; any other card is white.
    p.fillPath(path, m_hover || isDown() ? QColor(theme::rowHover) : QColor(Qt::white));
    // The keyboard's card shows the focus ring every control shows.
    p.setPen(
        QPen(hasFocus() ? QColor(theme::focus) : QColor(theme::cardLine), hasFocus() ? 2.0 : 1.0));
    p.drawPath(path);
}

void PartyCard::enterEvent(QEnterEvent *e)
{
    // m_hover is set here and cleared in leaveEvent. update() repaints so that paintEvent picks up
    // the new fill.
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void PartyCard::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// ---- PartiesScreen ----

PartiesScreen::PartiesScreen(QString kind, bool pick, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_pick(pick)
{
    setObjectName(QStringLiteral("PartiesScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    // sup() reads m_kind, which the initialiser list has already moved in, so the title can depend
    // on it.
    const QString one = sup() ? QStringLiteral("supplier") : QStringLiteral("customer");
    const QString title = m_pick
                              ? QStringLiteral("Select ") + one
                              : (sup() ? QStringLiteral("Suppliers") : QStringLiteral("Customers"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *bar = new VAppBar(title);
    root->addWidget(bar);

    PagedList::Options o;
    // The kind doubles as the path, e.g. /customers, and as the empty text, No customers yet.
    o.path = QStringLiteral("/") + m_kind;
    o.emptyText = QStringLiteral("No ") + m_kind + QStringLiteral(" yet");
    o.searchable = true;
    o.hint = QStringLiteral("Search name or mobile");
    o.flat = true;
    o.pickOnEnter = m_pick;
    // Pick mode keeps the cards in every width.
    if (!m_pick) {
        // Columns and onOpen are set only outside pick mode. A table open and a card tap both lead
        // to the same _tap.
        o.columns = parties::listColumns();
        // The QPointer makes an open that arrives after the screen is gone do nothing.
        o.onOpen = [self = QPointer<PartiesScreen>(this)](const json::object &party,
                                                          std::function<void()>) {
            if (self)
                self->_tap(party);
        };
    }
    // In both modes every item is a card whose tap carries its own copy of the party record to
    // _tap.
    o.itemBuilder = [this](QWidget *, const json::object &party,
                           std::function<void()>) -> QWidget * {
        auto onTap = [self = QPointer<PartiesScreen>(this), party] {
            if (self)
                self->_tap(party);
        };
        return new PartyCard(party, sup(), m_pick, onTap);
    };
    m_list = new PagedList(std::move(o), this);
    m_list->setObjectName(QStringLiteral("partyList"));
    root->addWidget(m_list, 1);

    // The last argument places the button: here it goes among the app bar's actions.
    m_add = new AddButton(QStringLiteral("add"),
                          sup() ? QStringLiteral("Add Supplier") : QStringLiteral("Add Customer"),
                          this, [bar](QWidget *b) { bar->addAction(b); });
    m_add->setObjectName(QStringLiteral("addParty"));
    // _add returns a task that is not awaited; the click only starts it.
    connect(m_add, &QPushButton::clicked, this, [this] { _add(); });
    // Focus given to the screen goes on to the list.
    setFocusProxy(m_list);
}

void PartiesScreen::reload()
{
    m_list->reload();
}

QCoro::Task<void> PartiesScreen::_tap(json::object party)
{
    if (m_pick) {
        // The bill or purchase knows its party by the id.
        if (!common::idOf(party)) {
            common::toast(this,
                          QStringLiteral("The server sent this ") +
                              (sup() ? QStringLiteral("supplier") : QStringLiteral("customer")) +
                              QStringLiteral(" without an id: it cannot be picked."));
            co_return;
        }
        // The screen leaves with the party record as its result, for whoever pushed it.
        nav::leavePage(this, party);
        co_return;
    }
    // The party's own page; the list starts over when it closes, whatever happened there.
    QPointer<PartiesScreen> self = this;
    // A missing id is passed on as a null value. The detail page builds its path from whatever it
    // gets.
    const json::value *id = json::first(party, {"id"});
    const json::value partyId = id ? *id : json::value();
    // The push completes when the detail page closes; its result is not used.
    co_await nav::push(this, new PartyDetailScreen(m_kind, partyId));
    // The screen may have been closed meanwhile, so the guard is checked before the reload.
    if (nav::isOpen(self))
        self->reload();
}

QCoro::Task<void> PartiesScreen::_add()
{
    // Guards against the screen going away while the form is open.
    QPointer<PartiesScreen> self = this;
    // Passing no party opens the form for a new record.
    const json::value saved = co_await nav::push(this, new PartyFormScreen(m_kind, std::nullopt));
    // Back without saving, or a screen that has gone, ends here with nothing reloaded.
    if (!self || !saved.is_object())
        co_return;
    // The new party is the one chosen; the form closes only with a party it can name by id.
    if (m_pick && common::idOf(saved.get_object())) {
        nav::closeByProgram(this, saved);
        co_return;
    }
    // In browse mode, or when the saved record lacks an id, the list is read again so the new
    // party shows.
    reload();
}
