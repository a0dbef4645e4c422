#pragma once
// One column of a desktop table. A table's columns are one constant list that its header and
// every row share, so that header labels and cells line up.

#include <QList>
#include <QString>
#include <Qt>

struct DeskCol {
    QString label;
    int flex = 1;                            // share of the row width
    Qt::AlignmentFlag align = Qt::AlignLeft; // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter
};

using DeskCols = QList<DeskCol>;
