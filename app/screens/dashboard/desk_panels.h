#pragma once
// The parts the desktop dashboard is built from: the KPI tile, a line of text that shrinks to
// fit, the small table of the alert and top-seller panels, the "View All" link and a tag.

#include "base/json.h"
#include "base/table_columns.h"
#include "components/fit_label.h"
#include "components/surface.h"
#include "ui/theme.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class DeskTable;
class QLabel;
namespace table {
class RecordModel;
}
class QVBoxLayout;

// A tag: small bold text of its colour on the colour at 12 %, rounded. In a narrow cell the text
// shrinks to fit.
class Tag final : public QWidget {
    Q_OBJECT
public:
    Tag(QString text, QRgb colour, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QRgb m_colour;
};

// A KPI tile: the icon in a square, the label, the value and an optional change line.
class Kpi final : public Surface {
    Q_OBJECT
public:
    Kpi(const QString &label, const QString &value, const QString &icon, QRgb colour,
        std::optional<QString> change, bool neutral, QWidget *parent = nullptr);
    void setValue(const QString &value);
    void setChange(std::optional<QString> change);
    QString label() const { return m_label; }
    QString value() const;
    // The change line as shown ("" when there is none).
    QString changeText() const;
    // "up", "down" or "" (neutral or no line).
    QString arrow() const { return m_arrow; }
    QColor changeColour() const { return m_changeColour; }

private:
    QString m_label;
    bool m_neutral;
    FitLabel *m_value;
    QWidget *m_changeRow;
    QLabel *m_changeIcon;
    QLabel *m_change;
    QString m_arrow;
    QColor m_changeColour;
};

// The small table of the alert and top-seller panels: a desktop table (the table kit's grid and
// cells) of at most a handful of rows, as tall as its rows, with its titles as written on a grey
// strip. Its columns share the width by their flex weights alone, whatever the cells hold. It
// shows; it opens nothing and takes no keyboard. With no rows, the empty text instead.
class MiniTable final : public QWidget {
    Q_OBJECT
public:
    MiniTable(const table::Columns &columns, QList<table::Record> rows, const QString &emptyText,
              QWidget *parent = nullptr);
    int rowCount() const;
    QString emptyText() const { return m_empty; }
    // The text a cell (row, column) shows.
    QString cellText(int row, int column) const;
    DeskTable *table() const { return m_table; }

private:
    QString m_empty;
    table::RecordModel *m_model;
    DeskTable *m_table = nullptr;
};

// One of the latest bills: number, customer, date and status, the amount and a Paid or Due tag.
// A click (or Enter when focused) opens it.
class RecentRow final : public Surface {
    Q_OBJECT
public:
    RecentRow(const json::object &bill, std::function<void()> onTap, QWidget *parent = nullptr);
    QString billNo() const { return m_billNo; }
    QString customer() const { return m_customer; }
    QString detail() const { return m_detail; }
    QString amount() const { return m_amount; }
    QString tagText() const { return m_tag; }
    void tap();

    // The texts of a bill as the row shows them.
    static QString billNoOf(const json::object &bill);
    static QString detailOf(const json::object &bill);

protected:
    void mouseReleaseEvent(QMouseEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    std::function<void()> m_onTap;
    QString m_billNo;
    QString m_customer;
    QString m_detail;
    QString m_amount;
    QString m_tag;
};

namespace deskdash {
// "View All" with a small forward arrow, in blue.
QWidget *viewAll(std::function<void()> onTap, QWidget *parent = nullptr);
Tag *tag(const QString &text, QRgb colour, QWidget *parent = nullptr);
} // namespace deskdash
