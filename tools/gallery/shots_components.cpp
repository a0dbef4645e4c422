// The shared components on three sheets, and the sign-in frame on both sides of 1000 pixels.

#include "base/format.h"
#include "components/app_loader.h"
#include "components/bill_card.h"
#include "components/brand_logo.h"
#include "components/date_presets.h"
#include "components/decimal_field.h"
#include "components/desk_panel.h"
#include "components/desk_table.h"
#include "components/error_view.h"
#include "components/field.h"
#include "components/form_banner.h"
#include "components/form_card.h"
#include "components/gst_split.h"
#include "components/icons.h"
#include "components/kv.h"
#include "components/logo_picker.h"
#include "components/net_image.h"
#include "components/pill_choice.h"
#include "components/save_bar.h"
#include "components/section_title.h"
#include "components/spinner.h"
#include "components/status_chip.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "gallery.h"
#include "kit/brand_badge.h"
#include "kit/loader.h"
#include "kit/lookup_drops.h"
#include "kit/paged_list.h"
#include "net/api.h"
#include "screens/auth/desktop_auth_frame.h"
#include "screens/auth/login_hero.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Joins the API server root, api::basePath and the given path as plain strings, with no separators
// added. For example, demoUrl("/gallery/logo.svg") gives the server text, then basePath, then
// "/gallery/logo.svg", so the path must bring its own leading slash.
QString demoUrl(const char *path)
{
    return Api::server().toString() + QLatin1String(api::basePath) + QLatin1String(path);
}

// A sheet of titled tiles: three columns in wide windows, one in narrow ones.
class Sheet final : public QWidget {
public:
    // A tile holds its caption, its widget and the number of grid columns it asks for. Once the
    // Sheet constructor has run, content points at the captioned holder, not at the widget that
    // was passed in.
    struct Tile {
        QString caption;
        QWidget *content;
        // The span is clamped to the current column count at layout time. A span of 3 therefore
        // takes a single column in a narrow window.
        int span = 1;
    };

    // The constructor builds the bar and the body grid but puts no tile into the grid. Placement
    // happens in resizeEvent.
    Sheet(const QString &title, QList<Tile> tiles) : m_tiles(std::move(tiles))
    {
        setObjectName(QStringLiteral("componentSheet"));
        setProperty("page", true);
        // WA_StyledBackground lets a plain QWidget paint a style-sheet background.
        setAttribute(Qt::WA_StyledBackground);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Both bar actions get empty callbacks, so pressing them does nothing.
        column->addWidget(new VAppBar(
            title, {VAppBar::action(QStringLiteral("search"), QStringLiteral("Search"), {}),
                    VAppBar::refreshAction({})}));
        auto *body = new QWidget(this);
        m_grid = new QGridLayout(body);
        m_grid->setContentsMargins(14, 12, 14, 12);
        m_grid->setHorizontalSpacing(16);
        m_grid->setVerticalSpacing(12);
        // Stretch 1 gives the body all the height the bar leaves.
        column->addWidget(body, 1);
        // Each tile's content is reparented into a holder under its upper-cased caption. The tile
        // is then rewritten to point at the holder, so resizeEvent moves the caption and the
        // content together.
        for (Tile &t : m_tiles) {
            auto *holder = new QWidget(body);
            auto *l = new QVBoxLayout(holder);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(6);
            auto *caption =
                ui::label(t.caption.toUpper(), theme::Text::Tag, QColor(theme::muted), holder);
            l->addWidget(caption);
            t.content->setParent(holder);
            l->addWidget(t.content);
            t.content = holder;
        }
    }

protected:
    // The grid is re-laid only when the column count changes: 3 columns at a width of 1000 or
    // more, otherwise 1. Repeated resizes at the same count return at once.
    void resizeEvent(QResizeEvent *) override
    {
        const int columns = width() >= 1000 ? 3 : 1;
        if (columns == m_columns)
            return;
        m_columns = columns;
        // Every holder is taken out first so it can be added again at its new cell.
        for (const Tile &t : m_tiles)
            m_grid->removeWidget(t.content);
        int row = 0, col = 0;
        QList<int> height(columns, 0);
        // Tiles fill rows left to right, and a tile that does not fit in the remaining columns
        // starts a new row. With 3 columns and spans 2, 1, 3: the first tile goes to (0,0) and col
        // becomes 2. The second fits at (0,2) and col becomes 3. For the third, 3+3>3, so it goes
        // to row 1, column 0. With 1 column, every tile gets its own row.
        for (const Tile &t : m_tiles) {
            const int span = std::min(t.span, columns);
            if (col + span > columns) {
                col = 0;
                ++row;
            }
            m_grid->addWidget(t.content, row, col, 1, span, Qt::AlignTop);
            col += span;
        }
        // Columns beyond the count get stretch 0, so after narrowing from 3 to 1 the old columns 1
        // and 2 take no width.
        for (int c = 0; c < 3; ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        // The stretch on the row after the last placed row keeps the tiles packed at the top
        // instead of spread down the body.
        m_grid->setRowStretch(row + 1, 1);
    }

private:
    QList<Tile> m_tiles;
    QGridLayout *m_grid;
    // The value 0 matches neither 1 nor 3, so the first resize always lays the grid out.
    int m_columns = 0;
};

// Stacks widgets top to bottom in a column with no margins. The returned widget has no parent
// until the caller places it.
QWidget *stack(QList<QWidget *> widgets, int spacing = 8)
{
    auto *w = new QWidget();
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *x : widgets)
        l->addWidget(x);
    return w;
}

