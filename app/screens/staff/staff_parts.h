#pragma once
// The parts the staff list, the staff detail, the salary sheet and the pay sheet share: the
// section heading, the summary panel of figure cells, the initials avatar, the outlined tag, a
// staff member's row of the narrow list and a line of text that shrinks to fit.

#include "base/json.h"

#include <QAbstractButton>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;

namespace staff {

// A section heading: a short gold bar (3 x 14) and the text upper-cased in bold navy, 12 px,
// spaced by 1 px. Its text part is named "sectionLabel".
QWidget *_label(const QString &text, QWidget *parent = nullptr);

// A white panel of cells side by side, divided by thin vertical lines.
QWidget *summaryPanel(const QList<QWidget *> &cells, QWidget *parent = nullptr);

// The value shown in the summary cell named `name` under `root`; "" when there is none.
QString cellText(const QWidget *root, const QString &name);

// A thin horizontal line, indented from the left.
QWidget *divider(int indent = 0, QWidget *parent = nullptr);

// A rounded square with white letters: navy for an active member, light grey otherwise.
QLabel *avatar(const QString &letters, int side, bool active, QWidget *parent = nullptr);

// A small outlined tag in a colour (upper-cased text as given).
QLabel *tag(const QString &text, const QColor &color, QWidget *parent = nullptr);

// One staff member in the narrow list: initials, name (grey when inactive) over the designation
// and mobile, the monthly salary over the status tag, and a chevron. A click, Enter or Space
// opens it. Parts are named "avatar", "name", "line", "salary" and "tag".
class StaffRow final : public QAbstractButton {
    Q_OBJECT
public:
    StaffRow(const json::object &member, std::function<void()> onOpen, QWidget *parent = nullptr);

    const json::object &member() const { return m_member; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    json::object m_member;
    bool m_hover = false;
};

} // namespace staff
