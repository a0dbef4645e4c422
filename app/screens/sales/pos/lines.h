#pragma once
// Private to the counter (PosScreen): the "Items" heading with its count, the empty-bill panel
// and one card per bill line: rate, discount in rupees or percent, the quantity stepper of an
// accessory, the line's net and its remove button. On the desktop a line is one row whose
// columns line up from card to card; on narrow windows a small card.

#include <QList>
#include <QWidget>
#include <vector>

class Form;
class QLabel;
class QVBoxLayout;
namespace sales {
class Bill;
}

namespace pos {

class Lines : public QWidget {
    Q_OBJECT
public:
    Lines(sales::Bill &bill, Form *form, QWidget *parent = nullptr);
    ~Lines() override;

    // Builds the cards anew from the bill's lines, as rows (wide) or small cards.
    void rebuild(bool wide);
    // Shows the figures of the bill's lines.
    void refresh();
    // The keyboard chain of the cards, in their visual order.
    QList<QWidget *> tabOrder() const;
    QWidget *lastCard() const;

Q_SIGNALS:
    // A figure of the bill changed.
    void changed();
    // A line was removed from the bill.
    void removed();
    // The cards were rebuilt: the keyboard chain changed.
    void rebuilt();

private:
    struct View;
    void remove(int index);
    void step(int index, int delta);

    sales::Bill &m_bill;
    Form *m_form;
    bool m_wide = false;
    QLabel *m_badge = nullptr;
    QWidget *m_empty = nullptr;
    QVBoxLayout *m_cards = nullptr;
    std::vector<View> m_views;
};

} // namespace pos
