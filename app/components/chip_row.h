#pragma once
// A row of chips that scrolls sideways when the chips do not fit. A cut edge shows it: a round
// arrow sits over the edge where chips lie out of view, and pressing it scrolls a step that way;
// the mouse wheel scrolls the row too. The chosen chip, and a chip that takes the keyboard, are
// scrolled whole into view.
//
//     auto *row = new ChipRow(this);
//     for (...) row->addChip(new ChipButton(...));
//     row->addStretch();
//     ...
//     row->showChip(chosen);   // after choosing, so that the choice is seen
//
// The row carries the property "scrollsSideways", by which readability checks know that its
// chips are cut at the edges by design.

#include <QPointer>
#include <QScrollArea>

class QHBoxLayout;
class QToolButton;

class ChipRow : public QScrollArea {
    Q_OBJECT
public:
    explicit ChipRow(QWidget *parent = nullptr);

    // The strip that holds the chips, and its row.
    QWidget *strip() const { return m_strip; }
    QHBoxLayout *row() const { return m_row; }
    void addChip(QWidget *chip);
    void addStretch();
    // Scrolls so that the chip stands whole in view, clear of the arrows.
    void showChip(QWidget *chip);

    // Whether chips lie out of view at that side; the arrows show exactly then.
    bool cutAtStart() const;
    bool cutAtEnd() const;
    QToolButton *startArrow() const { return m_back; }
    QToolButton *endArrow() const { return m_forward; }

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeArrows();
    void step(int direction);
    void reveal();
    void revealLater();

    QWidget *m_strip;
    QHBoxLayout *m_row;
    QToolButton *m_back;
    QToolButton *m_forward;
    QPointer<QWidget> m_shown; // the chip last asked to be in view
    bool m_revealQueued = false;
};
