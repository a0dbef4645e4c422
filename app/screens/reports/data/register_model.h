#pragma once
// The rows of one report section as register lines, for a list view: each line is worked out
// from its row when first asked for (only the lines on screen are), and rows are read where
// they lie in the reply, so that sections of a hundred thousand rows open at once. The search
// texts are made once per row: on the first search for a short section, and by the owner away
// from the window for a long one (a search typed before they come is applied when they do).
// Lines that have more to show open and close one by one.

#include "screens/reports/data/report_values.h"

#include <QAbstractListModel>
#include <QSet>
#include <memory>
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

    using Texts = std::shared_ptr<const std::vector<QString>>;

    // The rows stay where they are; the owner keeps them alive as long as the model.
    RegisterModel(std::vector<const json::object *> rows, std::shared_ptr<const void> owner,
                  QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every row of the section, whether shown or not.
    int totalRows() const { return int(m_rows.size()); }
    // The line of a shown row.
    const RegisterLine &line(int shownRow) const;
    // The section's row behind a shown row.
    int sourceRow(int shownRow) const { return m_shown.at(shownRow); }
    // The shown row of a section's row, -1 when the search hides it.
    int shownRow(int sourceRow) const;
    const std::vector<const json::object *> &rows() const { return m_rows; }
    // The section's rows that are open, whether shown or not.
    const QSet<int> &expandedRows() const { return m_expanded; }

    // Shows the rows whose values contain the text (trimmed and lower-cased by the caller).
    void setQuery(const QString &query);
    QString query() const { return m_query; }
    // Sections of this many rows or more search only once their texts are handed over.
    static constexpr int searchAsideFrom = 5000;
    bool waitsForTexts() const { return !m_search && totalRows() >= searchAsideFrom; }
    // The search text of every row, in the rows' order (made by searchTexts).
    void setSearchTexts(Texts texts);
    // The search texts of rows; reads only the rows, so it may run on any thread.
    static std::vector<QString> searchTexts(const std::vector<const json::object *> &rows);

    bool isExpanded(int shownRow) const;
    // Opens or closes a line that has more to show; false for a line that has not.
    bool toggle(int shownRow);

private:
    const RegisterLine &lineOf(int sourceRow) const;
    void filter();

    std::vector<const json::object *> m_rows;
    std::shared_ptr<const void> m_owner;
    mutable std::vector<std::unique_ptr<RegisterLine>> m_lines;
    Texts m_search;
    std::vector<int> m_shown;
    QSet<int> m_expanded; // source rows
    QString m_query;
};

} // namespace reports
