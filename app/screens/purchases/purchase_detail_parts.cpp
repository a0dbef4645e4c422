// The parts of the purchase bill's view: the document header, the supplier, the lines, the
// totals and the notes.

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/fit_label.h"
#include "components/gst_split.h"
#include "components/icons.h"
#include "components/status_chip.h"
#include "components/surface.h"
#include "components/ui.h"
#include "kit/brand_badge.h"
#include "screens/parties/links.h"
#include "screens/products/data/product_names.h"
#include "screens/purchases/data/purchase_record.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/sales/links.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace purchases;

namespace {

// The paid share as a bar: a grey track and a green fill.
class ShareBar : public QWidget {
public:
    // The share is kept exactly as passed. It is also set as the "share" property, so its value
    // can be read back from outside the widget.
    explicit ShareBar(double share, QWidget *parent = nullptr) : QWidget(parent), m_share(share)
    {
        setObjectName(QStringLiteral("paidBar"));
        setFixedHeight(8);
        setProperty("share", share);
    }

protected:
    // The track fills the whole rect and the green fill is share × width wide. For example, a
    // width of 200 px and a share of 0.25 give a 50 px fill starting at the left edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF r = rect();
        p.setBrush(QColor(theme::borderFaint));
        p.drawRoundedRect(r, 4, 4);
        // A share of zero or below draws only the grey track.
        if (m_share > 0) {
            p.setBrush(QColor(theme::green));
            p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * m_share, r.height()), 4, 4);
        }
    }

private:
    double m_share;
};

// Paid maps to green and PartPaid to amber. Unpaid breaks out of the switch, as would any other
// value, and falls through to red.
QColor stateColor(PayState state)
{
    switch (state) {
    case PayState::Paid:
        return QColor(theme::green);
    case PayState::PartPaid:
        return QColor(theme::amber);
    case PayState::Unpaid:
        break;
    }
    return QColor(theme::red);
}

// The helper sets the object name and hands the same label back, so a label can be named inline
// where it is added to a layout.
QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

} // namespace

// A stub is an icon tile beside a caption over a figure. The figure's object name comes from the
// caption: "Paid" becomes "paidValue" and "Due" becomes "dueValue".
QWidget *PurchaseDetailScreen::_stub(const QString &label, const QString &value,
                                     const QColor &color, const QString &icon)
{
    auto *w = new QWidget();
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(ui::iconTile(icon, color, 34, 18, w));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(0);
    texts->addWidget(ui::label(label, theme::Text::CaptionStrong, QColor(theme::muted), w));
    // Two stubs side by side hold bills in crores at a phone's width only in a smaller size.
    auto *figure = new FitLabel(value, theme::Text::Section, color, w);
    figure->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    texts->addWidget(named(figure, label.toLower() + "Value"));
    // The texts column takes a stretch of 1, so it gets all the width left after the 34 px tile.
    row->addLayout(texts, 1);
    return w;
}

