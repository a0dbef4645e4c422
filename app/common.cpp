/*
 * Lenient readers turn JSON values and typed text into strings and numbers, falling back to empty
 * text or 0. The formatters build on those readers: money and count print through one shared en_IN
 * locale, dates go through parseDate, and figureText chooses money or a piece count from the words
 * of a label. The screen operations keep at most one notice per window through toast, and
 * showError and busy route failures into it. confirm and pickLogoImage wrap a dialog in a
 * coroutine that resumes when the dialog finishes or is destroyed. isWide walks up to the nearest
 * widget marked by markLayoutFrame, or to the window, to choose the desktop layout.
 */
#include "common.h"

#include "async.h"
#include "components/brand_badge.h"
#include "components/elided_label.h"
#include "components/ui.h"
#include "meta.h"
#include "nav.h"
#include "theme.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace common {

QString str(const json::value &v)
{
    // Null gives an empty QString; every other kind goes through json::text.
    return v.is_null() ? QString() : json::text(v);
}

QString str(const json::value *v)
{
    return v ? str(*v) : QString();
}

QString str(const json::object &rec, std::string_view key)
{
    return str(json::at(rec, key));
}

// Surrounding blanks are trimmed first, so " 42 " reads as 42. The text is tried as a 64-bit
// integer before it is tried as a double. Text that parses as neither, or that parses to infinity
// or NaN, gives 0.
double numOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return double(i);
    const double d = t.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

double numOf(const json::value &v)
{
    // Booleans, null, arrays and objects fall to the default and give 0. Strings follow the text
    // rule above, so "12.5" gives 12.5.
    switch (v.kind()) {
    case boost::json::kind::int64:
        return double(v.get_int64());
    case boost::json::kind::uint64:
        return double(v.get_uint64());
    case boost::json::kind::double_:
        return std::isfinite(v.get_double()) ? v.get_double() : 0;
    case boost::json::kind::string:
        return numOf(json::qs(v.get_string()));
    default:
        return 0;
    }
}

double numOf(const json::value *v)
{
    return v ? numOf(*v) : 0;
}

double numOf(const json::object &rec, std::string_view key)
{
    return numOf(json::at(rec, key));
}

const QLocale &inLocale()
{
    // Built on first call and shared afterwards; its grouping is what money and count print, as in
    // 12,34,567.
    static const QLocale locale(QLocale::English, QLocale::India);
    return locale;
}

QString money(double amount)
{
    // Infinity and NaN print as ₹0.00.
    if (!std::isfinite(amount))
        amount = 0;
    // Round to paise first so that -0.004 shows as ₹0.00, not -₹0.00.
    double rounded = std::round(amount * 100) / 100;
    if (rounded == 0)
        rounded = 0;
    // The digits come from the absolute value and the sign goes before the rupee sign, so -5 gives
    // -₹5.00 and not ₹-5.00.
    const QString digits = inLocale().toString(std::fabs(rounded), 'f', 2);
    return (rounded < 0 ? QStringLiteral("-₹") : QStringLiteral("₹")) + digits;
}

QString money(const json::value &v)
{
    return money(numOf(v));
}

QString money(const json::value *v)
{
    return money(numOf(v));
}

