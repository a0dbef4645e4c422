#pragma once
// A report section in list mode: one register line per row (title, date and party under it, the
// amount at the right), drawn by a delegate so that thousands of rows cost nothing until they
// scroll into view. A click, Enter or Space opens a line that has more to show into a shaded box
// of its other keys and values, and closes it again. The list is as tall as its lines up to a
// limit, then scrolls on its own.

#include <QListView>
#include <QStyledItemDelegate>

namespace reports {
class RegisterModel;
}

class RegisterDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RegisterDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of a closed line, and of a line opened onto n other keys.
    static int lineHeight();
    static int openHeight(int extras);
    int hoverRow = -1;
};

class RegisterList : public QListView {
    Q_OBJECT
public:
    RegisterList(reports::RegisterModel *model, int maxHeight, QWidget *parent = nullptr);

    reports::RegisterModel *registerModel() const { return m_model; }
    // Opens or closes a shown line (what a click on it does).
    void toggle(int row);
    // All lines together, however tall.
    int contentHeight() const;
    void setMaxHeight(int px);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

private:
    void fit();

    reports::RegisterModel *m_model;
    RegisterDelegate *m_delegate;
    int m_maxHeight;
};
