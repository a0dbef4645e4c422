#pragma once
// The lines of the expenses screen: one category total with its bar, which also works as the
// category filter, and one listed expense of the narrow layout.

#include "base/json.h"

#include <QAbstractButton>
#include <functional>

class QLabel;
class ElidedLabel;

// One category total: its name (extra-bold when it is the filter), its amount at the right and
// under them a thin gold bar on a pale track, filled to the amount over the scale. A click, Enter
// or Space toggles the filter. Named "category_" followed by the category key.
class CategoryLine : public QAbstractButton {
    Q_OBJECT
public:
    CategoryLine(const json::object &total, double scale, bool selected,
                 std::function<void()> onTap, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    QString amountText() const { return m_amountText; }
    // The filled share of the bar, 0 to 1.
    double fraction() const { return m_fraction; }
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QString m_name;
    QString m_amountText;
    double m_fraction = 0;
    bool m_selected = false;
    bool m_hover = false;
};

// One expense of the entries panel: the category in bold with a paper clip when a receipt is
// stored, a grey line of date, mode and payee, the notes on one line when there are any, and the
// amount in red at the right. A click or Enter opens it. Its parts are named "rowTitle",
// "receiptClip", "rowDetail", "rowNotes" and "rowAmount".
class ExpenseRow : public QAbstractButton {
    Q_OBJECT
public:
    ExpenseRow(const json::object &expense, std::function<void()> onTap, QWidget *parent = nullptr);

    const json::object &expense() const { return m_expense; }
    bool showsClip() const { return m_clip != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    json::object m_expense;
    QLabel *m_clip = nullptr;
    bool m_hover = false;
};