// Does the same in a row, with a trailing stretch so the items keep their natural widths and sit
// at the left.
QWidget *row(QList<QWidget *> widgets, int spacing = 8)
{
    auto *w = new QWidget();
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *x : widgets)
        l->addWidget(x);
    l->addStretch();
    return w;
}

QWidget *formSheet()
{
    auto *name = new Field(QStringLiteral("Customer name"));
    name->setRequired(true)->setIcon(QStringLiteral("person"));
    name->setText(QStringLiteral("Anita Deshmukh"));
    auto *mobile = new Field(QStringLiteral("Mobile"));
    // The mobile field gets seven digits and an error text set by hand, so the tile shows the
    // error state without any validation running.
    mobile->setKind(Field::Kind::Phone)->setIcon(QStringLiteral("phone"))->setDigitsOnly(10);
    mobile->setText(QStringLiteral("9822012"));
    mobile->setError(QStringLiteral("Enter a 10-digit mobile number"));
    auto *brand = new Drop(QStringLiteral("Brand"), common::brandItems(), json::value(1));
    auto *customer = new FormCard(
        QStringLiteral("person"), QStringLiteral("Customer"), QStringLiteral("Who is buying"),
        {name, mobile, common::stateDrop(QStringLiteral("27"), {}), brand});

    auto *imei = new Field(QStringLiteral("IMEI"));
    imei->setHint(QStringLiteral("15 digits"))->setIcon(QStringLiteral("barcode"));
    auto *scan = new QPushButton(QStringLiteral("Scan"));
    scan->setIcon(icons::icon(QStringLiteral("barcode"), QColor(theme::brand)));
    // The Scan button becomes the field's suffix. It has no click handler.
    imei->setSuffix(scan);
    auto *rate = new DecimalField(QStringLiteral("Rate"));
    rate->setPrefix(QStringLiteral("₹"))->setIcon(QStringLiteral("tag"));
    // The rate is set as ready-formatted text with its digit separator, not as a number.
    rate->setText(QStringLiteral("1,500"));
    auto *discount = new DecimalField(QStringLiteral("Discount"));
    discount->setSuffixText(QStringLiteral("%"));
    discount->setText(QStringLiteral("12.5"));
    auto *notes = new Field(QStringLiteral("Notes"), 3);
    notes->setText(QStringLiteral("Screen guard and back cover given free."));
    // The last FormCard argument comes from a lambda that is called at once and returns the Add
    // button.
    auto *product =
        new FormCard(QStringLiteral("smartphone"), QStringLiteral("Product"), {},
                     {new PillChoice(QStringLiteral("mobile"),
                                     {{QStringLiteral("mobile"), QStringLiteral("Mobile"),
                                       QStringLiteral("smartphone")},
                                      {QStringLiteral("accessory"), QStringLiteral("Accessory"),
                                       QStringLiteral("headphones")}}),
                      imei, rate, discount, notes},
                     [] {
                         auto *b = new QPushButton(QStringLiteral("Add"));
                         b->setIcon(icons::icon(QStringLiteral("add"), QColor(theme::brand)));
                         return b;
                     }());

    // The figures agree with each other. 42372.88 × 9% = 3813.5592, which rounds to 3813.56. Then
    // 42372.88 + 3813.56 + 3813.56 = 50000.00, the grand total.
    auto *totals = new FormCard(
        QStringLiteral("receipt"), QStringLiteral("Bill summary"), QStringLiteral("GST included"),
        {new SectionTitle(QStringLiteral("Amounts")),
         new KV(QStringLiteral("Taxable value"), common::money(42372.88)),
         new KV(QStringLiteral("CGST 9%"), common::money(3813.56)),
         new KV(QStringLiteral("SGST 9%"), common::money(3813.56)),
         new KV(QStringLiteral("Grand total"), common::money(50000), true)});

    // The three bars differ only in their arguments: false with a callback, true with a callback,
    // and no callback at all.
    auto *save = new SaveBar(QStringLiteral("Save bill"), QStringLiteral("save"), false, [] {});
    auto *busy = new SaveBar(QStringLiteral("Saving"), QStringLiteral("save"), true, [] {});
    auto *idle = new SaveBar(QStringLiteral("Save purchase"), QStringLiteral("save"));
    // The logo picker starts with no current logo (nullopt).
    auto *logo = new LogoPicker(std::nullopt, {}, QStringLiteral("Choose a logo image"));

    // Every tile here spans 1, so a wide window shows the six tiles in two rows of three.
    return new Sheet(
        QStringLiteral("Components"),
        {{QStringLiteral("Form banner"),
          new FormBanner(QStringLiteral("receipt"), QStringLiteral("New sale"),
                         QStringLiteral("GST invoice for a walk-in customer"))},
         {QStringLiteral("Form card · Field · Drop"), customer},
         {QStringLiteral("Pill choice · suffix button · lines"), product},
         {QStringLiteral("Section title · KV"), totals},
         {QStringLiteral("Save bar: ready, busy, no action"), stack({save, busy, idle}, 4)},
         {QStringLiteral("Logo picker"), logo}});
}

