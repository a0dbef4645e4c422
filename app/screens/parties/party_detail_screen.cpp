/*
 * Shows one party's page. A loader fetches the record from the kind's endpoint and builds a
 * scrolling column: profile, balance, contact details when present, and bills. Below it sits a New
 * Bill or New Purchase bar that stays outside the loaded content. Edit, a new bill and a changed
 * bill tile all go through _reload, which marks the page changed and loads again; F5 and the
 * refresh action load without marking. Back and a successful delete close the page with a boolean
 * result. Delete asks for confirmation first and holds the page until the server answers.
 */
#include "screens/parties/party_detail_screen.h"

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/fit_label.h"
#include "components/flow_layout.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/parties/data/party_figures.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/purchases/links.h"
#include "screens/sales/data/sale_columns.h"
#include "screens/sales/links.h"
#include "session/meta.h"
#include "ui/hold.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caps both the content column and the bottom bar's column, so on wide windows the button lines up
// with the panels above it.
constexpr int maxContentWidth = 860;

// The coloured band of the profile, with the kind's large faint icon cut off at its top right.
class Band final : public Surface {
public:
    Band(const QColor &fill, const QString &icon, QWidget *parent) : Surface(parent), m_icon(icon)
    {
        // Only the top corners are rounded, as the band sits at the top of the profile panel.
        setFill(fill)->setRadius(12, TopLeft | TopRight);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // The base surface paints the fill first; the icon goes over it.
        Surface::paintEvent(e);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Clipping to the band's own rounded shape keeps the oversized icon inside it.
        p.setClipPath(shape(QRectF(rect())));
        // The 150 px square runs from width - 118 to width + 32 and from -34 to 116. Its right and
        // top parts therefore fall outside the band and are cut off.
        icons::paint(p, m_icon, QRectF(width() - 118, -34, 150, 150),
                     theme::color(theme::whiteGlass));
    }

private:
    QString m_icon;
};

// One of the four actions under the profile: a tinted round icon over its caption. Without an
// action it is drawn at 40 % and takes neither focus nor taps.
class ProfileAction final : public QAbstractButton {
public:
    ProfileAction(const QString &icon, const QString &caption, const QColor &c, bool active,
                  QWidget *parent)
        : QAbstractButton(parent), m_icon(icon), m_color(c), m_active(active)
    {
        setText(caption);
        // An inactive action shows no hand cursor, takes no focus and gets no hover events. The
        // dimmed property lets style sheets tell it apart.
        setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
        setAttribute(Qt::WA_Hover, active);
        setProperty("dimmed", !active);
        // 70 px is the height the painting needs: the circle spans 6 to 48 and the caption 52 to
        // 70.
        setMinimumSize(64, 70);
    }
    bool isActive() const { return m_active; }
    QSize sizeHint() const override { return {76, 72}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Everything painted below, caption included, is drawn at 40 % opacity when there is no
        // action.
        p.setOpacity(m_active ? 1.0 : 0.4);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        // Only active actions get the hover fill, shown on hover or while pressed.
        if (m_active && (underMouse() || isDown())) {
            QPainterPath path;
            path.addRoundedRect(r, 10, 10);
            p.fillPath(path, QColor(theme::rowHover));
        }
        if (hasFocus()) {
            p.setPen(QPen(QColor(theme::focus), 1.5));
            p.drawRoundedRect(r, 10, 10);
        }
        // A 42 px circle centred across the width; at the hinted width of 76 px it starts at x =
        // 17.
        const QRectF circle((width() - 42) / 2.0, 6, 42, 42);
        p.setPen(Qt::NoPen);
        // The circle is the action's colour at 12 % alpha, and the icon is the colour itself.
        p.setBrush(ui::withAlpha(m_color.rgb(), 0.12));
        p.drawEllipse(circle);
        // The 11 px inset on each side leaves a 20 by 20 icon inside the circle.
        icons::paint(p, m_icon, circle.adjusted(11, 11, -11, -11), m_color);
        QFont f = theme::font(theme::Text::CaptionStrong);
        p.setFont(f);
        p.setPen(QColor(theme::ink));
        // The caption takes the full width in the 18 px band below the circle.
        p.drawText(QRectF(0, 52, width(), 18), Qt::AlignHCenter | Qt::AlignVCenter, text());
    }

private:
    QString m_icon;
    QColor m_color;
    bool m_active;
};

