#pragma once
// The screen behind "/home". At 1000 logical pixels and wider it shows the desktop shell and
// nothing of its own; narrower it shows the phone-style home. The selected tab of the phone
// home lives here, so it survives a switch to the wide layout and back; the shell and the tab
// pages are made afresh on each switch; the pages the user works in (the shell's content area,
// the pages the phone layout opened above the home) go over to the other layout as they are.
// When it opens with no shop record it asks GET /me.

#include <QPointer>
#include <QWidget>

class PhoneHome;

class HomeScreen final : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent = nullptr);

    int tab() const { return m_tab; }
    // The desktop shell while the layout is wide.
    QWidget *shell() const;
    PhoneHome *phone() const;

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLayout();

    int m_tab = 0;
    bool m_started = false;
    bool m_switching = false;
    QPointer<QWidget> m_shell;
    QPointer<PhoneHome> m_phone;
    QPointer<QWidget> m_window;
};