QWidget *statusSheet()
{
    QList<QWidget *> chips;
    // Eight status strings give eight chips. mid(0, 4) and mid(4) split them into two rows of
    // four.
    for (const char *s : {"paid", "partially_paid", "unpaid", "pending", "returned", "in_stock",
                          "sold", "cancelled"})
        chips << new StatusChip(QLatin1String(s));
    auto *chipGrid = stack({row(chips.mid(0, 4), 6), row(chips.mid(4), 6)}, 6);

    // Turns Latin-1 C strings into a BillCard with person and receipt icons and an empty tap
    // callback. flat defaults to false.
    auto bill = [](const char *no, const char *party, const char *date, double total, double due,
                   const char *status, bool flat = false) {
        return new BillCard(
            {QString::fromLatin1(no), QString::fromLatin1(party), QStringLiteral("person"),
             QString::fromLatin1(date), total, due, QString::fromLatin1(status),
             QStringLiteral("receipt")},
            [] {}, flat);
    };
    // The fourth card is built by hand, with an empty status and truck and inventory icons
    // instead.
    auto *bills =
        stack({bill("SM-1048", "Anita Deshmukh", "12 Jan 2025", 74999, 0, "paid"),
               bill("SM-1047", "Rahul Patil", "12 Jan 2025", 24999, 7500, "partially_paid"),
               bill("SM-1043", "Imran Shaikh", "10 Jan 2025", 12498, 0, "returned"),
               new BillCard({QStringLiteral("Bill PB-221"),
                             QStringLiteral("Shree Ganesh Distributors"),
                             QStringLiteral("truck"),
                             QStringLiteral("09 Jan 2025"),
                             186400,
                             36400,
                             {},
                             QStringLiteral("inventory")},
                            [] {})},
              6);

    // One GstSplit for each input shape: CGST and SGST with a zero IGST, IGST only, a percent
    // only, and an empty object. The first two carry the same tax, since 3813.56 + 3813.56 =
    // 7627.12.
    auto *gst =
        stack({new GstSplit(json::object{
                   {"gst_percent", 18}, {"cgst", 3813.56}, {"sgst", 3813.56}, {"igst", 0}}),
               new GstSplit(json::object{{"gst_percent", 18}, {"igst", 7627.12}, {"cgst", 0}}),
               new GstSplit(json::object{{"gst_percent", 12}}), new GstSplit(json::object{})},
              0);

    // Ids 1 to 5 get no name and no URL (nullopt). Id 99 gets a name and the demo logo URL. Id 404
    // gets empty strings rather than nullopt.
    QList<QWidget *> badges;
    for (int id = 1; id <= 5; ++id)
        badges << new BrandBadge(json::value(id), std::nullopt, std::nullopt, 40);
    badges << new BrandBadge(json::value(99), QStringLiteral("Sai Mobiles"),
                             demoUrl("/gallery/logo.svg"), 40);
    badges << new BrandBadge(json::value(404), QString(), QString(), 40);
    auto *brands = stack({row(badges, 8), row({new BrandLogo(92)})}, 10);

    auto placeholder = [] {
        return ui::iconLabel(QStringLiteral("image"), 28, QColor(theme::muted));
    };
    // placeholder() is called once per image because a widget can sit in only one parent. The four
    // sources are an SVG, a PNG drawn with Cover fit, an empty URL, and a path named missing.png.
    auto *images =
        row({new NetImage(demoUrl("/gallery/logo.svg"), 72, placeholder()),
             new NetImage(demoUrl("/gallery/phone.png"), 72, placeholder(), NetImage::Fit::Cover),
             new NetImage(QString(), 72, placeholder()),
             new NetImage(demoUrl("/gallery/missing.png"), 72, placeholder())},
            12);

    auto *loading =
        row({new AppLoader(70), new AppLoader(90), new Spinner(24, QColor(theme::brand))}, 16);
    // The error view is fed an ApiException with status 0, raised through an exception_ptr. Its
    // fixed height keeps its tile from growing.
    auto *error = new ErrorView(
        std::make_exception_ptr(ApiException(0, QStringLiteral("No internet connection"))), [] {});
    error->setFixedHeight(190);

    // Icons are placed 14 to a row, so index 20 lands at row 1, column 6. Stretch on column 14
    // keeps them packed to the left.
    auto *iconGrid = new QWidget();
    auto *ig = new QGridLayout(iconGrid);
    ig->setContentsMargins(0, 0, 0, 0);
    ig->setSpacing(10);
    const QStringList names = icons::names();
    for (int i = 0; i < names.size(); ++i) {
        auto *icon = ui::iconLabel(names.at(i), 22, QColor(theme::navy));
        icon->setToolTip(names.at(i));
        ig->addWidget(icon, i / 14, i % 14);
    }
    ig->setColumnStretch(14, 1);

    return new Sheet(QStringLiteral("Components 2"),
                     {{QStringLiteral("Status chip"), chipGrid},
                      {QStringLiteral("Bill card"), bills},
                      {QStringLiteral("GST split"), gst},
                      {QStringLiteral("Brand badge · brand logo"), brands},
                      {QStringLiteral("Net image: svg, png, none, failed"), images},
                      {QStringLiteral("App loader · spinner"), loading},
                      {QStringLiteral("Error view"), error},
                      {QStringLiteral("Icons"), iconGrid}});
}