QString count(double n)
{
    // Beyond the range of a 64-bit integer the digits still group the same way.
    if (!std::isfinite(n))
        n = 0;
    // Rounds to the nearest whole number, so 1234567.4 shows as 12,34,567. Any "-0" result, as
    // from -0.3, is replaced by "0".
    QString out = inLocale().toString(std::round(n), 'f', 0);
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate parseDate(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression dateOnly(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    // Plain yyyy-MM-dd text is built straight into a QDate; an impossible date such as 2024-02-30
    // gives an invalid QDate.
    if (auto m = dateOnly.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QString iso = text;
    // A space between the date and the time, as in "2024-03-05 10:30:00", becomes the ISO T so
    // that Qt's ISO parser accepts it.
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    // The form with milliseconds is tried first and the plain ISO form second; text that neither
    // accepts gives an invalid QDate.
    QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(iso, Qt::ISODate);
    if (!dt.isValid())
        return {};
    // A time with a zone designator is shown with its UTC calendar date.
    if (dt.timeSpec() == Qt::UTC || dt.timeSpec() == Qt::OffsetFromUTC)
        return dt.toUTC().date();
    // Without a zone, the date is taken as written.
    return dt.date();
}

QString niceDate(const QString &text)
{
    const QDate d = parseDate(text);
    // Text that is not a date comes back unchanged, so a blank stays blank.
    if (!d.isValid())
        return text;
    // A fresh English locale keeps month names in English whatever the system locale is, so
    // 2024-03-05 shows as 05 Mar 2024.
    return QLocale(QLocale::English).toString(d, QStringLiteral("dd MMM yyyy"));
}

QString niceDate(const json::value &v)
{
    return niceDate(str(v));
}

QString humanize(const QString &text)
{
    QString out = text;
    out.replace(u'_', u' ');
    // Only an ASCII letter or digit at the start is upper-cased, and the rest keeps its case; an
    // empty text stays empty.
    if (!out.isEmpty() && out.at(0).unicode() < 128 && out.at(0).isLetterOrNumber())
        out[0] = out.at(0).toUpper();
    return out;
}

QString countText(double n, const QString &label)
{
    QString out;
    // Whole numbers go through count for Indian grouping. Fractions show two decimals without
    // grouping, so 2.5 shows as "2.50".
    if (std::fmod(n, 1.0) == 0)
        out = count(n);
    else
        out = QString::number(n, 'f', 2);
    // The label is matched case-insensitively by substring, so "Low Stock" or "Qty Sold" gains "
    // pcs". The first word that matches ends the search, so the suffix is added only once.
    const QString l = label.toLower();
    static const char *pieceWords[] = {"stock", "qty",     "quantity",    "units",
                                       "pcs",   "mobiles", "accessories", "phones"};
    for (const char *w : pieceWords) {
        if (l.contains(QLatin1String(w))) {
            out += QStringLiteral(" pcs");
            break;
        }
    }
    return out;
}

bool isMoneyLabel(const QString &label)
{
    const QString l = label.toLower();
    auto any = [&](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (l.contains(QLatin1String(w)))
                return true;
        return false;
    };
    // A count word decides the label unless the label also says value or amount. "Total Bills" is
    // a count, while "Items Value" goes on to the money words and is money.
    const bool countWord =
        any({"qty",       "quantity",    "count",       "units",     "pcs",       "pieces",
             "items",     "bills",       "invoices",    "number",    "models",    "phones",
             "mobiles",   "accessories", "products",    "customers", "suppliers", "in stock",
             "stock qty", "low stock",   "out of stock"});
    if (countWord && !l.contains(QLatin1String("value")) && !l.contains(QLatin1String("amount")))
        return false;
    // Matched case-insensitively by substring; a label with none of these words is treated as a
    // count.
    return any({"sale",     "sales",   "value",    "amount",   "total",   "collected",
                "received", "pending", "due",      "paid",     "refund",  "profit",
                "loss",     "cost",    "price",    "gst",      "tax",     "cgst",
                "sgst",     "igst",    "purchase", "discount", "revenue", "cash",
                "upi",      "card",    "bank",     "margin",   "balance", "credit",
                "payable",  "output",  "input",    "net",      "taxable", "exchange"});
}

QString figureText(const json::value &v, const QString &label)
{
    // Anything that is not a number, numeric strings included, is shown as its plain text.
    if (!v.is_number())
        return str(v);
    const double n = numOf(v);
    // With the label "Total Sales", 1500 shows as ₹1,500.00; with "Units Sold", 12 shows as "12
    // pcs".
    return isMoneyLabel(label) ? money(n) : countText(n, label);
}

QString _pct(double n)
{
    if (n == 0)
        return QStringLiteral("0"); // also for -0
    // Halved GST rates stay readable: 18/2 gives "9" and 5/2 gives "2.5".
    if (std::fmod(n, 1.0) == 0)
        return QString::number(n, 'f', 0);
    return QString::number(n, 'f', 1);
}

QString gstSplitText(const json::object &item, std::optional<bool> igst)
{
    const double rate = numOf(item, "gst_percent");
    const double c = numOf(item, "cgst");
    const double s = numOf(item, "sgst");
    const double i = numOf(item, "igst");
    // When igst is not passed, the item counts as IGST only if it carries an IGST amount and no
    // CGST.
    const bool isIgst = igst ? *igst : (i > 0 && c == 0);
    // Even when IGST is chosen, a zero igst amount falls through to the CGST/SGST text or to the
    // rate-only text.
    if (isIgst && i > 0)
        return QStringLiteral("IGST %1% %2").arg(_pct(rate), money(i));
    // Each half gets half the rate. For example, gst_percent 18 with cgst 90 and sgst 90 gives
    // CGST 9% ₹90.00 and SGST 9% ₹90.00 on one line.
    if (c > 0 || s > 0)
        return QStringLiteral("CGST %1% %2  ·  SGST %3% %4")
            .arg(_pct(rate / 2), money(c), _pct(rate / 2), money(s));
    // With a rate but no tax amounts only the rate is shown; when every value is zero the text is
    // "No GST".
    if (rate > 0)
        return QStringLiteral("GST %1%").arg(_pct(rate));
    return QStringLiteral("No GST");
}

// ---- Screen operations ----

namespace {

// The short notice at the bottom of the window.
class Toast final : public QLabel {
public:
    // Parented to the window and floating over its contents, while mouse events pass through to
    // the widgets under it. The event filter on the window keeps it placed as the window resizes,
    // and it deletes itself after four seconds.
    Toast(QWidget *window, const QString &text) : QLabel(text, window)
    {
        // toast() finds and replaces a notice that is still showing by this object name.
        setObjectName(QStringLiteral("toast"));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("QLabel#toast { background: #0A1A44; color: white; "
                                     "border-radius: 6px; padding: 12px 18px; font-size: 14px; }"));
        window->installEventFilter(this);
        place();
        show();
        raise();
        // The timer is bound to the label, so it does not fire once the label has been deleted
        // early by a newer notice.
        QTimer::singleShot(4000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        // The resize event is not consumed, so the window still handles it.
        return QLabel::eventFilter(watched, event);
    }

private:
    void place()
    {
        QWidget *w = parentWidget();
        // At most 560 wide with 16 px spare on each side, but never narrower than 120, even in a
        // narrower window. It sits centred, 24 px above the bottom edge.
        const int width = std::min(560, w->width() - 32);
        setFixedWidth(std::max(120, width));
        adjustSize();
        move((w->width() - this->width()) / 2, w->height() - height() - 24);
    }
};

} // namespace

void toast(QWidget *context, const QString &text)
{
    // Nothing is shown when nav::isOpen(context) is false.
    if (!nav::isOpen(context))
        return;
    QWidget *window = context->window();
    if (!window)
        return;
    // One notice at a time: a new one replaces the one still showing.
    for (QObject *child : window->children()) {
        if (child->objectName() == QLatin1String("toast"))
            child->deleteLater();
    }
    new Toast(window, text);
}

void showError(QWidget *context, const std::exception &error)
{
    // API failures show their full text, except statuses 401 and 403, which show nothing. Any
    // other exception shows its what() text.
    if (const auto *api = dynamic_cast<const ApiException *>(&error)) {
        if (api->status == 401 || api->status == 403)
            return;
        toast(context, api->full());
        return;
    }
    toast(context, QString::fromUtf8(error.what()));
}

void showError(QWidget *context, std::exception_ptr error)
{
    // Rethrowing recovers the stored exception's type; an exception not derived from
    // std::exception gets a generic notice.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        showError(context, e);
    } catch (...) {
        toast(context, QStringLiteral("Something went wrong."));
    }
}

QCoro::Task<bool> confirm(QWidget *context, QString title, QString text)
{
    // Without a context there is no dialog, and the answer is false.
    if (!context)
        co_return false;
    // The dialog is parented to the window and deleted on close. It is opened with open(), so the
    // coroutine waits without blocking the event loop.
    auto *dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    auto *textLabel = new QLabel(text, dialog);
    textLabel->setObjectName(QStringLiteral("dialogText"));
    textLabel->setWordWrap(true);
    auto *row = new QHBoxLayout();
    row->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("flat", true);
    auto *yes = new QPushButton(QStringLiteral("Yes"), dialog);
    yes->setObjectName(QStringLiteral("yesButton"));
    yes->setProperty("filled", true);
    // Enter presses Yes.
    yes->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(yes);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);

    async::Completion<bool> result;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [result](int code) { result.complete(code == QDialog::Accepted); });
    // Covers a dialog that is deleted without finishing, as with its parent window, and answers
    // false.
    QObject::connect(dialog, &QObject::destroyed, [result] { result.complete(false); });
    dialog->open();
    co_return co_await result;
}