Surface *panel(QWidget *parent = nullptr)
{
    auto *s = new Surface(parent);
    s->setLook(theme::Surface::Panel);
    return s;
}

QWidget *stat(const QString &caption, const QString &value, const QColor &c, const QString &name)
{
    auto *box = new QWidget();
    box->setObjectName(name);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(ui::label(caption, theme::Text::CaptionStrong, QColor(theme::muted), box));
    auto *figure = new FitLabel(value, theme::Text::Item, c, box);
    // Fixed at 23 px (15 + 8) so that every stat keeps one height. The figure's size may go down
    // to the 9 px minimum set for it.
    figure->setFixedHeight(15 + 8);
    figure->setMinimumPixelSize(9);
    figure->setObjectName(QStringLiteral("value"));
    // The value doubles as the accessible name, so screen readers read the amount.
    figure->setAccessibleName(value);
    v->addWidget(figure);
    return box;
}

} // namespace

namespace {
// The party and the list it stands in, as the user knows them: "customer", "Customers".
std::pair<QString, QString> partyAndList(const QString &kind)
{
    // Any kind other than suppliers is taken as customers.
    if (kind == QLatin1String("suppliers"))
        return {QStringLiteral("supplier"), QStringLiteral("Suppliers")};
    return {QStringLiteral("customer"), QStringLiteral("Customers")};
}
} // namespace

// A delete whose answer did not come may have been carried out: the list, read again, tells.
QString PartyDetailScreen::deleteUnknown(const QString &kind)
{
    const auto [party, list] = partyAndList(kind);
    // Covers an unknown outcome whose status is not a gateway's.
    return QStringLiteral("No answer from the server. The %1 may be deleted already: refresh %2 "
                          "to see whether it is still there.")
        .arg(party, list);
}

QString PartyDetailScreen::deleteGateway(const QString &kind)
{
    const auto [party, list] = partyAndList(kind);
    // Covers a gateway status of 502 to 504 standing in the server's place.
    return QStringLiteral("The server may have deleted the %1 already: refresh %2 to see "
                          "whether it is still there.")
        .arg(party, list);
}

std::pair<QColor, QColor> PartyDetailScreen::colors(bool supplier)
{
    // The first colour of each pair goes to the avatar text and the bottom button; the second
    // fills the profile band.
    if (supplier)
        return {QColor(theme::teal), QColor(theme::navy)};
    return {QColor(theme::lightBlue), QColor(theme::brand)};
}

