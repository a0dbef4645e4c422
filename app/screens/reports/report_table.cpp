#include "screens/reports/report_table.h"

ReportTable::ReportTable(std::vector<json::object> rows, int maxHeight, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows)), m_maxHeight(maxHeight)
{
}

void ReportTable::setMaxHeight(int px)
{
    m_maxHeight = px;
}

QStringList ReportTable::keys() const
{
    return {};
}

int ReportTable::shownRows() const
{
    return 0;
}

QString ReportTable::textAt(int, const QString &) const
{
    return {};
}

void ReportTable::sortBy(const QString &, Qt::SortOrder)
{
}
