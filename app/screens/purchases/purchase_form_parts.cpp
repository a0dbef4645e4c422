/*
 * Builds three pieces of the purchase form: a supplier tile and a bill-date box, which are buttons
 * whose child labels let the mouse through so a press anywhere counts as a press on the button,
 * and a navy panel of the bill's figures. SupplierTile keeps the supplier and an error as its
 * state, and every setter rebuilds all its labels from them through refresh. Its paintEvent then
 * draws the rounded frame with paintBox, in red while an error is set. TotalsPanel builds its rows
 * once and keys them by name in two maps. show fills those rows from a PurchaseBill and restyles
 * the balance only when its owing state flips.
 */
#include "screens/purchases/purchase_form_parts.h"

#include "base/format.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "screens/purchases/data/purchase_bill.h"
#include "screens/purchases/data/purchase_record.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Fills and strokes a rounded frame over the whole widget. The pen is 2 px with focus and 1 px
// without, and the rect is inset by half the pen so the stroke stays inside the widget: a 2 px pen
// insets 1 px on each side. A hover fill takes the place of the given fill. An error keeps the
// line red even with focus, so in that case focus shows only as the thicker pen.
void paintBox(QWidget *w, bool focus, bool error, bool hover, const QColor &fill)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    const double pen = focus ? 2.0 : 1.0;
    const QRectF r = QRectF(w->rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QPainterPath path;
    // The corners are two pixels rounder than the date box's frame, which uses theme::radius
    // alone.
    path.addRoundedRect(r, theme::radius + 2, theme::radius + 2);
    p.fillPath(path, hover ? QColor(theme::rowHover) : fill);
    QColor line = error ? QColor(theme::red) : QColor(theme::border);
    if (focus)
        line = error ? QColor(theme::red) : QColor(theme::focus);
    p.setPen(QPen(line, pen));
    p.drawPath(path);
}

} // namespace

// ---- SupplierTile ----