// The column set for the paged list's table. It is static, so it is built once and the returned
// reference stays valid.
const table::Columns &billColumns()
{
    using table::Cell;
    using table::Record;
    static const table::Columns cols = {
        {.key = QStringLiteral("invoice"),
         .title = QStringLiteral("Invoice"),
         .flex = 2,
         .cell = [](const Record &b) -> Cell {
             return {
                 .text = common::str(b, "invoice_no"), .tone = table::Tone::Brand, .bold = true};
         }},
        {.key = QStringLiteral("customer"),
         .title = QStringLiteral("Customer"),
         .kind = table::Kind::TwoLine,
         .flex = 4,
         .cell = [](const Record &b) -> Cell {
             return {.text = common::str(b, "customer_name"), .sub = common::str(b, "item")};
         }},
        {.key = QStringLiteral("status"),
         .title = QStringLiteral("Status"),
         .kind = table::Kind::Tag,
         .flex = 2,
         .cell = [](const Record &b) -> Cell {
             // paid is green and unpaid is red. Every other status, such as partially_paid or
             // returned, is orange.
             const QString status = common::str(b, "status");
             const table::Tone tone = status == QLatin1String("paid")     ? table::Tone::Green
                                      : status == QLatin1String("unpaid") ? table::Tone::Red
                                                                          : table::Tone::Orange;
             return {.text = common::humanize(status), .tone = tone};
         }},
        {.key = QStringLiteral("mode"),
         .title = QStringLiteral("Mode"),
         .kind = table::Kind::Tag,
         .width = 90,
         .align = Qt::AlignHCenter,
         .cell = [](const Record &b) -> Cell {
             return {.text = common::str(b, "payment_mode"), .tone = table::Tone::Brand};
         }},
        {.key = QStringLiteral("amount"),
         .title = QStringLiteral("Amount"),
         .kind = table::Kind::Money,
         .flex = 2,
         .cell = [](const Record &b) -> Cell {
             // sortValue hands the table the raw total, so sorting by "amount" orders the rows by
             // number rather than by the formatted money text.
             return {.text = common::money(common::numOf(b, "total")), .bold = true};
         },
         .sortValue = [](const Record &b) -> QVariant { return common::numOf(b, "total"); }},
        {.key = QStringLiteral("balance"),
         .title = QStringLiteral("Balance"),
         .kind = table::Kind::Money,
         .flex = 2,
         .cell = [](const Record &b) -> Cell {
             // A positive balance shows in red. A zero or negative balance shows empty text in the
             // Faint tone, while the sort value is still the number.
             const double due = common::numOf(b, "balance_due");
             if (due > 0)
                 return {.text = common::money(due), .tone = table::Tone::Red};
             return {.text = QString(), .tone = table::Tone::Faint};
         },
         .sortValue = [](const Record &b) -> QVariant { return common::numOf(b, "balance_due"); }},
    };
    return cols;
}