QCoro::Task<std::optional<json::value>> busy(QWidget *context,
                                             std::function<QCoro::Task<json::value>()> action,
                                             std::function<void(bool)> setBusy,
                                             std::function<void(const ApiException &)> onValidation)
{
    // The QPointer becomes null if the screen is deleted while the action runs, so no notice is
    // sent to a deleted widget.
    QPointer<QWidget> screen = context;
    setBusy(true);
    std::exception_ptr failure;
    try {
        // On success the busy state is cleared before the value is returned.
        json::value result = co_await action();
        setBusy(false);
        co_return result;
    } catch (...) {
        // The failure is captured here and rethrown below to dispatch on its type.
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        // The inner try swallows anything thrown by onValidation or by the notice, so
        // setBusy(false) below still runs.
        try {
            // A 422 with a handler goes to the handler and also shows its message. A 422 without a
            // handler, and any other status, goes through showError, so 401 and 403 stay silent.
            if (e.status == 422 && onValidation) {
                onValidation(e);
                if (screen)
                    toast(screen, e.message);
            } else if (screen) {
                showError(screen, e);
            }
        } catch (...) {
        }
    } catch (const std::exception &e) {
        if (screen)
            showError(screen, e);
    } catch (...) {
        if (screen)
            toast(screen, QStringLiteral("Something went wrong."));
    }
    // Reached after every failure path, which only ever returns nullopt.
    setBusy(false);
    co_return std::nullopt;
}