SupplierTile::SupplierTile(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("supplierTile"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    // A button keeps its natural width by default; the tile shrinks instead and elides the
    // supplier's name, so a long name never widens the form past a narrow window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("supplierAvatar"));
    m_avatar->setFixedSize(42, 42);
    m_avatar->setAlignment(Qt::AlignCenter);
    row->addWidget(m_avatar);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("supplierName"));
    m_title->setMinimumWidth(40);
    texts->addWidget(m_title);
    m_line = new ElidedLabel(QString(), this);
    m_line->setObjectName(QStringLiteral("supplierLine"));
    m_line->setMinimumWidth(40);
    texts->addWidget(m_line);
    row->addLayout(texts, 1);
    m_trail = new QLabel(this);
    m_trail->setObjectName(QStringLiteral("supplierTrail"));
    row->addWidget(m_trail);
    // The avatar, both texts and the trailing icon ignore the mouse, so a press or hover on any of
    // them reaches the tile itself.
    for (QWidget *w : {static_cast<QWidget *>(m_avatar), static_cast<QWidget *>(m_title),
                       static_cast<QWidget *>(m_line), static_cast<QWidget *>(m_trail)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Run once here so that the invitation to pick a supplier is shown before setSupplier is ever
    // called.
    refresh();
}

void SupplierTile::setSupplier(const std::optional<json::object> &supplier)
{
    m_supplier = supplier;
    refresh();
}

void SupplierTile::setError(const QString &error)
{
    m_error = error;
    refresh();
}

QString SupplierTile::titleText() const
{
    return m_title->text();
}

QString SupplierTile::lineText() const
{
    return m_line->text();
}

// Rebuilds every label from m_supplier and m_error together, so the two pieces of state never
// drift apart on screen.
void SupplierTile::refresh()
{
    if (m_supplier) {
        const QString name = common::str(*m_supplier, "name");
        // Clears the icon left over from the empty state before the initials go in.
        m_avatar->setPixmap(QPixmap());
        m_avatar->setText(purchases::initials(name));
        theme::text(m_avatar, theme::Text::Item);
        theme::mark(m_avatar, "avatar", true);
        m_title->setText(name);
        const QString mobile = common::str(*m_supplier, "mobile");
        // A supplier without a mobile leaves this line empty, and the line is then hidden further
        // down. A mobile of 9876543210 reads "+91 9876543210".
        m_line->setText(mobile.isEmpty() ? QString() : QStringLiteral("+91 ") + mobile);
        m_trail->setPixmap(
            icons::pixmap(QStringLiteral("swap"), 20, QColor(theme::brand), devicePixelRatioF()));
    } else {
        m_avatar->setText(QString());
        m_avatar->setPixmap(icons::pixmap(QStringLiteral("business_add"), 22, QColor(theme::brand),
                                          devicePixelRatioF()));
        theme::mark(m_avatar, "avatar", QStringLiteral("empty"));
        m_title->setText(QStringLiteral("Select supplier *"));
        m_line->setText(QStringLiteral("Tap to pick or add a supplier"));
        m_trail->setPixmap(icons::pixmap(QStringLiteral("chevron_right"), 20, QColor(theme::muted),
                                         devicePixelRatioF()));
    }
    m_title->setLook(theme::Text::Item, QColor(theme::ink));
    // An error replaces whatever the second line was just given, even when a supplier is chosen.
    // setError with an empty string brings back the mobile or the invitation.
    if (!m_error.isEmpty()) {
        m_line->setText(m_error);
        m_line->setLook(theme::Text::DetailStrong, QColor(theme::red));
    } else {
        m_line->setLook(theme::Text::Detail, QColor(theme::muted));
    }
    // An empty second line is hidden so that it takes no room under the title.
    m_line->setVisible(!m_line->text().isEmpty());
    update();
}

QSize SupplierTile::sizeHint() const
{
    // The fallback of 62 matches the 42 px avatar plus the 10 px top and bottom margins.
    return layout() ? layout()->sizeHint() : QSize(300, 62);
}

void SupplierTile::paintEvent(QPaintEvent *)
{
    // A press counts as hover. The fill is white once a supplier is chosen and brand wash while
    // the tile is empty.
    paintBox(this, hasFocus(), !m_error.isEmpty(), underMouse() || isDown(),
             m_supplier ? QColor(Qt::white) : QColor(theme::brandWash));
}

// ---- DateBox ----

DateBox::DateBox(const QString &label, QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    col->setSpacing(4);
    m_label = new QLabel(label, this);
    m_label->setProperty("fieldLabel", true);
    col->addWidget(m_label);
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("dateBox"));
    box->setMinimumHeight(38);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 2, 10, 2);
    row->setSpacing(6);
    row->addWidget(ui::iconLabel(QStringLiteral("calendar"), 18, QColor(theme::muted), box));
    m_value = ui::label(QString(), theme::Text::BodyStrong, QColor(theme::ink), box);
    m_value->setObjectName(QStringLiteral("dateText"));
    row->addWidget(m_value, 1);
    col->addWidget(box);
    // Every child lets the mouse through, the label above the box included, so a press anywhere on
    // the field reaches the button.
    for (QWidget *w : findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DateBox::setDate(const QDate &date)
{
    // The date goes through common::ymd and then niceDate, and dateText returns that formatted
    // text rather than the QDate.
    m_value->setText(common::niceDate(common::ymd(date)));
}

QString DateBox::dateText() const
{
    return m_value->text();
}

QSize DateBox::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(160, 64);
}

void DateBox::paintEvent(QPaintEvent *)
{
    // The frame around the value only; the label stands above it on the page.
    const QWidget *box = findChild<QWidget *>(QStringLiteral("dateBox"));
    // With no child named dateBox there is no rect to frame, so nothing is painted.
    if (!box)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double pen = hasFocus() ? 2.0 : 1.0;
    const QRectF r = QRectF(box->geometry()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QPainterPath path;
    path.addRoundedRect(r, theme::radius, theme::radius);
    // Unlike paintBox, this frame has no error colour and uses the plain theme radius.
    p.fillPath(path, underMouse() ? QColor(theme::rowHover) : QColor(Qt::white));
    p.setPen(QPen(hasFocus() ? QColor(theme::focus) : QColor(theme::border), pen));
    p.drawPath(path);
}

// ---- TotalsPanel ----

TotalsPanel::TotalsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("totalsPanel"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    m_box = new Surface(this);
    m_box->setFill(QColor(theme::navy))->setRadius(10);
    outer->addWidget(m_box);
    auto *col = new QVBoxLayout(m_box);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(6);
    // The rows go from top to bottom as items, discount, a 1 px divider, total, paid and balance.
    // _sum registers each row under its key, and show, value and hasRow all look rows up by that
    // key.
    col->addWidget(_sum(QStringLiteral("items"), QStringLiteral("Items (incl. GST)")));
    col->addWidget(_sum(QStringLiteral("discount"), QStringLiteral("Discount")));
    auto *line = new QWidget(m_box);
    line->setFixedHeight(1);
    theme::mark(line, "fill", QStringLiteral("whiteWash"));
    col->addWidget(line);
    col->addWidget(_sum(QStringLiteral("total"), QStringLiteral("Bill total"), true));
    col->addWidget(_sum(QStringLiteral("paid"), QStringLiteral("Paid now")));
    col->addWidget(_sum(QStringLiteral("balance"), QStringLiteral("Balance due")));
    // Their colours never change: set once, not on every key typed into the form.
    for (const QString &key : {QStringLiteral("discount"), QStringLiteral("paid")})
        ui::restyle(m_values[key], theme::Text::BodyStrong, QColor(theme::greenLight));
}

// Builds one row with the label on the left and the value on the right. With big set, both use the
// larger text styles and the label is white instead of muted.
QWidget *TotalsPanel::_sum(const QString &key, const QString &label, bool big)
{
    auto *row = new QWidget(m_box);
    row->setObjectName(key + QStringLiteral("Row"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(ui::label(label, big ? theme::Text::Section : theme::Text::Body,
                           big ? QColor(Qt::white) : QColor(theme::onNavyMuted), row));
    h->addStretch(1);
    auto *value = ui::label(QString(), big ? theme::Text::Figure : theme::Text::BodyStrong,
                            QColor(Qt::white), row);
    // The value label takes the key as its object name, so it can be found by "balance" and the
    // other keys.
    value->setObjectName(key);
    h->addWidget(value);
    m_rows.insert(key, row);
    m_values.insert(key, value);
    return row;
}

// Only fills in figures: every amount comes already computed from PurchaseBill.
void TotalsPanel::show(const purchases::PurchaseBill &bill)
{
    m_values[QStringLiteral("items")]->setText(common::money(bill.itemsTotal()));
    const double discount = bill.discountValue();
    // The discount row is hidden at zero, but its text is still set, so value("discount") reads "-
    // " followed by zero money.
    m_rows[QStringLiteral("discount")]->setVisible(discount > 0);
    m_values[QStringLiteral("discount")]->setText(QStringLiteral("- ") + common::money(discount));
    m_values[QStringLiteral("total")]->setText(common::money(bill.total()));
    m_values[QStringLiteral("paid")]->setText(common::money(bill.paidValue()));
    const double balance = bill.balance();
    m_values[QStringLiteral("balance")]->setText(common::money(balance));
    // Judged on the paise shown: 3 x 0.10 less 0.30 paid leaves a trace of a paisa in the
    // arithmetic, and "₹0.00" in red would say that something is owed.
    const std::optional<qint64> paise = common::paiseOf(balance);
    // A balance of 0.004 rounds to 0 paise, so it is not owing and shows in white. When paiseOf
    // gives no value, the raw amount is compared with zero instead.
    const bool owing = paise ? *paise > 0 : balance > 0;
    // Restyled only when it turns: a restyle polishes the label again.
    if (owing != m_owing || !m_shown)
        ui::restyle(m_values[QStringLiteral("balance")], theme::Text::BodyStrong,
                    owing ? QColor(theme::redOnNavy) : QColor(Qt::white));
    m_owing = owing;
    m_shown = true;
}

QString TotalsPanel::value(const QString &row) const
{
    // An unknown row name finds no label and yields an empty string.
    const QLabel *l = m_values.value(row);
    return l ? l->text() : QString();
}

bool TotalsPanel::hasRow(const QString &row) const
{
    const QWidget *w = m_rows.value(row);
    // Uses isHidden rather than isVisible, so the discount row reads as present even before the
    // panel is on screen. An unknown key gives false.
    return w && !w->isHidden();
}