// Builds the card for each listed bill from the record's fields, with the date passed through
// niceDate. The parent and callback arguments are ignored.
QWidget *billCard(QWidget *, const json::object &b, std::function<void()>)
{
    return new BillCard({common::str(b, "invoice_no"), common::str(b, "customer_name"),
                         QStringLiteral("person"), common::niceDate(common::str(b, "invoice_date")),
                         common::numOf(b, "total"), common::numOf(b, "balance_due"),
                         common::str(b, "status"), QStringLiteral("receipt")},
                        [] {});
}

QWidget *listSheet()
{
    // The first presets widget gets 1 to 12 January 2025. The second gets a November range and
    // false as its third argument.
    std::optional<DateRange> period = DateRange{QDate(2025, 1, 1), QDate(2025, 1, 12)};
    auto *chips = new DatePresets(period, {});
    auto *custom = new DatePresets(DateRange{QDate(2024, 11, 3), QDate(2024, 11, 24)}, {}, false);
    auto *list = new PagedList({.path = QStringLiteral("/gallery/bills"),
                                .itemBuilder = billCard,
                                .emptyText = QStringLiteral("No sales yet"),
                                .searchable = true,
                                .hint = QStringLiteral("Search invoice, customer or IMEI"),
                                .flat = true,
                                .columns = billColumns()});
    // The minimum height of 430 makes the grid row give the list room.
    list->setMinimumHeight(430);

    auto *panelBody = stack({new KV(QStringLiteral("Bills"), QStringLiteral("18")),
                             new KV(QStringLiteral("Collected"), common::money(389120)),
                             new KV(QStringLiteral("Sales"), common::money(412750.5), true)},
                            2);
    auto *viewAll = new QPushButton(QStringLiteral("View all"));
    viewAll->setProperty("flat", true);
    auto *panel =
        new DeskPanel(QStringLiteral("Today's sales"), QStringLiteral("bar_chart"),
                      QColor(0xFF2563EB), panelBody, QStringLiteral("12 Jan 2025"), viewAll);

    // The first lambda starts the request to /gallery/summary. The second builds the body from the
    // reply, unwrapping it before reading sales and due.
    auto *loader = new Loader(
        [] { return Api::get(QStringLiteral("/gallery/summary")); },
        [](QWidget *, const json::value &data, std::function<void()>) {
            const json::value &d = json::unwrap(data);
            return stack({new KV(QStringLiteral("Sales"), common::money(json::at(d, "sales"))),
                          new KV(QStringLiteral("Due"), common::money(json::at(d, "due")), true)},
                         2);
        });
    loader->setMinimumHeight(60);

    // The spans are 2, 1 and 3. In a wide window, the date presets and the panel share the first
    // row and the list fills the second. In one column, each takes its own row.
    return new Sheet(QStringLiteral("Components 3"),
                     {{QStringLiteral("Date presets"), stack({chips, custom}, 6), 2},
                      {QStringLiteral("Desk panel · Loader"), stack({panel, loader}, 8), 1},
                      {QStringLiteral("Paged list (table look when wide)"), list, 3}});
}