std::optional<json::object> brandById(const json::value &id)
{
    if (id.is_null())
        return std::nullopt; // "no brand" must not match a brand that lacks an id
    // The first brand whose id text equals the wanted text wins; entries that are not objects are
    // skipped.
    const QString wanted = str(id);
    for (const auto &entry : Meta::brands()) {
        if (entry.is_object() && str(entry.get_object(), "id") == wanted)
            return entry.get_object();
    }
    return std::nullopt;
}

QWidget *deskText(const QString &text, bool bold, const QColor &color, const QString &sub)
{
    // Created without a parent, so the caller's layout or view takes ownership. It expands
    // horizontally so the labels take the cell's width and elide within it.
    auto *cell = new QWidget();
    cell->setObjectName(QStringLiteral("deskText"));
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto *main = new ElidedLabel(text.isEmpty() ? QStringLiteral("—") : text, cell);
    main->setObjectName(QStringLiteral("deskTextMain"));
    // Without a valid colour, the main line uses the default ink colour.
    main->setLook(13, bold ? 700 : 500, color.isValid() ? color : QColor(0xFF111827));
    main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(main);
    if (!sub.isEmpty()) {
        auto *second = new ElidedLabel(sub, cell);
        second->setObjectName(QStringLiteral("deskTextSub"));
        second->setLook(11.5, 400, QColor(0xFF64748B));
        second->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(second);
    }
    return cell;
}

