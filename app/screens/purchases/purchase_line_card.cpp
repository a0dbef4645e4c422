#include "screens/purchases/purchase_line_card.h"

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/text_box.h"
#include "components/ui.h"
#include "kit/brand_badge.h"
#include "screens/products/data/product_names.h"
#include "session/meta.h"
#include "ui/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <cmath>

using purchases::PItem;

namespace {

// A wrapped label that asks for the height of its lines at the width it is given: the card's
// layout would otherwise keep the height of one line and squeeze the IMEIs above it, or cut the
// title's second line.
class KeepsItsLines final : public QObject {
public:
    explicit KeepsItsLines(QWidget *label) : QObject(label), m_label(label)
    {
        label->installEventFilter(this);
    }
    static void fit(QLabel *label)
    {
        if (label->text().isEmpty())
            return;
        // A label never answers a height below its minimum: the lines it took at a narrower
        // width would stay as blank room above and below the text once it is wider.
        const int was = label->minimumHeight();
        label->setMinimumHeight(0);
        const int h = label->heightForWidth(label->width());
        label->setMinimumHeight(h > 0 ? h : was);
    }
    static void fit(ClampLabel *label)
    {
        const int h = label->heightForWidth(label->width());
        if (h != label->minimumHeight())
            label->setMinimumHeight(h);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Resize)
            return false;
        if (auto *clamp = qobject_cast<ClampLabel *>(m_label))
            fit(clamp);
        else if (auto *plain = qobject_cast<QLabel *>(m_label))
            fit(plain);
        return false;
    }

private:
    QWidget *m_label;
};

// The IMEI field's height in lines: the least, and the most it grows to with the phones.
constexpr int minImeiLines = 3;
constexpr int maxImeiLines = 8;
} // namespace