// Two surfaces are stacked with no spacing between them: a navy one rounded only at the top and a
// white one rounded only at the bottom. Together they read as one card. Total, paid, due and state
// are all read from the bill once, at the top.
QWidget *PurchaseDetailScreen::_docHeader(const json::object &bill, const json::value &id)
{
    const double amount = total(bill);
    const double paidSoFar = paid(bill);
    const double owed = due(bill);
    const PayState state = payState(bill);

    auto *w = new QWidget();
    w->setObjectName(QStringLiteral("docHeader"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *dark = new Surface(w);
    dark->setFill(QColor(theme::navy))->setRadius(12, Surface::TopLeft | Surface::TopRight);
    auto *d = new QVBoxLayout(dark);
    d->setContentsMargins(18, 14, 18, 16);
    d->setSpacing(4);
    auto *top = new QHBoxLayout();
    top->setSpacing(8);
    top->addWidget(ui::iconLabel(QStringLiteral("document"), 18, QColor(theme::gold), dark));
    auto *caption = ui::label(QStringLiteral("PURCHASE BILL"), theme::Text::CaptionStrong,
                              QColor(theme::onNavyMuted), dark);
    theme::mark(caption, "spaced");
    top->addWidget(caption);
    top->addStretch(1);
    const QColor tone = stateColor(state);
    auto *badge = named(ui::label(payStateText(state), theme::Text::CaptionStrong, Qt::white, dark),
                        QStringLiteral("payState"));
    // The badge's fill role comes from the same state colour, so the badge, the Paid/Due tones and
    // the bar agree with each other.
    theme::mark(badge, "fill", theme::roleName(tone));
    theme::mark(badge, "badge");
    top->addWidget(badge);
    d->addLayout(top);
    d->addSpacing(6);

    const QString no = billNo(bill);
    QString title = no;
    // Without a supplier bill number, the title falls back to "Bill #" and the bill's own "id".
    // When that field is missing or null, the id the screen was opened with is used instead. For
    // example, no number, no "id" and a screen id of 42 give "Bill #42".
    if (no.isEmpty()) {
        const json::value *own = json::at(bill, "id");
        title = QStringLiteral("Bill #") + common::str(own && !own->is_null() ? *own : id);
    }
    auto *titleLabel =
        named(ui::label(title, theme::Text::Figure, Qt::white, dark), QStringLiteral("billTitle"));
    titleLabel->setWordWrap(true);
    d->addWidget(titleLabel);
    QString dateLine = dateText(bill);
    // The space is added only when there is already date text, so a bill without a date shows the
    // bullet text alone.
    if (no.isEmpty())
        dateLine += (dateLine.isEmpty() ? QString() : QStringLiteral(" ")) +
                    QStringLiteral("• no supplier bill no.");
    d->addWidget(named(ui::label(dateLine, theme::Text::Detail, QColor(theme::onNavyMuted), dark),
                       QStringLiteral("billDate")));
    d->addSpacing(10);
    d->addWidget(ui::label(QStringLiteral("Bill amount"), theme::Text::DetailStrong,
                           QColor(theme::onNavyMuted), dark));
    auto *amountLabel =
        new FitLabel(common::money(amount), theme::Text::FigureLarge, Qt::white, dark);
    amountLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    d->addWidget(named(amountLabel, QStringLiteral("billAmount")));
    col->addWidget(dark);

    auto *light = new Surface(w);
    light->setFill(Qt::white)
        ->setBorder(QColor(theme::borderWide))
        ->setRadius(12, Surface::BottomLeft | Surface::BottomRight);
    auto *l = new QVBoxLayout(light);
    l->setContentsMargins(18, 14, 18, 14);
    l->setSpacing(10);
    auto *stubs = new QHBoxLayout();
    stubs->setSpacing(12);
    // Both stubs get a stretch of 1, so Paid and Due split the width equally.
    stubs->addWidget(_stub(QStringLiteral("Paid"), common::money(paidSoFar), QColor(theme::green),
                           QStringLiteral("check_circle")),
                     1);
    // The Due stub always shows the amount owed. Only its colour and icon change: red with
    // "schedule" when the amount is above zero, and green with "verified" otherwise, as for a
    // fully paid bill.
    stubs->addWidget(common::aboveZero(owed)
                         ? _stub(QStringLiteral("Due"), common::money(owed), QColor(theme::red),
                                 QStringLiteral("schedule"))
                         : _stub(QStringLiteral("Due"), common::money(owed), QColor(theme::green),
                                 QStringLiteral("verified")),
                     1);
    l->addLayout(stubs);
    const double share = paidShare(bill);
    l->addWidget(new ShareBar(share, light));
    // The percentage is rounded to the nearest whole number. A share of 0.666 gives llround(66.6)
    // = 67, shown as "67% paid".
    auto *pct =
        named(ui::label(QString::number(std::llround(share * 100)) + QStringLiteral("% paid"),
                        theme::Text::CaptionStrong, QColor(theme::muted), light),
              QStringLiteral("paidPercent"));
    pct->setAlignment(Qt::AlignRight);
    l->addWidget(pct);
    col->addWidget(light);
    return w;
}

QWidget *PurchaseDetailScreen::_section(const QString &icon, const QString &title,
                                        const QString &badge)
{
    auto *w = new QWidget();
    w->setObjectName(QStringLiteral("section"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(2, 14, 2, 6);
    row->setSpacing(8);
    row->addWidget(ui::iconTile(icon, QColor(theme::brand), 28, 16, w));
    row->addWidget(named(ui::label(title, theme::Text::Item, QColor(theme::ink), w),
                         QStringLiteral("sectionTitle")));
    // An empty badge string adds no pill, which is how the Supplier and Notes sections are built.
    if (!badge.isEmpty()) {
        auto *pill =
            named(ui::label(badge, theme::Text::CaptionStrong, QColor(theme::orangeAccent), w),
                  QStringLiteral("sectionBadge"));
        theme::pill(pill, QColor(theme::orangeAccent));
        row->addWidget(pill);
    }
    // The trailing stretch keeps the icon, title and pill packed to the left.
    row->addStretch(1);
    return w;
}

QWidget *PurchaseDetailScreen::_supplierCard(const json::object &bill)
{
    // The name is trimmed, so a name made only of spaces falls back to the "Supplier" title.
    const json::object s = supplierOf(bill);
    const QString name = common::str(s, "name").trimmed();
    const QString mobile = common::str(s, "mobile");
    const QString gstin = common::str(s, "gstin");
    auto *card = new Surface();
    card->setObjectName(QStringLiteral("supplierCard"));
    card->setLook(theme::Surface::Panel);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *avatar = named(new QLabel(initials(name), card), QStringLiteral("supplierInitials"));
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    theme::text(avatar, theme::Text::Item);
    theme::mark(avatar, "avatar");
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = named(ui::label(name.isEmpty() ? QStringLiteral("Supplier") : name,
                                  theme::Text::Item, QColor(theme::ink), card),
                        QStringLiteral("supplierName"));
    title->setWordWrap(true);
    texts->addWidget(title);
    // The mobile number is shown as stored, behind "+91 ". The row appears only when the number is
    // non-empty, and the same test governs the call button below.
    if (!mobile.isEmpty())
        texts->addWidget(named(ui::label(QStringLiteral("+91 ") + mobile, theme::Text::Detail,
                                         QColor(theme::muted), card),
                               QStringLiteral("supplierMobile")));
    if (!gstin.isEmpty())
        texts->addWidget(named(ui::label(QStringLiteral("GSTIN ") + gstin,
                                         theme::Text::DetailStrong, QColor(theme::brand), card),
                               QStringLiteral("supplierGstin")));
    row->addLayout(texts, 1);
    if (!mobile.isEmpty()) {
        // The digits only, as the party pages dial: "98220 98220" as stored is no link.
        QWidget *call = parties::linkButton(QStringLiteral("phone"), QColor(theme::green),
                                            sales::telLink(mobile), QStringLiteral("call"));
        call->setParent(card);
        call->setToolTip(QStringLiteral("Call"));
        row->addWidget(call, 0, Qt::AlignVCenter);
    }
    return card;
}

// The igst flag can be true, false or absent, and is passed unchanged to the GstSplit pill. The
// phones list found here decides both the fallback icon and whether an IMEI block is built.
QWidget *PurchaseDetailScreen::_itemCard(const json::object &item, std::optional<bool> igst)
{
    const QList<json::object> phones = itemImeis(item);
    auto *card = new Surface();
    card->setObjectName(QStringLiteral("itemCard"));
    card->setLook(theme::Surface::Panel);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(12, 12, 14, 12);
    col->setSpacing(8);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    const json::object *product = json::objectAt(item, "product");
    const json::value brandId = product ? products::brandIdOf(*product) : json::value();
    // The brand badge is used only when the line's product object carries a brand id. Otherwise
    // the icon is a smartphone for a line with IMEI records and headphones for a line without any.
    if (!brandId.is_null())
        row->addWidget(new BrandBadge(brandId, std::nullopt, std::nullopt, 46, card), 0,
                       Qt::AlignTop);
    else
        row->addWidget(ui::iconTile(phones.isEmpty() ? QStringLiteral("headphones")
                                                     : QStringLiteral("smartphone"),
                                    QColor(theme::brand), 46, 22, card),
                       0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    // Two lines at most, the second cut with an ellipsis where the name runs on; the whole name
    // is in the tooltip.
    const QString name = itemTitle(item);
    auto *title = new ClampLabel(name, 2, card);
    title->setObjectName(QStringLiteral("itemTitle"));
    title->setLook(theme::Text::Item, QColor(theme::ink));
    title->setToolTip(name);
    title->setProperty("freeText", true);
    texts->addWidget(title);
    texts->addWidget(
        named(ui::label(qtyText(itemQty(item)) + QStringLiteral(" × ") +
                            common::money(itemRate(item)) + QStringLiteral(" excl. GST"),
                        theme::Text::Detail, QColor(theme::muted), card),
              QStringLiteral("itemQty")));
    row->addLayout(texts, 1);
    row->addWidget(named(ui::label(common::money(itemAmount(item)), theme::Text::Item,
                                   QColor(theme::ink), card),
                         QStringLiteral("itemAmount")),
                   0, Qt::AlignTop);
    col->addLayout(row);
    // The tax pill on a row of its own, under the texts: beside them it would not fit a phone.
    auto *taxRow = new QHBoxLayout();
    // The 58 px left margin is the 46 px icon plus the 12 px row spacing, so the tax pill lines up
    // under the title rather than under the icon.
    taxRow->setContentsMargins(58, 0, 0, 0);
    taxRow->addWidget(new GstSplit(item, igst, card), 0, Qt::AlignLeft);
    taxRow->addStretch(1);
    col->addLayout(taxRow);

    if (!phones.isEmpty()) {
        auto *block = new Surface(card);
        block->setObjectName(QStringLiteral("imeiBlock"));
        block->setFill(QColor(theme::page))->setRadius(8);
        auto *list = new QVBoxLayout(block);
        list->setContentsMargins(10, 4, 10, 4);
        list->setSpacing(0);
        for (int i = 0; i < phones.size(); ++i) {
            const json::object &phone = phones.at(i);
            // A divider goes before every row except the first, so n phones get n − 1 dividers.
            if (i > 0) {
                auto *line = new QWidget(block);
                line->setFixedHeight(1);
                theme::surface(line, theme::Surface::Divider);
                list->addWidget(line);
            }
            auto *r = new QWidget(block);
            r->setObjectName(QStringLiteral("imeiRow"));
            auto *h = new QHBoxLayout(r);
            h->setContentsMargins(0, 6, 0, 6);
            h->setSpacing(8);
            h->addWidget(ui::iconLabel(QStringLiteral("barcode"), 16, QColor(theme::muted), r), 0,
                         Qt::AlignTop);
            auto *numbers = new QVBoxLayout();
            numbers->setSpacing(1);
            // Each IMEI key is shown only when the phone record has it. A phone with neither key
            // still gets a row, holding only the barcode icon and any status chip.
            for (const char *key : {"imei1", "imei2"}) {
                const json::value *v = json::first(phone, {key});
                if (!v)
                    continue;
                auto *n = named(
                    ui::label(common::str(*v), theme::Text::DetailStrong, QColor(theme::ink), r),
                    QStringLiteral("imei"));
                theme::mark(n, "mono");
                // The IMEIs are selectable so they can be copied from the screen.
                n->setTextInteractionFlags(Qt::TextSelectableByMouse);
                numbers->addWidget(n);
            }
            h->addLayout(numbers, 1);
            // The status chip is added only when the phone record has a "status" key.
            if (const json::value *status = json::first(phone, {"status"})) {
                auto *chip = new StatusChip(common::str(*status), r);
                // A little more than the measured text: short words were cut at the edge.
                chip->setMinimumWidth(chip->sizeHint().width() + 6);
                h->addWidget(chip, 0, Qt::AlignVCenter);
            }
            list->addWidget(r);
        }
        col->addWidget(block);
    }
    return card;
}

// Every row shares the "totalRow" object name, and its "label" property tells the rows apart. With
// no colour given, the value falls back to ink, and bold rows use larger text for both label and
// value.
QWidget *PurchaseDetailScreen::_row(const QString &label, const QString &value, bool bold,
                                    std::optional<QColor> color)
{
    auto *w = new QWidget();
    w->setObjectName(QStringLiteral("totalRow"));
    w->setProperty("label", label);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(ui::label(label, bold ? theme::Text::Item : theme::Text::Body,
                             bold ? QColor(theme::ink) : QColor(theme::muted), w));
    row->addStretch(1);
    row->addWidget(named(ui::label(value, bold ? theme::Text::Section : theme::Text::BodyStrong,
                                   color.value_or(QColor(theme::ink)), w),
                         QStringLiteral("value")));
    return w;
}

QWidget *PurchaseDetailScreen::_totals(const json::object &bill)
{
    auto *panel = new Surface();
    panel->setObjectName(QStringLiteral("totals"));
    panel->setLook(theme::Surface::Panel);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(4);
    col->addWidget(_row(QStringLiteral("Taxable value"), common::money(taxable(bill))));
    const double cgst = common::numOf(json::at(bill, "cgst"));
    const double sgst = common::numOf(json::at(bill, "sgst"));
    const double igst = common::numOf(json::at(bill, "igst"));
    // The CGST, SGST and IGST rows each appear only when positive, so an intra-state bill shows
    // CGST and SGST while an inter-state bill shows IGST.
    if (cgst > 0)
        col->addWidget(_row(QStringLiteral("CGST"), common::money(cgst)));
    if (sgst > 0)
        col->addWidget(_row(QStringLiteral("SGST"), common::money(sgst)));
    if (igst > 0)
        col->addWidget(_row(QStringLiteral("IGST"), common::money(igst)));
    const double gst = gstTotal(bill);
    // The single "GST" row is shown only when the bill has a GST total but no split at all, so the
    // tax is never listed twice. For example, zero for all three splits with a gstTotal of 900
    // gives one "GST 900" row.
    if (gst > 0 && cgst + sgst + igst == 0)
        col->addWidget(_row(QStringLiteral("GST"), common::money(gst)));
    const double off = discount(bill);
    // A discount shows only when positive. It is prefixed "- " and coloured green as an amount
    // taken off.
    if (off > 0)
        col->addWidget(_row(QStringLiteral("Discount"), QStringLiteral("- ") + common::money(off),
                            false, QColor(theme::green)));
    auto *line = new QWidget(panel);
    line->setFixedHeight(1);
    theme::surface(line, theme::Surface::Divider);
    col->addSpacing(4);
    col->addWidget(line);
    col->addSpacing(4);
    col->addWidget(_row(QStringLiteral("Bill total"), common::money(total(bill)), true,
                        QColor(theme::blueAction)));
    col->addWidget(_row(QStringLiteral("Paid to supplier"), common::money(paid(bill)), false,
                        QColor(theme::green)));
    const double owed = due(bill);
    // Balance due uses the same aboveZero test as the header's Due stub, so the two agree on red
    // versus green.
    col->addWidget(_row(QStringLiteral("Balance due"), common::money(owed), true,
                        common::aboveZero(owed) ? QColor(theme::red) : QColor(theme::green)));
    return panel;
}

QWidget *PurchaseDetailScreen::body(const json::object &bill, const json::value &id)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("billBody"));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(12, 12, 12, 16);
    auto *column = new QWidget(page);
    // The column is capped at 860 px. The two stretches on either side take the width beyond that,
    // so the column sits centred on wide windows.
    column->setMaximumWidth(860);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);

    col->addWidget(_docHeader(bill, id));
    col->addWidget(_section(QStringLiteral("truck"), QStringLiteral("Supplier")));
    col->addWidget(_supplierCard(bill));
    const QList<json::object> lines = items(bill);
    // The Items badge shows the number of lines, then the pieces count from pieces(lines)
    // formatted through qtyText.
    col->addWidget(_section(QStringLiteral("box"), QStringLiteral("Items"),
                            QString::number(lines.size()) + QStringLiteral(" • ") +
                                qtyText(pieces(lines)) + QStringLiteral(" pcs")));
    // isIgst is worked out once for the bill and handed to every item card, so all lines split tax
    // the same way.
    const std::optional<bool> igst = isIgst(bill);
    for (const json::object &line : lines)
        col->addWidget(_itemCard(line, igst));
    col->addSpacing(6);
    col->addWidget(_totals(bill));
    // The notes text is not trimmed, so any non-empty value, even only whitespace, adds the Notes
    // section and its panel.
    if (const QString notes = common::str(bill, "notes"); !notes.isEmpty()) {
        col->addWidget(_section(QStringLiteral("article"), QStringLiteral("Notes")));
        auto *panel = new Surface();
        panel->setObjectName(QStringLiteral("notes"));
        panel->setLook(theme::Surface::Panel);
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(14, 12, 14, 12);
        auto *text = named(ui::label(notes, theme::Text::Body, QColor(theme::ink), panel),
                           QStringLiteral("notesText"));
        text->setWordWrap(true);
        v->addWidget(text);
        col->addWidget(panel);
    }
    // The final stretch keeps the cards at the top when the bill is shorter than the scroll area.
    col->addStretch(1);
    return page;
}
