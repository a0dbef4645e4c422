#pragma once
// A view with one layout for wide windows and one for narrow ones (common::isWide, or a width of
// the view's own: wantsWide). The
// subclass builds its content into a fresh body widget, named "wideLayout" or "narrowLayout";
// when the view is shown or resized across the width of the desktop layout, the old body goes
// and a new one is built. Where the keyboard was inside the old body, it moves to
// focusTarget() of the new one.
//
//     MyView::MyView(QWidget *parent) : WidthView(parent)
//     {
//         setObjectName(QStringLiteral("myView"));
//         layOut(common::isWide(parent ? parent : this)); // last: the subclass is complete
//     }
//     void MyView::build(QWidget *body, bool wide) { ... new QVBoxLayout(body) ... }

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

class WidthView : public QWidget {
    Q_OBJECT
public:
    bool isWideLayout() const { return m_wide; }
    // The control the keyboard goes to after a change of layout; none by default.
    virtual QWidget *focusTarget() const;

protected:
    explicit WidthView(QWidget *parent = nullptr);

    // Replaces the body with one built for the given width.
    void layOut(bool wide);
    // Whether the wide layout suits the view as it is now: by default the width of the desktop
    // layout; a view whose wide layout needs more room than that asks for its own width too.
    virtual bool wantsWide() const;
    // For a view with more layouts than two, chosen by its own width: which one suits it now
    // (an enum of the subclass as a number). When that changes as the view is shown or resized,
    // the body is built again. By default, one per width of the desktop layout.
    virtual int arrangement(bool wide) const;
    // The arrangement the body was last built for.
    int laidOutAs() const { return m_arrangement; }
    // Fills a new, empty body. Parts of the old body are gone by then.
    virtual void build(QWidget *body, bool wide) = 0;
    // The body as laid out now (none before the first layOut).
    QWidget *body() const { return m_body; }

    // A frameless area that scrolls `content` up and down, never sideways.
    static QScrollArea *scrolling(QWidget *content, QWidget *parent);

    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    // Lays the body out again when the layout or the arrangement that suits it has changed.
    void fit();

    QVBoxLayout *m_root;
    QWidget *m_body = nullptr;
    bool m_wide = false;
    int m_arrangement = 0;
};