PurchaseLineCard::PurchaseLineCard(purchases::PurchaseBill *bill, int index, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_index(index)
{
    setObjectName(QStringLiteral("line_%1").arg(index));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    auto *box = new Surface(this);
    box->setBorder(QColor(theme::border))->setRadius(8);
    outer->addWidget(box);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(12, 10, 8, 4);
    col->setSpacing(8);

    const PItem &l = line();
    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    const json::value brandId = products::brandIdOf(l.product);
    if (!brandId.is_null()) {
        head->addWidget(new BrandBadge(brandId, std::nullopt, std::nullopt, 40, box), 0,
                        Qt::AlignTop);
    } else {
        head->addWidget(
            ui::iconTile(l.isPhone() ? QStringLiteral("smartphone") : QStringLiteral("headphones"),
                         QColor(theme::brand), 40, 20, box),
            0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    // Two lines at most, the second cut with an ellipsis where the name runs on; the whole name
    // is in the tooltip.
    m_title = new ClampLabel(l.title(), 2, box);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setLook(theme::Text::Item, QColor(theme::ink));
    m_title->setMinimumWidth(60);
    m_title->setToolTip(l.title());
    m_title->setProperty("freeText", true);
    new KeepsItsLines(m_title);
    texts->addWidget(m_title);
    m_sub = ui::label(QString(), theme::Text::DetailStrong, QColor(theme::muted), box);
    m_sub->setObjectName(QStringLiteral("lineSummary"));
    texts->addWidget(m_sub);
    head->addLayout(texts, 1);
    m_remove = new QToolButton(box);
    m_remove->setObjectName(QStringLiteral("remove"));
    m_remove->setToolTip(QStringLiteral("Remove this line"));
    m_remove->setIcon(icons::icon(QStringLiteral("close"), QColor(theme::muted)));
    m_remove->setIconSize(QSize(18, 18));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(m_index); });
    head->addWidget(m_remove, 0, Qt::AlignTop);
    col->addLayout(head);

    auto *inputs = new QHBoxLayout();
    inputs->setSpacing(8);
    m_rate = new DecimalField(QStringLiteral("Rate excl. GST"), box);
    m_rate->setName(QStringLiteral("rate"));
    m_rate->setPrefix(QStringLiteral("₹ "));
    m_rate->setText(l.rate);
    m_rate->onChanged([this](const QString &text) {
        line().rate = text;
        Q_EMIT changed();
    });
    inputs->addWidget(m_rate, 3, Qt::AlignTop);

    QList<DropItem> rates;
    for (const json::value &r : Meta::gstRates())
        rates << DropItem{r, common::_pct(common::numOf(r)) + QStringLiteral("%"), {}};
    m_gst = new Drop(QStringLiteral("GST"), rates, json::value(l.gst), box);
    m_gst->setObjectName(QStringLiteral("gst"));
    m_gst->onChanged([this](const json::value &v) {
        line().gst = v.is_null() ? 18.0 : common::numOf(v);
        Q_EMIT changed();
    });
    inputs->addWidget(m_gst, 2, Qt::AlignTop);

    if (!l.isPhone()) {
        // "1,000" answers "Enter a number" as the amounts do, rather than going out as 0.
        m_qty = new DecimalField(QStringLiteral("Qty"), box);
        m_qty->setName(QStringLiteral("qty"));
        m_qty->setKind(Field::Kind::Number);
        m_qty->setMoney(false);
        m_qty->setText(l.qty);
        m_qty->onChanged([this](const QString &text) {
            line().qty = text;
            Q_EMIT changed();
        });
        inputs->addWidget(m_qty, 2, Qt::AlignTop);
    }
    col->addLayout(inputs);

    if (l.isPhone()) {
        m_imeis = new Field(QStringLiteral("IMEIs — one phone per line"), minImeiLines, box);
        m_imeis->setName(QStringLiteral("imeis"));
        m_imeis->setKind(Field::Kind::Multiline);
        m_imeis->setHint(QStringLiteral("IMEI1, IMEI2"));
        // A distributor's consignment, not the few lines of a note: the bound is in phones, and
        // a paste past it keeps whole phones and says how many were left out.
        m_imeis->setMaxLength(purchases::imeiTextLimit);
        m_imeis->setMostLines(purchases::mostPhones, QStringLiteral("phones"));
        // Monospaced, a size below the other inputs: a dual-SIM phone's line of two IMEIs
        // stays on one line also at phone width.
        theme::mark(m_imeis->textEdit(), "mono");
        theme::text(m_imeis->textEdit(), theme::Text::Detail);
        m_scan = new QToolButton();
        m_scan->setObjectName(QStringLiteral("scan"));
        m_scan->setToolTip(QStringLiteral("Scan IMEI"));
        m_scan->setIcon(icons::icon(QStringLiteral("barcode"), QColor(theme::brand)));
        m_scan->setIconSize(QSize(20, 20));
        m_scan->setAutoRaise(true);
        m_scan->setCursor(Qt::PointingHandCursor);
        m_scan->setFixedSize(36, 36);
        connect(m_scan, &QToolButton::clicked, this, [this] { Q_EMIT scanRequested(m_index); });
        m_imeis->setSuffix(m_scan);
        m_imeis->setText(l.imeis);
        m_imeis->onChanged([this](const QString &text) {
            line().imeis = text;
            Q_EMIT changed();
        });
        // The lines as shown, a wrapped one counting twice, also after a change of width. The
        // field is fitted once the event that changed it is done: a height set while the card is
        // being laid out would be lost, and the field would stand taller than its box.
        connect(m_imeis->textEdit()->document()->documentLayout(),
                &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &PurchaseLineCard::fitImeisSoon);
        connect(m_imeis->textEdit(), &QPlainTextEdit::textChanged, this,
                &PurchaseLineCard::fitImeisSoon);
        col->addWidget(m_imeis);
        fitImeis();
    }
    refresh();
}

void PurchaseLineCard::showRefusedCode(const QString &code)
{
    if (!m_imeis)
        return;
    const QString text = m_imeis->text();
    qsizetype at = code.isEmpty() ? -1 : text.indexOf(code);
    // The code itself, not a longer one that holds it.
    while (at >= 0 && ((at > 0 && text.at(at - 1).isDigit()) ||
                       (at + code.size() < text.size() && text.at(at + code.size()).isDigit())))
        at = text.indexOf(code, at + 1);
    showImeiProblem(int(at < 0 ? 0 : at), at < 0 ? 0 : int(code.size()));
}

PItem &PurchaseLineCard::line() const
{
    return m_bill->items[m_index];
}

QList<QWidget *> PurchaseLineCard::tabChain() const
{
    QList<QWidget *> chain{m_remove, m_rate->lineEdit(), m_gst->combo()};
    if (m_qty)
        chain << m_qty->lineEdit();
    if (m_imeis)
        chain << m_imeis->textEdit() << m_scan;
    return chain;
}

void PurchaseLineCard::fitImeis()
{
    // At least three lines; the field grows with the phones up to a few more, then scrolls.
    QPlainTextEdit *edit = m_imeis->textEdit();
    m_fitQueued = false;
    edit->ensurePolished(); // the monospaced face sets the line height
    // A line of more codes than its width takes wraps; the edit lays its lines out only as it
    // paints them, so the few lines of a short list are laid out here at the field's width.
    QTextDocument *document = edit->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // The lines as laid out may stand taller than the face's line spacing (a fallback face for
    // some digits): the field takes the height they take.
    int shown = document->blockCount();
    qreal textHeight = 0;
    if (shown <= maxImeiLines) {
        shown = 0;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            textHeight += layout->blockBoundingRect(b).height();
            shown += std::max(1, b.layout()->lineCount());
        }
    } else {
        const QTextBlock b = document->begin();
        textHeight = layout->blockBoundingRect(b).height();
        shown = std::max(1, b.layout()->lineCount());
    }
    const qreal lineHeight =
        std::max<qreal>(edit->fontMetrics().lineSpacing(), textHeight / std::max(1, shown));
    if (document->blockCount() > maxImeiLines)
        shown = document->blockCount();
    const int lines = std::clamp(shown, minImeiLines, maxImeiLines);
    // No scroll bar while every line shows: it would only take the width a dual-SIM phone's
    // line needs.
    edit->setVerticalScrollBarPolicy(shown > maxImeiLines ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    // The padding above and below the text (4 + 4) and the document's own margins.
    const qreal around = 8 + 2 * document->documentMargin();
    const int height = int(std::ceil(lineHeight * lines + around));
    if (edit->height() == height && edit->minimumHeight() == height)
        return;
    edit->setFixedHeight(height);
}

void PurchaseLineCard::fitImeisSoon()
{
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    QMetaObject::invokeMethod(this, &PurchaseLineCard::fitImeis, Qt::QueuedConnection);
}

void PurchaseLineCard::refresh()
{
    const PItem &l = line();
    m_sub->setText(QString::number(l.count()) + QStringLiteral(" pcs • ") +
                   common::money(l.total()) + QStringLiteral(" incl. GST"));
}

void PurchaseLineCard::appendCode(const QString &code)
{
    if (!m_imeis)
        return;
    // The code takes the place of the white space at the end, read from the last line back:
    // the thousands of phones before it are neither copied nor laid out again.
    TextBox *box = m_imeis->textBox();
    QTextDocument *document = box->document();
    int keep = 0;
    for (QTextBlock b = document->lastBlock(); b.isValid() && keep == 0; b = b.previous()) {
        const QString line = b.text();
        for (qsizetype i = line.size(); i > 0; --i) {
            if (!line.at(i - 1).isSpace()) {
                keep = b.position() + int(i);
                break;
            }
        }
    }
    QTextCursor c(document);
    c.setPosition(keep);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    // A scan past the most phones is refused and said under the field, like a paste.
    box->offer(keep == 0 ? code : u'\n' + code, limits::Entry::Scanned);
    focusEntry();
}

void PurchaseLineCard::focusEntry()
{
    if (!m_imeis) {
        m_qty->lineEdit()->setFocus(Qt::OtherFocusReason);
        m_qty->lineEdit()->selectAll();
        return;
    }
    QPlainTextEdit *edit = m_imeis->textEdit();
    edit->setFocus(Qt::OtherFocusReason);
    edit->moveCursor(QTextCursor::End);
}

void PurchaseLineCard::showImeiProblem(int from, int length)
{
    if (!m_imeis)
        return;
    QPlainTextEdit *edit = m_imeis->textEdit();
    edit->setFocus(Qt::OtherFocusReason);
    if (length <= 0) {
        edit->moveCursor(QTextCursor::End);
        return;
    }
    QTextCursor c = edit->textCursor();
    c.setPosition(std::clamp(from, 0, int(m_imeis->text().size())));
    c.setPosition(std::clamp(from + length, 0, int(m_imeis->text().size())),
                  QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}
