#include "text_fit.h"

#include "base/record_model.h"
#include "components/status_chip.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextItem>
#include <QWidget>

namespace testing {

namespace {

constexpr QChar ellipsis(0x2026);

struct Drawn {
    QString text;
    QRectF extent; // in the widget's coordinates
    QRectF clip;   // the painter's clip in the widget's coordinates (empty: none)
    double px = 0;
};

// A paint engine that keeps the texts drawn and draws nothing.
class RecordEngine final : public QPaintEngine {
public:
    RecordEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty() || !painter())
            return;
        const QTransform t = painter()->combinedTransform();
        Drawn d;
        d.text = text;
        d.extent = t.mapRect(
            QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        if (painter()->hasClipping())
            d.clip = t.mapRect(painter()->clipBoundingRect());
        const QFont f = item.font();
        d.px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
        drawn.push_back(d);
    }

    QList<Drawn> drawn;
};

class RecordDevice final : public QPaintDevice {
public:
    explicit RecordDevice(QSize size) : m_size(size.expandedTo(QSize(1, 1))) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Drawn> &drawn() { return m_engine.drawn; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / 96);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    mutable RecordEngine m_engine;
};

// The widget as the report names it: its class and object name, and the nearest named widgets
// around it, so that a screen's part can be found.
QString nameOf(const QWidget *w, const QWidget *root)
{
    QStringList path;
    for (const QWidget *x = w; x && x != root; x = x->parentWidget()) {
        if (!x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("qt_")))
            path.prepend(x->objectName());
        if (path.size() >= 3)
            break;
    }
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" in ") +
           (path.isEmpty() ? QStringLiteral("?") : path.join(u'/'));
}

bool freeText(const QWidget *w, const QWidget *root)
{
    for (const QWidget *x = w; x; x = x->parentWidget()) {
        if (x->property("freeText").toBool())
            return true;
        if (x == root)
            break;
    }
    return false;
}

// A text cut in a table's column of free text (an address, a note): the start of a cell's text or
// of its second line.
bool freeCellText(const QWidget *w, const QString &text)
{
    auto *view = qobject_cast<const QAbstractItemView *>(w->parentWidget());
    if (!view || view->viewport() != w || !view->model())
        return false;
    const QAbstractItemModel *m = view->model();
    const QString start = text.left(text.indexOf(ellipsis)).trimmed();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (!m->headerData(c, Qt::Horizontal, table::RecordModel::FreeTextRole).toBool())
            continue;
        for (int r = 0; r < m->rowCount(); ++r) {
            const auto cell =
                m->index(r, c).data(table::RecordModel::CellRole).value<table::Cell>();
            for (const QString &t : {cell.text, cell.sub})
                if (!t.isEmpty() && t.simplified().startsWith(start))
                    return true;
        }
    }
    return false;
}

// The texts a widget shows by nature with an ellipsis: an ellipsis alone, a word of waiting
// ("Loading…"), the placeholder of an input.
bool ownEllipsis(const QWidget *w, const QString &text)
{
    const QString t = text.trimmed();
    if (t == QString(ellipsis) || t.endsWith(QStringLiteral("ing") + ellipsis))
        return true;
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return t == edit->placeholderText().trimmed();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->lineEdit() && t == combo->lineEdit()->placeholderText().trimmed();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w->parentWidget()))
        return t == plain->placeholderText().trimmed();
    if (auto *rich = qobject_cast<const QTextEdit *>(w->parentWidget()))
        return t == rich->placeholderText().trimmed();
    return false;
}

// Whether the widget is cut by its ancestors up to the root, across or down. What a scroll area
// hides above and below its viewport is hidden by design (it scrolls), and so is what a strip
// made to scroll sideways hides at its sides: only the part such a viewport shows must be shown
// whole by the ancestors around it.
struct Shown {
    int needed;
    int shown;
};
std::pair<Shown, Shown> shownPart(const QWidget *w, const QWidget *root)
{
    // Intervals in the widget's own coordinates: what must show, and what shows.
    int needLeft = 0, needRight = w->width(), needTop = 0, needBottom = w->height();
    int left = needLeft, right = needRight, top = needTop, bottom = needBottom;
    QPoint offset; // the widget's origin in the coordinates of x
    const QWidget *child = w;
    for (const QWidget *x = w->parentWidget(); x; child = x, x = x->parentWidget()) {
        offset += child->pos();
        const int xl = -offset.x(), xr = x->width() - offset.x();
        const int yt = -offset.y(), yb = x->height() - offset.y();
        auto *area = qobject_cast<const QAbstractScrollArea *>(x->parentWidget());
        const bool viewport = area && area->viewport() == x;
        if (viewport && area->property("scrollsSideways").toBool()) {
            needLeft = std::max(needLeft, xl);
            needRight = std::min(needRight, xr);
        }
        if (viewport) {
            needTop = std::max(needTop, yt);
            needBottom = std::min(needBottom, yb);
        } else {
            top = std::max(top, yt);
            bottom = std::min(bottom, yb);
        }
        if (!viewport || !area->property("scrollsSideways").toBool()) {
            left = std::max(left, xl);
            right = std::min(right, xr);
        }
        if (x == root)
            break;
    }
    const auto span = [](int a, int b) { return std::max(0, b - a); };
    return {
        {span(needLeft, needRight), span(std::max(left, needLeft), std::min(right, needRight))},
        {span(needTop, needBottom), span(std::max(top, needTop), std::min(bottom, needBottom))}};
}

