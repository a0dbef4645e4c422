#pragma once
// The search box of lists and look-ups: a white rounded frame holding a search glyph, the text
// input and whatever the caller puts after it (a refresh or clear button, a spinner). The frame
// is named "searchRow" unless the caller names it otherwise; the input is the caller's to name.

#include "components/surface.h"

#include <QColor>
#include <QMargins>

class QHBoxLayout;
class QLineEdit;

class SearchBox : public Surface {
    Q_OBJECT
public:
    struct Look {
        QColor border;  // none when invalid
        int height = 0; // fixed height; 0 leaves it to the contents
        QMargins margins{12, 0, 4, 0};
        int iconPx = 20;
        QColor iconColour;
    };

    // The most characters a search takes: a name, a number, an IMEI or a barcode, with room.
    static constexpr int searchLimit = 100;

    explicit SearchBox(const Look &look, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    // Puts a part after the input, in the order added.
    void addTrailing(QWidget *part);

private:
    QHBoxLayout *m_row;
    QLineEdit *m_edit;
};
