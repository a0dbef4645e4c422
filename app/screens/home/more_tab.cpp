/*
 * Builds the More tab: a scrolling column with the shop's card at the top, then titled groups of
 * menu rows, an Account group and a name-and-version footer. Each row is a MoreRow made through
 * MoreTab::row, and group stacks rows into one card. The section lambda drops owner-only rows for
 * staff and records each shown heading and its row titles for sections() and rows(). The rows are
 * fixed at construction, but refreshHeader rebuilds the shop's card on every Shop::changed signal.
 * Row actions open screens by name through registry::open, and the log-out row runs home::logout.
 */
#include "screens/home/more_tab.h"

#include "base/format.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/net_image.h"
#include "components/section_title.h"
#include "components/surface.h"
#include "components/ui.h"
#include "screens/home/links.h"
#include "session/shop.h"
#include "ui/keyboard.h"
#include "ui/screen_registry.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One menu row: the icon on a tint of its colour, title and subtitle, a chevron.
class MoreRow final : public QWidget {
public:
    // The action may be empty, as on the staff card; such a row gets no chevron, hand cursor,
    // focus or keyboard press. A danger row has a red title.
    MoreRow(const QString &icon, QRgb colour, const QString &title, const QString &subtitle,
            std::function<void()> action, bool danger)
        : m_action(std::move(action))
    {
        setObjectName(QStringLiteral("moreRow"));
        setProperty("title", title);
        // WA_Hover makes entering and leaving the row repaint it, so the underMouse() fill in
        // paintEvent appears and clears as the pointer moves.
        setAttribute(Qt::WA_Hover);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto *square = new Surface(this);
        // The square is tinted with the icon's own colour at 12% opacity, so each row's square
        // matches its icon.
        square->setFill(ui::withAlpha(colour, 0.12))->setRadius(9);
        square->setFixedSize(38, 38);
        auto *squareRow = new QHBoxLayout(square);
        squareRow->setContentsMargins(0, 0, 0, 0);
        squareRow->addWidget(ui::iconLabel(icon, 20, QColor::fromRgb(colour), square), 0,
                             Qt::AlignCenter);
        row->addWidget(square);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto *t = new ElidedLabel(title, this);
        t->setObjectName(QStringLiteral("rowTitle"));
        t->setLook(theme::Text::Item, danger ? QColor::fromRgb(theme::red) : QColor(theme::ink));
        texts->addWidget(t);
        // Rows passed an empty subtitle, like "Log out", show the title alone.
        if (!subtitle.isEmpty()) {
            auto *s = new ElidedLabel(subtitle, this);
            s->setObjectName(QStringLiteral("rowSubtitle"));
            s->setLook(theme::Text::Caption, QColor(theme::muted));
            texts->addWidget(s);
        }
        row->addLayout(texts, 1);
        // "Delete account" keeps the default danger=false, so it has a chevron; "Log out" passes
        // true and has none.
        if (m_action && !danger)
            row->addWidget(
                ui::iconLabel(QStringLiteral("chevron_right"), 18, QColor(theme::faint), this));
        if (m_action) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::TabFocus);
            // Key presses run the same tap() as a click, so keyboard and mouse reach the one
            // action.
            keyboard::markPressable(this, [this] { tap(); });
        }
    }
    void tap()
    {
        if (m_action)
            m_action();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Only rows that do something light up under the pointer.
        if (m_action && underMouse())
            p.fillRect(rect(), QColor(theme::rowHover));
        // The focus ring is inset by 2 pixels so the 2-pixel pen stays inside the widget's edge.
        if (hasFocus()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(theme::lightBlue), 2));
            p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release counts only inside the row, so pressing and then dragging off cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            tap();
    }

private:
    std::function<void()> m_action;
};

// A card stacking rows with a divider between them.
QWidget *group(const QList<QWidget *> &rows, QWidget *parent)
{
    // Dividers go only between rows: three rows give two rules, and a single row gives none.
    auto *card = new Surface(parent);
    card->setObjectName(QStringLiteral("moreGroup"));
    card->setLook(theme::Surface::Round);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *rule = new QWidget(card);
            rule->setFixedHeight(1);
            theme::surface(rule, theme::Surface::Divider);
            theme::mark(rule, "inset", QStringLiteral("left"));
            column->addWidget(rule);
        }
        // Rows come from MoreTab::row without a parent; the card takes ownership here.
        rows[i]->setParent(card);
        column->addWidget(rows[i]);
    }
    return card;
}

} // namespace

