#pragma once
// The frame of the sign-in and registration screens. Below 1000 logical pixels it shows the
// screen alone; from 1000 up, a branded desktop page (top bar, marketing column, footer) with
// the screen in a 440-wide card, where the screen lays itself out as on a phone. Crossing the
// width moves the same screen between the two forms, so what the user typed stays.

#include <QPointer>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;
class Surface;

class DesktopAuthFrame : public QWidget {
    Q_OBJECT
public:
    explicit DesktopAuthFrame(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool isWideLayout() const { return m_wide; }
    Surface *card() const { return m_card; }

    // The card's height for a window height: the window less 120, held between 520 and 740.
    static int cardHeight(int windowHeight);

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void relayout();
    QWidget *buildWidePage();
    int frameHeight() const;

    QPointer<QWidget> m_child;
    QStackedLayout *m_stack;
    QWidget *m_narrowPage;
    QVBoxLayout *m_narrowLayout;
    QWidget *m_widePage = nullptr;
    Surface *m_card = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    bool m_wide = false;
    bool m_placed = false;
};
