#pragma once
// The app bar of every screen, 52 pixels high. Narrow windows show a navy bar with white title
// and icons; wide ones a flat light bar with a heavy dark title and blue action icons. A back
// control shows whenever the screen can go back on its navigator. In the narrow look a bar with
// a refresh button gives the screen F5 as well: the key, wherever the keyboard is on the screen
// and nothing there takes it, presses the button (inside the desktop shell F5 is the shell's).

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;

class VAppBar : public QWidget {
    Q_OBJECT
public:
    explicit VAppBar(const QString &title, QList<QWidget *> actions = {},
                     QWidget *parent = nullptr);
    // A title given as a component of its own.
    explicit VAppBar(QWidget *title, QList<QWidget *> actions = {}, QWidget *parent = nullptr);

    // An icon button for the actions; its icon follows the bar's colours.
    static QToolButton *action(const QString &icon, const QString &toolTip,
                               std::function<void()> onPressed, QWidget *parent = nullptr);
    // The desktop stand-in for pull-to-refresh: a refresh button (F5 runs the same reload).
    static QToolButton *refreshAction(std::function<void()> onPressed, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void addAction(QWidget *action);
    bool isWideLook() const { return m_wide; }
    // The colour the bar gives its action icons in its current look.
    QColor actionColor() const;
    QToolButton *backButton() const { return m_back; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void build(QWidget *title, const QList<QWidget *> &actions);
    void applyLook();
    void updateBack();

    QHBoxLayout *m_row = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_titleWidget = nullptr;
    QToolButton *m_back = nullptr;
    QWidget *m_trail = nullptr;
    QPointer<QWidget> m_watched;
    QPointer<QWidget> m_keyed; // the screen whose F5 presses the refresh button
    bool m_wide = false;
    bool m_styled = false;
};