// Reads the signed-in role once to choose the rows, so the rows do not follow a later role change,
// though the shop's card does.
MoreTab::MoreTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MoreTab"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // The body follows the viewport's width and never scrolls sideways, so long titles are elided
    // by ElidedLabel instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body starts without a parent; setWidget hands it to the scroll area.
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("moreList"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(14, 14, 14, 24);
    column->setSpacing(10);
    scroll->setWidget(body);
    outer->addWidget(scroll);

    // The shop's card, redrawn on every change of the shop record.
    m_header = new Surface(body);
    m_header->setObjectName(QStringLiteral("shopCard"));
    // The static_cast is needed because m_header is held as a plain QWidget pointer.
    static_cast<Surface *>(m_header)->setFill(QColor(theme::navy))->setRadius(12);
    m_headerBox = new QVBoxLayout(m_header);
    m_headerBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_header);
    // With this tab as the context, the connection ends when the tab is destroyed.
    connect(Shop::notifier(), &Shop::changed, this, [this] { refreshHeader(); });
    refreshHeader();

    // The role is read once: the rows are fixed while the tab lives.
    const bool owner = Shop::isOwner();
    QPointer<MoreTab> self = this;
    // Turns a screen name, its arguments and a title into a row action. The action holds a
    // QPointer, so a tap that arrives after the tab is gone does nothing.
    auto go = [self](QString name, registry::Args args, QString title) {
        return [self, name, args, title] {
            if (self)
                registry::open(self, name, args, title);
        };
    };
    struct Row {
        QString icon;
        QRgb colour;
        QString title;
        QString subtitle;
        bool ownerOnly;
        std::function<void()> action;
    };
    // For staff, owner-only rows are skipped. A section left with no rows gets no heading or card
    // and is not recorded. For example, staff see "Stock & purchases" with only "Stock summary"
    // and "IMEI search".
    auto section = [&](const QString &heading, const QList<Row> &rows) {
        QList<QWidget *> shown;
        QStringList titles;
        for (const Row &r : rows) {
            if (r.ownerOnly && !owner)
                continue;
            shown << row(r.icon, r.colour, r.title, r.subtitle, r.action);
            titles << r.title;
        }
        if (shown.isEmpty())
            return;
        // Headings and titles are recorded in the order shown, which is what sections() and rows()
        // return.
        m_sections << heading;
        m_rows.insert(heading, titles);
        column->addSpacing(4);
        column->addWidget(new SectionTitle(heading, body));
        column->addWidget(group(shown, body));
    };

    section(QStringLiteral("Stock & purchases"),
            {{QStringLiteral("business_add"), theme::cyan, QStringLiteral("Purchases"),
              QStringLiteral("Supplier bills & stock in"), true,
              go(QStringLiteral("PurchasesListScreen"), {}, QStringLiteral("Purchases"))},
             {QStringLiteral("library_add"), theme::purple, QStringLiteral("Accessory catalog"),
              QStringLiteral("Add from 300+ popular items"), true,
              go(QStringLiteral("CatalogScreen"), {}, QStringLiteral("Accessory catalog"))},
             {QStringLiteral("warehouse"), theme::orangeAccent, QStringLiteral("Stock summary"),
              QStringLiteral("Stock value & low stock"), false,
              go(QStringLiteral("StockSummaryScreen"), {}, QStringLiteral("Stock summary"))},
             {QStringLiteral("qr_code"), theme::pink, QStringLiteral("IMEI search"),
              QStringLiteral("Trace any phone"), false,
              go(QStringLiteral("ImeiSearchScreen"), {}, QStringLiteral("IMEI search"))}});
    // Staff keep only the "Customers" row here, so the heading becomes "Customers".
    section(owner ? QStringLiteral("Parties & reports") : QStringLiteral("Customers"),
            {{QStringLiteral("group"), theme::blueAction, QStringLiteral("Customers"),
              QStringLiteral("Bills & contacts"), false,
              go(QStringLiteral("PartiesScreen"), {{"kind", "customers"}},
                 QStringLiteral("Customers"))},
             {QStringLiteral("truck"), theme::purple, QStringLiteral("Suppliers"),
              QStringLiteral("Purchases & dues"), true,
              go(QStringLiteral("PartiesScreen"), {{"kind", "suppliers"}},
                 QStringLiteral("Suppliers"))},
             {QStringLiteral("insights"), theme::green, QStringLiteral("Reports"),
              QStringLiteral("Sales, GST, profit, stock"), true,
              go(QStringLiteral("ReportsScreen"), {}, QStringLiteral("Reports"))}});
    // Every row in this section is owner-only.
    if (owner)
        section(QStringLiteral("Staff & expenses"),
                {{QStringLiteral("badge"), theme::pink, QStringLiteral("Staff"),
                  QStringLiteral("Logins, roles and salary"), true,
                  go(QStringLiteral("StaffListScreen"), {}, QStringLiteral("Staff"))},
                 {QStringLiteral("payments"), theme::green, QStringLiteral("Salary sheet"),
                  QStringLiteral("Monthly pay, advances, bonus"), true,
                  go(QStringLiteral("SalaryScreen"), {}, QStringLiteral("Salary sheet"))},
                 {QStringLiteral("long_receipt"), theme::red, QStringLiteral("Expenses"),
                  QStringLiteral("Rent, bills and other costs"), true,
                  go(QStringLiteral("ExpensesScreen"), {}, QStringLiteral("Expenses"))}});
    section(QStringLiteral("Help & support"),
            {{QStringLiteral("bell"), theme::red, QStringLiteral("Notifications"),
              QStringLiteral("Alerts, replies and offers"), false,
              go(QStringLiteral("NotificationsScreen"), {}, QStringLiteral("Notifications"))},
             {QStringLiteral("support_agent"), theme::cyan, QStringLiteral("Support tickets"),
              QStringLiteral("Ask us anything, track replies"), true,
              go(QStringLiteral("SupportScreen"), {}, QStringLiteral("Support tickets"))},
             {QStringLiteral("quiz"), theme::purple, QStringLiteral("FAQ"),
              QStringLiteral("Quick answers"), false,
              go(QStringLiteral("PageScreen"), {{"slug", "faq"}, {"title", "FAQ"}},
                 QStringLiteral("FAQ"))},
             {QStringLiteral("contact_support"), theme::green, QStringLiteral("Contact us"),
              QStringLiteral("Phone, email, address"), false,
              go(QStringLiteral("PageScreen"), {{"slug", "contact"}, {"title", "Contact us"}},
                 QStringLiteral("Contact us"))},
             {QStringLiteral("info"), theme::slate, QStringLiteral("About, terms & policies"),
              QStringLiteral("About us, terms, privacy, refunds"), false,
              go(QStringLiteral("PagesScreen"), {}, QStringLiteral("About, terms & policies"))}});

    // Account: the staff member's card, settings, deletion and log-out.
    QList<QWidget *> account;
    QStringList accountTitles;
    // Staff get a card row with no action, showing their name and a subtitle built from their
    // designation.
    if (!owner) {
        QString name = common::str(Shop::staff, "name");
        // When the staff record has no name, the card says "Staff login".
        if (name.isEmpty())
            name = QStringLiteral("Staff login");
        QStringList sub;
        // Empty parts are dropped before joining: a designation of "Cashier" gives "Cashier ·
        // Billing access", and no designation gives "Billing access" alone.
        for (const QString &s :
             {common::str(Shop::staff, "designation"), QStringLiteral("Billing access")})
            if (!s.isEmpty())
                sub << s;
        account << row(QStringLiteral("badge"), theme::slate, name, sub.join(QStringLiteral(" · ")),
                       {});
        // This replaces the "more_…" object name that row() gave the staff card.
        account.back()->setObjectName(QStringLiteral("staffCard"));
        accountTitles << name;
    } else {
        account << row(QStringLiteral("storefront"), theme::blueAction,
                       QStringLiteral("Shop settings"), QStringLiteral("Profile, GSTIN, invoice"),
                       go(QStringLiteral("SettingsScreen"), {}, QStringLiteral("Shop settings")));
        accountTitles << QStringLiteral("Shop settings");
    }
    // Both roles can delete; only the subtitle says what is deleted.
    account << row(QStringLiteral("delete_forever"), theme::red, QStringLiteral("Delete account"),
                   owner ? QStringLiteral("Permanently delete your shop")
                         : QStringLiteral("Delete your staff login"),
                   go(QStringLiteral("DeleteAccountScreen"), {}, QStringLiteral("Delete account")));
    accountTitles << QStringLiteral("Delete account");
    // The log-out row passes danger=true: red title, no chevron.
    account << row(
        QStringLiteral("logout"), theme::red, QStringLiteral("Log out"), {},
        [self] {
            if (self)
                self->_logout();
        },
        true);
    account.back()->setObjectName(QStringLiteral("logoutRow"));
    accountTitles << QStringLiteral("Log out");
    // The Account group is recorded and laid out by hand rather than through section, because its
    // rows depend on the role and it is always shown.
    m_sections << QStringLiteral("Account");
    m_rows.insert(QStringLiteral("Account"), accountTitles);
    column->addSpacing(4);
    column->addWidget(new SectionTitle(QStringLiteral("Account"), body));
    column->addWidget(group(account, body));

    // The footer.
    column->addSpacing(14);
    auto *brand = new QLabel(body);
    brand->setObjectName(QStringLiteral("brandName"));
    brand->setTextFormat(Qt::RichText);
    // The product's name is rich text, so its two halves take the two theme colours.
    brand->setText(QStringLiteral("<span style=\"color:%1\">Vel</span>"
                                  "<span style=\"color:%2\">mora</span>")
                       .arg(theme::hex(theme::brand), theme::hex(theme::amber)));
    theme::text(brand, theme::Text::Headline);
    brand->setAlignment(Qt::AlignCenter);
    column->addWidget(brand);
    auto *version =
        ui::label(QStringLiteral("Version 1.0"), theme::Text::Caption, QColor(theme::muted), body);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    column->addWidget(version);
    column->addStretch(1);
}