QWidget *deskTag(const QString &text, const QColor &color)
{
    // The tag has a fixed size, and the one colour draws both the text and the border.
    auto *tag = new QLabel(text.toUpper());
    tag->setObjectName(QStringLiteral("deskTag"));
    tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tag->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: "
                                      "3px; padding: 1px 5px; font-size: 10px; font-weight: 800; "
                                      "background: transparent; }")
                           .arg(ui::css(color)));
    return tag;
}

Drop *stateDrop(const QString &value, std::function<void(const QString &)> onChanged,
                const QString &error, const QString &label)
{
    QList<DropItem> items;
    for (const auto &entry : Meta::states()) {
        // Entries that are not objects are skipped. Each item's value is the code as a JSON
        // string, and its text is "code - name".
        if (!entry.is_object())
            continue;
        const QString code = str(entry.get_object(), "code");
        items.push_back(
            {json::js(code), code + QStringLiteral(" - ") + str(entry.get_object(), "name"), {}});
    }
    // An empty value starts the drop with a null selection rather than an empty-string code.
    auto *drop = new Drop(label, items, value.isEmpty() ? json::value() : json::js(value));
    drop->setObjectName(QStringLiteral("stateDrop"));
    drop->setIcon(QStringLiteral("map"));
    drop->setError(error);
    // The handler receives the chosen value as text; with no handler, nothing is attached.
    if (onChanged)
        drop->onChanged([onChanged](const json::value &v) { onChanged(str(v)); });
    return drop;
}

QList<DropItem> brandItems()
{
    QList<DropItem> items;
    for (const auto &entry : Meta::brands()) {
        if (!entry.is_object())
            continue;
        const json::object &brand = entry.get_object();
        const json::value *id = json::at(brand, "id");
        // Only whole-number ids become items: an int64 as it is, a uint64 up to INT64_MAX, or a
        // double with no fraction and a magnitude under 9e15. A string id or a missing id leaves
        // the brand out.
        std::optional<std::int64_t> whole;
        if (id && id->is_int64())
            whole = id->get_int64();
        else if (id && id->is_uint64() && id->get_uint64() <= uint64_t(INT64_MAX))
            whole = std::int64_t(id->get_uint64());
        else if (id && id->is_double() && std::fmod(id->get_double(), 1.0) == 0 &&
                 std::fabs(id->get_double()) < 9e15)
            whole = std::int64_t(id->get_double());
        if (!whole)
            continue;
        // The item's value and its badge both use the converted int64 id, so an id stored as 12.0
        // is offered as 12.
        items.push_back({json::value(*whole), str(brand, "name"),
                         QIcon(BrandBadge::pixmap(json::value(*whole), 28, 2.0))});
    }
    return items;
}

void markLayoutFrame(QWidget *frame)
{
    // isWide reads this property while walking up from a widget.
    frame->setProperty("velmoraLayoutFrame", true);
}

bool isWide(const QWidget *context)
{
    // The first marked frame or top-level window on the way up decides: a width of 1000 is wide
    // and 999 is not. A null context is not wide.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (w->property("velmoraLayoutFrame").toBool() || w->isWindow())
            return w->width() >= 1000;
    }
    return false;
}

} // namespace common

QCoro::Task<std::optional<QString>> pickLogoImage(QWidget *context)
{
    // Parented to the context's window when there is one, otherwise top-level; deleted on close.
    auto *dialog =
        new QFileDialog(context ? context->window() : nullptr, QStringLiteral("Choose logo"));
    dialog->setObjectName(QStringLiteral("logoFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(
        QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)"));
    async::Completion<std::optional<QString>> chosen;
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen](int code) {
        // The paths are read inside the finished handler, while the dialog still exists; an
        // accepted dialog with no selection gives nullopt.
        const QStringList files = dialog->selectedFiles();
        if (code == QDialog::Accepted && !files.isEmpty())
            chosen.complete(files.first());
        else
            chosen.complete(std::nullopt);
    });
    // A dialog destroyed without finishing answers nullopt.
    QObject::connect(dialog, &QObject::destroyed, [chosen] { chosen.complete(std::nullopt); });
    dialog->open();
    co_return co_await chosen;
}
