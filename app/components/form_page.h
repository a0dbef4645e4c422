#pragma once
// The body of a form screen: a scrolling page whose content is one column, centred and never
// wider than the cards (1000 pixels) on wide windows, and the save bar pinned under it, as wide
// as the column.
//
//   auto *page = new FormPage(this);
//   page->add(new FormBanner(...));
//   page->add(new FormCard(...));
//   page->setSaveBar(new SaveBar(...));

#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class SaveBar;

class FormPage : public QWidget {
    Q_OBJECT
public:
    explicit FormPage(QWidget *parent = nullptr, int maxWidth = 1000);

    // Adds a part to the column (a banner, a card, a note).
    template <typename W> W *add(W *part)
    {
        addWidget(part);
        return part;
    }
    void addWidget(QWidget *part);
    void addSpacing(int pixels);
    QVBoxLayout *column() const { return m_column; }
    QWidget *columnWidget() const { return m_columnWidget; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Pins the bar under the page.
    SaveBar *setSaveBar(SaveBar *bar);
    // Pins any widget under the page (a footer of its own).
    void setFooter(QWidget *footer);

    // The room at each side of the column (and of the bar under it).
    static constexpr int pageMargin = 14;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void alignFooter();

    QHBoxLayout *m_footerRow = nullptr;
    QScrollArea *m_scroll;
    QWidget *m_columnWidget;
    QVBoxLayout *m_column;
    QVBoxLayout *m_outer;
};