// What is typed into an input scrolls inside it by nature.
bool typedText(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w))
        return true;
    const QWidget *owner = w->parentWidget();
    return owner &&
           (qobject_cast<const QPlainTextEdit *>(owner) || qobject_cast<const QTextEdit *>(owner));
}

void judgeTexts(QWidget *w, const QWidget *root, QStringList &out)
{
    RecordDevice device(w->size());
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRectF own(QPointF(0, 0), QSizeF(w->size()));
    for (const Drawn &d : device.drawn()) {
        const QString where = nameOf(w, root);
        const QString text = d.text.simplified();
        if (text.contains(ellipsis) && qobject_cast<const StatusChip *>(w)) {
            out << QStringLiteral("\"%1\" is a status cut short (%2)").arg(text, where);
            continue;
        }
        if (text.contains(ellipsis) && !ownEllipsis(w, text) && !freeText(w, root) &&
            !freeCellText(w, text)) {
            out << QStringLiteral("\"%1\" is cut short (%2)").arg(text, where);
            continue;
        }
        if (typedText(w))
            continue;
        // A pixel of anti-aliasing either side is no cut. What a scroll area's viewport draws
        // beyond its edge is scrolled away, not cut: rows below the fold, and the columns of a
        // strip made to scroll sideways.
        QRectF room = own.adjusted(-1, -3, 1, 3);
        // A label's text stands inside its padding and border (a pill's, from the style sheet):
        // a figure that runs into them is cut by the pill's rounded edge, or by the widget's
        // own edge a pixel later.
        if (auto *label = qobject_cast<const QLabel *>(w)) {
            const int m = label->margin();
            const QRect inner = label->contentsRect().adjusted(m, m, -m, -m);
            room.setLeft(std::max(room.left(), inner.left() - 1.0));
            room.setRight(std::min(room.right(), inner.left() + inner.width() + 1.0));
        }
        auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w) {
            room.setTop(-1e9);
            room.setBottom(1e9);
            if (area->property("scrollsSideways").toBool()) {
                room.setLeft(-1e9);
                room.setRight(1e9);
            }
        }
        if (!d.clip.isEmpty())
            room &= d.clip.adjusted(-1, -3, 1, 3);
        if (d.extent.left() < room.left() || d.extent.right() > room.right())
            out << QStringLiteral("\"%1\" runs past its room (%2)").arg(text, where);
        else if (d.extent.top() < room.top() - 2 || d.extent.bottom() > room.bottom() + 2)
            out << QStringLiteral("\"%1\" is cut at the top or bottom (%2)").arg(text, where);
        else if (d.px > 0 && d.px < smallestText)
            out << QStringLiteral("\"%1\" is shrunk to %2 px (%3)")
                       .arg(text)
                       .arg(d.px, 0, 'f', 1)
                       .arg(where);
    }
}

// Reports the outermost cut widget only: what lies inside it is cut with it.
void walk(QWidget *w, QWidget *root, QStringList &out, bool insideCut = false)
{
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
        return;
    const int before = int(out.size());
    if (w != root && !insideCut) {
        const auto [across, down] = shownPart(w, root);
        if (across.shown < across.needed)
            out << QStringLiteral("%1 is cut at the side (%2 of %3 px shown)")
                       .arg(nameOf(w, root))
                       .arg(across.shown)
                       .arg(across.needed);
        else if (down.shown < down.needed)
            out << QStringLiteral("%1 is cut at the top or bottom (%2 of %3 px shown)")
                       .arg(nameOf(w, root))
                       .arg(down.shown)
                       .arg(down.needed);
    }
    const bool cut = insideCut || out.size() > before;
    judgeTexts(w, root, out);
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
            walk(cw, root, out, cut);
}

void findOverlaps(QWidget *w, const QWidget *root, QStringList &out)
{
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
        return;
    RecordDevice device(w->size());
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const QList<Drawn> &drawn = device.drawn();
    // A pixel of anti-aliasing across, and the leading of lines set close, are no overlap.
    auto inner = [](const QRectF &r) { return r.adjusted(1, 2, -1, -2); };
    for (qsizetype i = 0; i < drawn.size(); ++i)
        for (qsizetype j = i + 1; j < drawn.size(); ++j)
            if (inner(drawn[i].extent).intersects(inner(drawn[j].extent)))
                out << QStringLiteral("\"%1\" and \"%2\" are drawn over one another (%3)")
                           .arg(drawn[i].text.simplified(), drawn[j].text.simplified(),
                                nameOf(w, root));
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
            findOverlaps(cw, root, out);
}

} // namespace

QList<DrawnText> textsDrawn(QWidget *widget)
{
    QList<DrawnText> out;
    if (!widget)
        return out;
    RecordDevice device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    for (const Drawn &d : device.drawn())
        out << DrawnText{d.text.simplified(), d.extent};
    return out;
}

QStringList overlappingTexts(QWidget *root)
{
    QStringList out;
    if (root)
        findOverlaps(root, root, out);
    out.removeDuplicates();
    return out;
}

QStringList cutTexts(QWidget *root)
{
    QStringList out;
    if (root)
        walk(root, root, out);
    out.removeDuplicates();
    return out;
}

QStringList sidewaysScrolls(QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    for (QAbstractScrollArea *area : root->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible() || area->property("scrollsSideways").toBool())
            continue;
        if (area->horizontalScrollBar()->isVisible() && area->horizontalScrollBar()->maximum() > 0)
            out << QStringLiteral("%1 scrolls sideways by %2 px")
                       .arg(nameOf(area, root))
                       .arg(area->horizontalScrollBar()->maximum());
    }
    return out;
}

} // namespace testing
