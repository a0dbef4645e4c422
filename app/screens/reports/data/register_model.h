#pragma once
// The rows of one report section as register lines, for a list view: each line is worked out
// from its row when first asked for (only the lines on screen are), the search text once per
// row on the first search, so that sections of thousands of rows open and filter at once.
// Lines that have more to show open and close one by one.

#include "screens/reports/data/report_values.h"

#include <QAbstractListModel>
#include <QSet>
#include <optional>
#include <vector>

namespace reports {

class RegisterModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // QString
        SubRole,                      // QString ("" for none)
        AmountRole,                   // QString ("" for none)
        NegativeRole,                 // bool
        ExpandableRole,               // bool
        ExpandedRole,                 // bool
        ExtraNamesRole,               // QStringList
        ExtraTextsRole,               // QStringList
    };

    explicit RegisterModel(std::vector<json::object> rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every row of the section, whether shown or not.
    int totalRows() const { return int(m_rows.size()); }
    // The line of a shown row.
    const RegisterLine &line(int shownRow) const;
    // The section's row behind a shown row.
    int sourceRow(int shownRow) const { return m_shown.at(shownRow); }

    // Shows the rows whose values contain the text (trimmed and lower-cased by the caller).
    void setQuery(const QString &query);
    QString query() const { return m_query; }

    bool isExpanded(int shownRow) const;
    // Opens or closes a line that has more to show; false for a line that has not.
    bool toggle(int shownRow);

private:
    const RegisterLine &lineOf(int sourceRow) const;

    std::vector<json::object> m_rows;
    mutable std::vector<std::optional<RegisterLine>> m_lines;
    mutable std::vector<QString> m_search;
    std::vector<int> m_shown;
    QSet<int> m_expanded; // source rows
    QString m_query;
};

} // namespace reports