// An unknown heading gives an empty list.
QStringList MoreTab::rows(const QString &section) const
{
    return m_rows.value(section);
}

QWidget *MoreTab::row(const QString &icon, QRgb colour, const QString &title,
                      const QString &subtitle, std::function<void()> action, bool danger)
{
    auto *r = new MoreRow(icon, colour, title, subtitle, std::move(action), danger);
    // The object name is the title with spaces, commas and ampersands removed; for example,
    // "About, terms & policies" becomes "more_Abouttermspolicies". The copy keeps the caller's
    // title unchanged by remove().
    r->setObjectName(QStringLiteral("more_") +
                     QString(title).remove(u' ').remove(u',').remove(u'&'));
    return r;
}

// Only a bare F5 is taken; with any modifier it goes on to the base handler.
void MoreTab::keyPressEvent(QKeyEvent *e)
{
    // The tab keeps nothing loaded of its own (the shop's card follows the signed-in shop), so
    // F5 has nothing to reload here; it is taken, so that no page around reloads in its place.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MoreTab::refreshHeader()
{
    // Empties the card before rebuilding it. deleteLater is used because this runs from the
    // Shop::changed signal, and each layout item is freed as it is taken.
    while (QLayoutItem *it = m_headerBox->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    auto *band = new QWidget(m_header);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(14, 14, 10, 14);
    row->setSpacing(12);
    auto *avatar = new Surface(band);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFill(Qt::white)->setRadius(26);
    avatar->setFixedSize(52, 52);
    auto *avatarRow = new QHBoxLayout(avatar);
    avatarRow->setContentsMargins(6, 6, 6, 6);
    const QString logo = common::str(Shop::data, "logo_url");
    // With no logo_url the storefront icon fills the avatar; otherwise it is handed to NetImage
    // together with the URL.
    QWidget *storefront = ui::iconLabel(QStringLiteral("storefront"), 26, QColor(theme::navy));
    if (logo.isEmpty())
        avatarRow->addWidget(storefront, 0, Qt::AlignCenter);
    else
        avatarRow->addWidget(new NetImage(logo, 40, storefront, NetImage::Fit::Cover), 0,
                             Qt::AlignCenter);
    row->addWidget(avatar);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *name = new ElidedLabel(common::str(Shop::data, "shop_name"), band);
    name->setObjectName(QStringLiteral("shopName"));
    name->setLook(theme::Text::Heading, Qt::white);
    texts->addWidget(name);
    // The "+91 " prefix is always shown, even when the record has no mobile number.
    auto *mobile = ui::label(QStringLiteral("+91 ") + common::str(Shop::data, "mobile"),
                             theme::Text::DetailStrong, ui::withAlpha(theme::white, 0.8), band);
    mobile->setObjectName(QStringLiteral("shopMobile"));
    texts->addWidget(mobile);
    // The GSTIN line appears only when the record has one.
    if (const QString gstin = common::str(Shop::data, "gstin"); !gstin.isEmpty()) {
        auto *g = ui::label(QStringLiteral("GSTIN ") + gstin, theme::Text::CaptionStrong,
                            ui::withAlpha(theme::white, 0.7), band);
        g->setObjectName(QStringLiteral("shopGstin"));
        texts->addWidget(g);
    }
    row->addLayout(texts, 1);
    // The shop's settings (with the UPI ID printed on bills) are the owner's alone.
    if (Shop::isOwner()) {
        // The role is read again on each refresh, unlike the menu rows, which keep the role read
        // when the tab was built.
        auto *edit = new QToolButton(band);
        edit->setObjectName(QStringLiteral("editShop"));
        edit->setToolTip(QStringLiteral("Shop settings"));
        edit->setIcon(icons::icon(QStringLiteral("edit"), Qt::white));
        edit->setIconSize(QSize(20, 20));
        edit->setFixedSize(38, 38);
        edit->setCursor(Qt::PointingHandCursor);
        theme::mark(edit, "barButton", QStringLiteral("dark"));
        QPointer<MoreTab> self = this;
        connect(edit, &QToolButton::clicked, this, [self] {
            if (self)
                registry::open(self, QStringLiteral("SettingsScreen"), {},
                               QStringLiteral("Shop settings"));
        });
        row->addWidget(edit, 0, Qt::AlignTop);
    }
    m_headerBox->addWidget(band);
}

// The phone-style home asks about "this device"; home::logout confirms, signs out and goes to
// "/login".
QCoro::Task<void> MoreTab::_logout()
{
    co_await home::logout(this, QStringLiteral("device"));
}
