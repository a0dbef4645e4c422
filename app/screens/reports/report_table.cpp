#include "screens/reports/report_table.h"

#include "base/format.h"
#include "base/record_model.h"
#include "components/cell_delegate.h"
#include "components/desk_table.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "screens/reports/data/report_values.h"
#include "ui/theme.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Rows read to learn how wide a column would like to be (the rest are like them).
constexpr int sampleRows = 200;
constexpr int narrowest = 64;
constexpr int widest = 320;

table::Columns columnsOf(const std::vector<json::object> &rows)
{
    const reports::TableShape shape = reports::tableShape(rows);
    table::Columns out;
    for (int i = 0; i < shape.keys.size(); ++i) {
        const QString key = shape.keys[i];
        const std::string k = json::ss(key);
        table::Column c;
        c.key = key;
        c.title = shape.titles[i];
        c.kind = shape.numeric[i] ? table::Kind::Money : table::Kind::Text;
        c.align = shape.numeric[i] ? Qt::AlignRight : Qt::AlignLeft;
        c.cell = [key, k](const table::Record &r) {
            const json::value *v = json::at(r, k);
            return table::Cell{.text = reports::tableText(key, v),
                               .bold = reports::tableBold(key, v)};
        };
        // Numbers sort by value, everything else by its text (dates are written yyyy-MM-dd).
        c.sortValue = [k](const table::Record &r) -> QVariant {
            const json::value *v = json::at(r, k);
            if (v && v->is_number())
                return common::numOf(*v);
            return common::str(v);
        };
        out << c;
    }
    return out;
}

} // namespace

QColor ReportTable::headingTint()
{
    // The accent at 7 % over white: the strip is painted on the table's white.
    const QColor accent = QColor::fromRgb(theme::brand);
    const QColor white = QColor::fromRgb(theme::white);
    const double a = 0.07;
    return QColor::fromRgbF(float(white.redF() * (1 - a) + accent.redF() * a),
                            float(white.greenF() * (1 - a) + accent.greenF() * a),
                            float(white.blueF() * (1 - a) + accent.blueF() * a));
}

ReportTable::ReportTable(std::vector<json::object> rows, int maxHeight, QWidget *parent)
    : QWidget(parent), m_maxHeight(maxHeight)
{
    setObjectName(QStringLiteral("reportTable"));
    m_model = new table::RecordModel(columnsOf(rows), this);
    QList<table::Record> records;
    records.reserve(qsizetype(rows.size()));
    for (json::object &r : rows)
        records << std::move(r);
    m_model->setRecords(std::move(records));
    m_table = new DeskTable(m_model, this);
    // A report's look: titles in words as written, the heading row tinted with the accent and
    // rows alternating white and faint blue; a header click still sorts.
    m_table->header()->setTitlesAsWritten(true);
    m_table->header()->setFill(headingTint());
    m_table->view()->setStriped(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    setFocusProxy(m_table);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A report's columns are the server's: where they need more room than there is, the table
    // scrolls sideways by design.
    m_table->view()->setProperty("scrollsSideways", true);
    // The sideways scroll bar takes room under the rows when it comes.
    connect(m_table->view()->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { fit(); });
    measure();
    fit();
}

void ReportTable::measure()
{
    const QFontMetrics plain(CellDelegate::mainFont(font(), false));
    const QFontMetrics bold(CellDelegate::mainFont(font(), true));
    const QFontMetrics head(font());
    const int pad = 2 * CellDelegate::padding + 8;
    const int rows = std::min(m_model->rowCount(), sampleRows);
    m_natural.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int w = head.horizontalAdvance(m_table->header()->titleOf(c)) + pad + 14;
        for (int r = 0; r < rows; ++r) {
            const table::Cell cell = m_model->cell(r, c);
            w = std::max(w, (cell.bold ? bold : plain).horizontalAdvance(cell.text) + pad);
        }
        m_natural << std::clamp(w, narrowest, widest);
    }
}

void ReportTable::shareWidth()
{
    TableView *view = m_table->view();
    const int room = view->viewport()->width();
    if (room <= 0 || room == m_sharedFor)
        return;
    m_sharedFor = room;
    int wanted = 0;
    for (int w : m_natural)
        wanted += w;
    QList<int> flex;
    QList<int> fixed;
    // Room enough: the columns share it in the measure of what they hold. Too little: each
    // keeps its width and the table scrolls sideways.
    for (int w : m_natural) {
        flex << w;
        fixed << (wanted > room ? w : 0);
    }
    view->setColumnShares(flex, fixed);
}

void ReportTable::fit()
{
    TableView *view = m_table->view();
    const int rows = view->verticalHeader()->defaultSectionSize() * m_model->rowCount();
    const int scrollBar = view->horizontalScrollBar()->maximum() > 0
                              ? view->horizontalScrollBar()->sizeHint().height()
                              : 0;
    // The frame keeps room around the grid for its focus ring: without it the rows would miss
    // a few pixels and scroll when they all fit.
    const QMargins ring = m_table->layout()->contentsMargins();
    const int content = ring.top() + TableHeader::stripHeight + rows + scrollBar + ring.bottom();
    setFixedHeight(std::min(content, m_maxHeight));
}

void ReportTable::setMaxHeight(int px)
{
    if (px == m_maxHeight)
        return;
    m_maxHeight = px;
    fit();
}

void ReportTable::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    shareWidth();
    fit();
}

QStringList ReportTable::keys() const
{
    QStringList out;
    for (const table::Column &c : m_model->columns())
        out << c.key;
    return out;
}

int ReportTable::shownRows() const
{
    return m_table->shownRows();
}

QString ReportTable::textAt(int shownRow, const QString &key) const
{
    return m_table->textAt(shownRow, key);
}

void ReportTable::sortBy(const QString &key, Qt::SortOrder order)
{
    m_table->sortBy(key, order);
}
