#pragma once
// The parts the desktop dashboard is built from: the KPI tile, a line of text that shrinks to
// fit, the small table of the alert and top-seller panels, the "View All" link and a tag.

#include "base/json.h"
#include "components/fit_label.h"
#include "components/surface.h"
#include "ui/theme.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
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

// The small table of the dashboard panels: a grey header strip, then one line per row with a
// thin line under it; each cell takes its column's share of the width.
class MiniTable final : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString title;
        int flex;
    };
    MiniTable(QList<Column> columns, QList<QList<QWidget *>> rows, const QString &emptyText,
              QWidget *parent = nullptr);
    int rowCount() const { return m_rows; }
    QString emptyText() const { return m_empty; }
    // The text of a cell (row, column) when it is a label.
    QString cellText(int row, int column) const;

private:
    int m_rows = 0;
    QString m_empty;
    QList<QList<QWidget *>> m_cells;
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
// A cell of the first column: a name, on a second line rather than cut where the column is
// narrow.
QWidget *cell(const QString &text, theme::Text style = theme::Text::DetailStrong,
              QColor colour = QColor());
// A cell of the other columns: one line that shrinks to fit.
QWidget *fitCell(const QString &text, theme::Text style = theme::Text::DetailStrong,
                 QColor colour = QColor());
} // namespace deskdash