// Stands in for the sign-in screen inside the frame: the header with a card overlapping it.
class SignInPreview final : public QWidget {
public:
    // The Window palette role, with auto-fill on, paints the page colour behind the hero and the
    // card.
    SignInPreview()
    {
        setObjectName(QStringLiteral("SignInPreview"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(theme::page));
        setPalette(pal);
        // The hero and the card are children with no layout on the preview itself. resizeEvent
        // places both.
        m_hero = new LoginHero(0, false, {}, this);
        m_card = new Surface(this);
        // m_card is declared as QWidget *, so it is cast back to Surface * to reach the chained
        // setters.
        static_cast<Surface *>(m_card)
            ->setFill(Qt::white)
            ->setBorder(QColor(theme::border))
            ->setRadius(theme::radius + 4);
        auto *l = new QVBoxLayout(m_card);
        l->setContentsMargins(18, 18, 18, 14);
        l->setSpacing(6);
        l->addWidget(
            ui::label(QStringLiteral("Sign in"), theme::Text::Headline, QColor(theme::ink)));
        l->addWidget(ui::label(QStringLiteral("We will send a one-time password to your mobile"),
                               theme::Text::Detail, QColor(theme::muted)));
        l->addSpacing(8);
        auto *mobile = new Field(QStringLiteral("Mobile number"));
        mobile->setIcon(QStringLiteral("phone"))->setHint(QStringLiteral("10-digit mobile"));
        l->addWidget(mobile);
        auto *send = new QPushButton(QStringLiteral("Send OTP"));
        send->setProperty("filled", true);
        send->setMinimumHeight(46);
        l->addWidget(send);
    }

protected:
    // The hero takes the full width at its size-hint height. The card is at most 440 wide, keeps
    // 16 pixels on each side and is centred, and its top sits 44 pixels above the hero's bottom so
    // the two overlap. At a width of 999, the card is 440 wide at x = 279. At a width of 300, it
    // is 268 wide at x = 16.
    void resizeEvent(QResizeEvent *) override
    {
        const int heroHeight = m_hero->sizeHint().height();
        m_hero->setGeometry(0, 0, width(), heroHeight);
        const int cardWidth = std::min(width() - 32, 440);
        m_card->setGeometry((width() - cardWidth) / 2, heroHeight - 44, cardWidth,
                            m_card->sizeHint().height());
    }

private:
    LoginHero *m_hero;
    QWidget *m_card;
};

const gallery::Registrar
    components({QStringLiteral("Components"), [] { return formSheet(); }, 400, {}});
const gallery::Registrar
    components2({QStringLiteral("Components2"), [] { return statusSheet(); }, 900, {}});
const gallery::Registrar
    components3({QStringLiteral("Components3"), [] { return listSheet(); }, 1000,
                 [](QWidget *root) {
                     // The table sorted by amount, with the keyboard cursor on its second row.
                     if (auto *table = root->findChild<DeskTable *>()) {
                         // The sort runs before the row is chosen, so modelRow(1) is asked about
                         // the sorted order.
                         table->sortBy(QStringLiteral("amount"), Qt::DescendingOrder);
                         table->setFocus();
                         table->setCurrentRow(table->modelRow(1));
                     }
                 }});
// Two shots at 820 pixels tall, one pixel apart in width: 999 and 1000.
const gallery::Registrar authFrame({QStringLiteral("DesktopAuthFrame"),
                                    [] { return new DesktopAuthFrame(new SignInPreview()); },
                                    500,
                                    {},
                                    {QSize(999, 820), QSize(1000, 820)}});

} // namespace
