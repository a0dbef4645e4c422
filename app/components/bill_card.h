#pragma once
// The card of one bill in the sales and purchase lists: a tinted icon tile, the bill number with
// its status chip, the party and the date, and at the right the total with a "Paid" or "Due"
// pill. Short of room, the status keeps its whole word and the total and its pill stay whole
// (smaller where need be): the bill number gives way first, then the party's name. The tone is
// red for returned or cancelled bills, else green when nothing is due, else amber. Flat cards draw
// no frame of their own (lists with their own dividers).

#include "components/surface.h"

#include <QColor>
#include <functional>

class QLabel;
class ElidedLabel;

class BillCard : public Surface {
    Q_OBJECT
public:
    struct Tone {
        QColor light;
        QColor strong;
    };

    struct Data {
        QString title{};     // the bill number
        QString party{};     // customer or supplier name
        QString partyIcon{}; // "person", "truck", ...
        QString date{};      // already formatted
        double total = 0;
        double due = 0;
        QString status{}; // optional: no chip when empty
        QString icon{};   // the tile's icon
    };

    BillCard(Data data, std::function<void()> onTap, bool flat = false, QWidget *parent = nullptr);

    static Tone tone(const QString &status, double due);

    const Data &data() const { return m_data; }
    Tone toneColors() const { return m_tone; }
    bool isFlat() const { return m_flat; }
    // "Paid", or "Due " with the amount.
    QString pillText() const;

    // No more than the card's other parts need: the figures take the room that shows them
    // whole from the bill number and the party's name, which end in an ellipsis first, and a
    // figure in crores never widens the list around the card.
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    Data m_data;
    std::function<void()> m_onTap;
    Tone m_tone;
    bool m_flat;
    bool m_pressed = false;
    QLabel *m_total;
    QLabel *m_pill;
};