PartyDetailScreen::PartyDetailScreen(QString kind, json::value id, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_id(std::move(id))
{
    setObjectName(QStringLiteral("PartyDetailScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    // The screen takes focus so that F5 in keyPressEvent can reach it.
    setFocusPolicy(Qt::StrongFocus);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The lambdas kept by the bar and the loader hold this guard rather than a bare pointer.
    QPointer<PartyDetailScreen> self = this;
    // Pulling down (F5, the refresh button) loads again without counting as a change.
    auto *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->m_loader->reload();
    });
    root->addWidget(new VAppBar(sup() ? QStringLiteral("Supplier") : QStringLiteral("Customer"),
                                QList<QWidget *>{refresh}, this));

    // For example /suppliers/ followed by the id as Api::seg renders it. The path is fixed for the
    // page's lifetime.
    const QString path = QStringLiteral("/") + m_kind + u'/' + Api::seg(m_id);
    m_loader = new Loader(
        [path]() -> QCoro::Task<json::value> {
            const json::value reply = co_await Api::get(path);
            // No party in the reply is a failed load: its Edit would save blanks.
            co_return json::value(api::recordOf(reply));
        },
        [self](QWidget *, const json::value &data, std::function<void()>) -> QWidget * {
            // A builder that runs after the screen is gone returns an empty widget.
            return self ? self->_content(data) : new QWidget();
        },
        this);
    m_loader->setObjectName(QStringLiteral("partyLoader"));
    root->addWidget(m_loader, 1);

    // The bottom bar stands outside the loaded content: usable while loading and after a
    // failed load.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    theme::surface(bar, theme::Surface::Bar);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 12, 12);
    // The bottom button is filled with the pair's first colour.
    const QColor first = colors(sup()).first;
    m_bottom = new Tap(sup() ? QStringLiteral("New Purchase") : QStringLiteral("New Bill"), bar);
    m_bottom->setObjectName(QStringLiteral("newBill"));
    m_bottom->setCursor(Qt::PointingHandCursor);
    m_bottom->setIcon(icons::icon(
        sup() ? QStringLiteral("business_add") : QStringLiteral("point_of_sale"), Qt::white));
    m_bottom->setIconSize(QSize(20, 20));
    m_bottom->setMinimumHeight(50);
    theme::text(m_bottom, theme::Text::Item);
    theme::mark(m_bottom, "fill", theme::roleName(first));
    theme::mark(m_bottom, "action", QStringLiteral("party"));
    theme::mark(m_bottom, "shade");
    // _newBill's task runs on its own; the click does not wait for it.
    connect(m_bottom, &QPushButton::clicked, this, [this] { _newBill(); });
    auto *barColumn = new QWidget(bar);
    // Uses the same cap as the content column, so the button stays as wide as the panels.
    barColumn->setMaximumWidth(maxContentWidth);
    auto *bc = new QHBoxLayout(barColumn);
    bc->setContentsMargins(0, 0, 0, 0);
    bc->addWidget(m_bottom);
    barRow->addWidget(barColumn);
    root->addWidget(bar);
}

void PartyDetailScreen::keyPressEvent(QKeyEvent *e)
{
    // F5 reloads without marking the page changed, just as the refresh action does.
    if (e->key() == Qt::Key_F5) {
        m_loader->reload();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool PartyDetailScreen::handleBack()
{
    // Closes with m_changed, which becomes true once anything went through _reload. Returning true
    // reports that the back has been dealt with here.
    nav::closeByProgram(this, m_changed);
    return true;
}

QCoro::Task<void> PartyDetailScreen::_reload()
{
    // Marked before loading, so the page is still reported as changed even if the reload fails.
    m_changed = true;
    // The loader is guarded in case it has been destroyed by the time of the reload.
    QPointer<Loader> loader = m_loader;
    if (loader)
        co_await loader->reload();
}

QWidget *PartyDetailScreen::_content(const json::value &data)
{
    // Data that is not an object gives an empty record, so get_object is never called on it.
    const json::object party = data.is_object() ? data.get_object() : json::object{};
    // The last loaded record is kept on the screen.
    m_party = party;
    // figuresOf gives the stats and the bill list that the balance and bills panels need.
    const parties::PartyFigures f = parties::figuresOf(party, sup());

    auto *scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("partyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Scrolling is vertical only: the column follows the page width, up to 860 px.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(12, 12, 12, 24);
    auto *column = new QWidget(page);
    column->setObjectName(QStringLiteral("partyContent"));
    column->setMaximumWidth(maxContentWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    col->addWidget(_profile(party));
    col->addWidget(_balance(f.firstStat, int(f.bills.size()), f.due, f.opening, f.paid));
    // _contact returns null when there is neither an email nor an address, and then no section is
    // added.
    if (QWidget *contact = _contact(party))
        col->addWidget(contact);
    col->addWidget(_bills(f.bills));
    // The stretch keeps the panels at the top when they are shorter than the page.
    col->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

QWidget *PartyDetailScreen::_profile(const json::object &party)
{
    const auto [first, second] = colors(sup());
    auto *card = panel();
    card->setObjectName(QStringLiteral("profile"));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(1, 1, 1, 10);
    v->setSpacing(8);

    // The band is filled with the second colour and shows a truck for suppliers and a person for
    // customers.
    auto *band = new Band(second, sup() ? QStringLiteral("truck") : QStringLiteral("person"), card);
    auto *h = new QHBoxLayout(band);
    h->setContentsMargins(16, 18, 16, 18);
    h->setSpacing(14);
    const QString name = common::str(party, "name");
    auto *avatar = new QLabel(PartyCard::initials(name), band);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFixedSize(62, 62);
    avatar->setAlignment(Qt::AlignCenter);
    // The initials are drawn in the pair's first colour.
    theme::text(avatar, theme::Text::Figure, first);
    theme::mark(avatar, "avatar", QStringLiteral("outline"));
    h->addWidget(avatar, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto *caption = ui::label(sup() ? QStringLiteral("SUPPLIER") : QStringLiteral("CUSTOMER"),
                              theme::Text::Tag, QColor(theme::onNavyMuted), band);
    theme::mark(caption, "spaced");
    texts->addWidget(caption);
    // The name may wrap to two lines before it is clamped.
    auto *title = new ClampLabel(name, 2, band);
    title->setObjectName(QStringLiteral("partyName"));
    title->setLook(theme::Text::Headline, Qt::white);
    texts->addWidget(title);
    const QString mobile = common::str(party, "mobile");
    if (!mobile.isEmpty()) {
        auto *m = ui::label(QStringLiteral("+91 ") + mobile, theme::Text::BodyStrong,
                            QColor(theme::onNavyFaint), band);
        m->setObjectName(QStringLiteral("mobile"));
        texts->addWidget(m);
    }
    const QString gstin = common::str(party, "gstin");
    const QString state = common::str(party, "state_code");
    // The tag row is added only when there is a GST number or a state to show.
    if (!gstin.isEmpty() || !state.isEmpty()) {
        auto *tagsHost = new QWidget(band);
        auto *flow = new FlowLayout(tagsHost, 6, 6);
        flow->setContentsMargins(0, 4, 0, 0);
        // Each chip is a rounded white-wash surface holding a white icon and caption.
        auto tag = [tagsHost](const QString &icon, const QString &text) {
            auto *chip = new Surface(tagsHost);
            chip->setObjectName(QStringLiteral("profileTag"));
            chip->setFill(theme::color(theme::whiteWash))->setRadius(6);
            auto *c = new QHBoxLayout(chip);
            c->setContentsMargins(7, 3, 8, 3);
            c->setSpacing(5);
            c->addWidget(ui::iconLabel(icon, 13, Qt::white, chip));
            auto *l = ui::label(text, theme::Text::CaptionStrong, Qt::white, chip);
            l->setObjectName(QStringLiteral("tagText"));
            c->addWidget(l);
            return chip;
        };
        if (!gstin.isEmpty())
            flow->addWidget(tag(QStringLiteral("verified"), QStringLiteral("GST ") + gstin));
        if (!state.isEmpty())
            flow->addWidget(tag(QStringLiteral("location"), Meta::stateName(json::js(state))));
        texts->addWidget(tagsHost);
    }
    h->addLayout(texts, 1);
    v->addWidget(band);

    // Call, chat, edit and delete. Call and chat need a mobile; the number goes into the links
    // as digits only.
    QPointer<PartyDetailScreen> self = this;
    auto *actions = new QHBoxLayout();
    actions->setContentsMargins(10, 0, 10, 0);
    actions->setSpacing(6);
    // add captures card and actions by reference and is only called before this function returns.
    // An action is active exactly when a callback is given; an empty std::function gives a dimmed,
    // inert button.
    auto add = [&](const QString &icon, const QString &caption, QRgb colour, const QString &objName,
                   std::function<void()> act) {
        auto *a = new ProfileAction(icon, caption, QColor(colour), bool(act), card);
        a->setObjectName(objName);
        if (act)
            connect(a, &QAbstractButton::clicked, a, act);
        actions->addWidget(a, 1);
    };
    // Without a mobile, call and chat get empty callbacks and so are drawn dimmed.
    const bool hasMobile = !mobile.isEmpty();
    add(QStringLiteral("phone"), QStringLiteral("Call"), theme::blueAction,
        QStringLiteral("callAction"),
        hasMobile ? std::function<void()>([self, mobile] {
            if (self)
                sales::openUrl(self, sales::telLink(mobile));
        })
                  : std::function<void()>());
    add(QStringLiteral("chat"), QStringLiteral("WhatsApp"), theme::green,
        QStringLiteral("chatAction"),
        hasMobile ? std::function<void()>([self, mobile] {
            if (self)
                sales::openUrl(self, sales::chatLink(mobile));
        })
                  : std::function<void()>());
    // Edit and delete are always active. Each carries a copy of the record as it was loaded.
    add(QStringLiteral("edit"), QStringLiteral("Edit"), theme::purple, QStringLiteral("editAction"),
        [self, party] {
            if (self)
                self->_edit(party);
        });
    add(QStringLiteral("delete"), QStringLiteral("Delete"), theme::red,
        QStringLiteral("deleteAction"), [self, party] {
            if (self)
                self->_delete(party);
        });
    v->addLayout(actions);
    return card;
}

QWidget *PartyDetailScreen::_balance(double firstStat, int bills, double due, double opening,
                                     double paid)
{
    // A due of zero or below counts as settled. A due of 0 shows in green with SETTLED and the
    // verified icon; 150 shows in red with DUE and the wallet icon.
    const bool settled = !common::aboveZero(due);
    const QColor tone(settled ? theme::green : theme::red);
    auto *card = panel();
    card->setObjectName(QStringLiteral("balancePanel"));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(12);

    auto *top = new QHBoxLayout();
    top->setSpacing(12);
    top->addWidget(ui::iconTile(settled ? QStringLiteral("verified") : QStringLiteral("wallet"),
                                tone, 46, 24, card));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(1);
    texts->addWidget(ui::label(sup() ? QStringLiteral("You owe this supplier")
                                     : QStringLiteral("Customer owes you"),
                               theme::Text::DetailStrong, QColor(theme::muted), card));
    // The amount takes the same tone as the icon and the pill.
    auto *amount = ui::label(common::money(due), theme::Text::Figure, tone, card);
    amount->setObjectName(QStringLiteral("dueAmount"));
    texts->addWidget(amount);
    top->addLayout(texts, 1);
    auto *pill = ui::label(settled ? QStringLiteral("SETTLED") : QStringLiteral("DUE"),
                           theme::Text::CaptionStrong, tone, card);
    pill->setObjectName(QStringLiteral("duePill"));
    theme::pill(pill, tone);
    theme::mark(pill, "spaced");
    top->addWidget(pill, 0, Qt::AlignTop);
    v->addLayout(top);

    auto *line = new QFrame(card);
    line->setFixedHeight(1);
    theme::surface(line, theme::Surface::Divider);
    v->addWidget(line);

    auto *stats = new QHBoxLayout();
    stats->setSpacing(12);
    stats->addWidget(stat(sup() ? QStringLiteral("Purchased") : QStringLiteral("Billed"),
                          common::money(firstStat), QColor(theme::ink),
                          QStringLiteral("firstStat")),
                     1);
    stats->addWidget(stat(QStringLiteral("Paid"), common::money(paid), QColor(theme::green),
                          QStringLiteral("paidStat")),
                     1);
    // The third stat is the opening balance for suppliers and the number of bills for customers.
    if (sup())
        stats->addWidget(stat(QStringLiteral("Opening"), common::money(opening), QColor(theme::ink),
                              QStringLiteral("thirdStat")),
                         1);
    else
        stats->addWidget(stat(QStringLiteral("Bills"), common::count(bills), QColor(theme::ink),
                              QStringLiteral("thirdStat")),
                         1);
    v->addLayout(stats);
    return card;
}

QWidget *PartyDetailScreen::_section(const QString &icon, const QString &title,
                                     const QString &badge)
{
    auto *row = new QWidget();
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(2, 4, 2, 0);
    h->setSpacing(10);
    h->addWidget(ui::iconTile(icon, QColor(theme::brand), 30, 17, row));
    auto *t = ui::label(title, theme::Text::Section, QColor(theme::ink), row);
    t->setObjectName(QStringLiteral("sectionTitle"));
    h->addWidget(t);
    // No badge is shown when the text is empty, as for the contact section.
    if (!badge.isEmpty()) {
        auto *b = ui::label(badge, theme::Text::CaptionStrong, QColor(theme::ink), row);
        b->setObjectName(QStringLiteral("billCount"));
        theme::mark(b, "fill", QStringLiteral("amber"));
        theme::mark(b, "badge");
        h->addWidget(b);
    }
    h->addStretch(1);
    return row;
}

QWidget *PartyDetailScreen::_info(const QString &icon, const QString &label, const QString &value)
{
    auto *row = new QWidget();
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(10);
    h->addWidget(ui::iconLabel(icon, 17, QColor(theme::muted), row), 0, Qt::AlignTop);
    auto *l = ui::label(label, theme::Text::DetailStrong, QColor(theme::muted), row);
    // A fixed 64 px label column lines up the values of the Email and Address rows.
    l->setFixedWidth(64);
    h->addWidget(l, 0, Qt::AlignTop);
    auto *v = ui::label(value, theme::Text::BodyStrong, QColor(theme::ink), row);
    v->setObjectName(QStringLiteral("infoValue"));
    v->setWordWrap(true);
    // The value wraps and can be selected with the mouse for copying.
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(v, 1);
    return row;
}

QWidget *PartyDetailScreen::_contact(const json::object &party)
{
    const QString email = common::str(party, "email");
    const QString address = common::str(party, "address");
    // Returns null when both fields are empty; _content then adds nothing.
    if (email.isEmpty() && address.isEmpty())
        return nullptr;
    auto *box = new QWidget();
    box->setObjectName(QStringLiteral("contact"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(_section(QStringLiteral("contact"), QStringLiteral("Contact details"), {}));
    auto *card = panel(box);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(14, 8, 14, 8);
    rows->setSpacing(0);
    if (!email.isEmpty())
        rows->addWidget(_info(QStringLiteral("mail"), QStringLiteral("Email"), email));
    if (!address.isEmpty())
        rows->addWidget(_info(QStringLiteral("map"), QStringLiteral("Address"), address));
    v->addWidget(card);
    return box;
}

QWidget *PartyDetailScreen::_bills(const QList<json::object> &bills)
{
    auto *box = new QWidget();
    box->setObjectName(QStringLiteral("bills"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(_section(sup() ? QStringLiteral("inventory") : QStringLiteral("receipt"),
                          sup() ? QStringLiteral("Purchase bills") : QStringLiteral("Sales bills"),
                          common::count(double(bills.size()))));
    // With no bills, a placeholder panel takes the place of the tiles.
    if (bills.isEmpty()) {
        auto *empty = panel(box);
        empty->setObjectName(QStringLiteral("noBills"));
        auto *e = new QVBoxLayout(empty);
        e->setContentsMargins(16, 22, 16, 22);
        e->setSpacing(8);
        e->addWidget(ui::iconLabel(QStringLiteral("inbox"), 30, QColor(theme::faint), empty), 0,
                     Qt::AlignHCenter);
        auto *t = ui::label(sup() ? QStringLiteral("No purchases from this supplier yet")
                                  : QStringLiteral("No bills for this customer yet"),
                            theme::Text::BodyStrong, QColor(theme::muted), empty);
        t->setObjectName(QStringLiteral("noBillsText"));
        t->setAlignment(Qt::AlignCenter);
        e->addWidget(t);
        v->addWidget(empty);
        return box;
    }
    QPointer<PartyDetailScreen> self = this;
    // Handed to every tile as its change callback. It goes through _reload, so the page is marked
    // changed before loading again.
    const std::function<void()> changed = [self] {
        if (self)
            self->_reload();
    };
    for (const json::object &bill : bills) {
        // Supplier bills become purchase tiles, and customer bills become sale tiles.
        QWidget *tile = sup() ? purchases::tile(bill, changed, box)
                              : sales::saleTile(bill, changed, false, box);
        v->addWidget(tile);
    }
    return box;
}

QCoro::Task<void> PartyDetailScreen::_edit(json::object party)
{
    QPointer<PartyDetailScreen> self = this;
    // The form is given the record as loaded. A null result means nothing was saved, and nothing
    // is reloaded.
    const json::value saved = co_await nav::push(this, new PartyFormScreen(m_kind, party));
    if (!nav::isOpen(self) || saved.is_null())
        co_return;
    // The reload goes through _reload, so back afterwards reports a change.
    co_await self->_reload();
}

QCoro::Task<void> PartyDetailScreen::_newBill()
{
    QPointer<PartyDetailScreen> self = this;
    if (sup())
        co_await purchases::openForm(this);
    else
        co_await nav::push(this, sales::newBillScreen());
    // Whatever happened there, the party's bills and dues may have changed.
    if (nav::isOpen(self))
        co_await self->_reload();
}

QCoro::Task<void> PartyDetailScreen::_delete(json::object party)
{
    // A delete already under way ignores further taps.
    if (m_deleting)
        co_return;
    // The guard lets the code after each await see whether the page is still there.
    QPointer<PartyDetailScreen> self = this;
    const QString one = sup() ? QStringLiteral("supplier") : QStringLiteral("customer");
    const bool yes =
        co_await common::confirm(this, QStringLiteral("Delete ") + one + u'?',
                                 QStringLiteral("Delete ") + common::str(party, "name") +
                                     QStringLiteral("? Not allowed if they have bills."));
    // Checked again after the dialog, because the page may have closed or another delete may have
    // started meanwhile.
    if (!yes || !nav::isOpen(self) || m_deleting)
        co_return;
    // Set only after the confirmation, so declining leaves later deletes possible.
    m_deleting = true;
    QString failure;
    bool deleted = false;
    // The screen stays until the answer is in: a refusal (409, the party has bills) is said here.
    save::Hold hold(this);
    // Api::del reports failure by throwing, so reaching the next statement means the delete went
    // through.
    try {
        // An ApiException is sorted in order. An unknown outcome with 502 to 504 gives the gateway
        // text. An unknown outcome with any status outside 300 to 399, e.g. 500, gives the unknown
        // text. Any other status except 401 and 403, e.g. 409, shows the server's message. 401 and
        // 403 leave failure empty.
        co_await Api::del(QStringLiteral("/") + m_kind + u'/' + Api::seg(m_id));
        deleted = true;
    } catch (const ApiException &e) {
        // 401 and 403 are answered for the whole program; the field errors are not shown.
        // A redirect is an answer, if not one a delete gives: it is named as it is.
        // A gateway's answer in the server's place is no refusal of the server's either.
        if (e.unknownOutcome && e.status >= 502 && e.status <= 504)
            failure = deleteGateway(m_kind);
        else if (e.unknownOutcome && (e.status < 300 || e.status >= 400))
            failure = deleteUnknown(m_kind);
        else if (e.status != 401 && e.status != 403)
            failure = e.message;
    } catch (const std::exception &e) {
        // Any other exception shows its own text.
        failure = QString::fromUtf8(e.what());
    }
    // The hold ends before the page's state is checked, whether or not the delete went through.
    hold.release();
    // A page closed during the wait is left as it is.
    if (!nav::isOpen(self))
        co_return;
    // Cleared so that a failed delete can be tried again.
    m_deleting = false;
    if (deleted) {
        m_changed = true;
        // A deleted party closes the page with true, the same result that back gives after a
        // change.
        nav::closeByProgram(this, true);
        co_return;
    }
    // An empty failure, as for 401 and 403, shows no toast.
    if (!failure.isEmpty())
        common::toast(this, failure);
}
