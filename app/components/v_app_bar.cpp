/*
 * Builds a screen's header bar with a back button, a title that takes the remaining width and a
 * row of actions. The back button shows only when the screen sits above the first page of its
 * navigator. applyLook switches colours, text style, margins and button marks between a wide desk
 * look and a narrow navy one. It runs on resize, on show and for each added action, and it does
 * nothing while the width class is unchanged. On a narrow bar, an F5 that reaches the parent
 * screen clicks the bar's refresh button.
 */
#include "components/v_app_bar.h"

#include "components/icons.h"
#include "components/ui.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

// Keeps a label's whole title and shows as much of it as the label's width holds.
class TitleFit final : public QObject {
public:
    // The label owns this object as a child, so it dies with the label, and of() finds it again by
    // object name.
    TitleFit(QLabel *label, const QString &title) : QObject(label), m_label(label), m_title(title)
    {
        setObjectName(QStringLiteral("titleFit"));
        // A minimum width of 1 lets the layout shrink the label below the width of its text.
        label->setMinimumWidth(1);
        label->installEventFilter(this);
    }
    static TitleFit *of(const QLabel *label)
    {
        // Only direct children are searched. A label without a TitleFit gives null, and callers
        // then fall back to the label's own text.
        return static_cast<TitleFit *>(
            label->findChild<QObject *>(QStringLiteral("titleFit"), Qt::FindDirectChildrenOnly));
    }
    const QString &title() const { return m_title; }
    void setTitle(const QString &title)
    {
        m_title = title;
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
             event->type() == QEvent::FontChange))
            fit();
        // Returns false so the label still handles every event itself.
        return false;
    }

private:
    void fit()
    {
        const int room = m_label->width();
        QString shown = m_title;
        // A hidden label, or one not yet laid out (width 1 or less), shows the whole title, and
        // the next Show or Resize elides it.
        if (m_label->isVisible() && room > 1) {
            // Polishing first puts a style-sheet font in place before the text is measured.
            m_label->ensurePolished();
            shown = QFontMetrics(m_label->font()).elidedText(m_title, Qt::ElideRight, room);
        }
        if (shown != m_label->text())
            m_label->setText(shown);
        // The tool tip carries the full title only when the shown text was cut.
        m_label->setToolTip(shown == m_title ? QString() : m_title);
    }

    QLabel *m_label;
    QString m_title;
};

} // namespace

namespace {
constexpr QRgb deskPage = theme::pageWide;
constexpr QRgb deskTitle = theme::inkStrong;
constexpr QRgb deskIcon = theme::slateDeep;
constexpr QRgb deskAction = theme::blueAction;
} // namespace

VAppBar::VAppBar(const QString &title, QList<QWidget *> actions, QWidget *parent) : QWidget(parent)
{
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setObjectName(QStringLiteral("appBarTitle"));
    // The title takes the room left beside the actions, never the width of its whole text: a
    // long one is cut with an ellipsis (the whole title is its tool tip), so a bar never widens
    // its window.
    new TitleFit(m_titleLabel, title);
    build(m_titleLabel, actions);
}

VAppBar::VAppBar(QWidget *title, QList<QWidget *> actions, QWidget *parent) : QWidget(parent)
{
    // A title widget that is not a QLabel leaves m_titleLabel null, so setTitle does nothing and
    // title() returns an empty string.
    m_titleLabel = qobject_cast<QLabel *>(title);
    build(title, actions);
}

void VAppBar::build(QWidget *title, const QList<QWidget *> &actions)
{
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_titleWidget = title;
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(4, 0, 4, 0);
    m_row->setSpacing(4);

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setIconSize(QSize(22, 22));
    m_back->setFixedSize(40, 40);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setProperty("iconName", QStringLiteral("back"));
    m_back->hide();
    // Asks the navigator that nav::Navigator::of finds for this bar to go back. With none, the
    // click does nothing.
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (auto *n = nav::Navigator::of(this))
            n->back();
    });

    m_row->addWidget(m_back);
    // This spacer is item 1 of the row, and applyLook resizes it by that index, so nothing may be
    // inserted before it.
    m_row->addSpacing(12);
    title->setParent(this);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_row->addWidget(title, 1);
    m_actions = new QHBoxLayout();
    m_actions->setSpacing(2);
    m_row->addLayout(m_actions);
    for (QWidget *a : actions)
        addAction(a);
    applyLook();
}

QToolButton *VAppBar::action(const QString &icon, const QString &toolTip,
                             std::function<void()> onPressed, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setToolTip(toolTip);
    b->setProperty("iconName", icon);
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(38, 38);
    b->setCursor(Qt::PointingHandCursor);
    // White suits the narrow look, and applyLook repaints the icon by its iconName once the button
    // is added to a bar.
    b->setIcon(icons::icon(icon, Qt::white));
    if (onPressed)
        QObject::connect(b, &QToolButton::clicked, b, [onPressed] { onPressed(); });
    return b;
}

QToolButton *VAppBar::refreshAction(std::function<void()> onPressed, QWidget *parent)
{
    auto *b = action(QStringLiteral("refresh"), QStringLiteral("Refresh (F5)"),
                     std::move(onPressed), parent);
    // showEvent and the F5 filter find the button by this object name.
    b->setObjectName(QStringLiteral("refreshButton"));
    return b;
}

void VAppBar::addAction(QWidget *action)
{
    action->setParent(this);
    m_actions->addWidget(action);
    // Clearing m_styled forces a full restyle, so a new action gets the current look even when the
    // width class has not changed.
    m_styled = false;
    applyLook();
}

void VAppBar::setTitle(const QString &title)
{
    if (!m_titleLabel)
        return;
    if (TitleFit *fit = TitleFit::of(m_titleLabel))
        fit->setTitle(title);
    else
        m_titleLabel->setText(title);
}

QString VAppBar::title() const
{
    if (!m_titleLabel)
        return {};
    if (TitleFit *fit = TitleFit::of(m_titleLabel))
        return fit->title();
    return m_titleLabel->text();
}

QSize VAppBar::sizeHint() const
{
    return {QWIDGETSIZE_MAX, 52};
}

void VAppBar::applyLook()
{
    const bool wide = common::isWide(this);
    // Restyles only on the first call or when common::isWide flips, so repeated resizes in one
    // width class change nothing.
    if (m_styled && wide == m_wide)
        return;
    m_styled = true;
    m_wide = wide;
    const QColor titleColor = wide ? QColor(deskTitle) : QColor(Qt::white);
    const QColor iconColor = wide ? QColor(deskIcon) : QColor(Qt::white);
    const QColor actionColor = wide ? QColor(deskAction) : QColor(Qt::white);
    if (m_titleLabel)
        theme::text(m_titleLabel, wide ? theme::Text::Headline : theme::Text::Heading, titleColor);
    m_row->setContentsMargins(4, 0, wide ? 8 : 4, 0);
    // Item 1 is the spacer after the back button: 16 px in the wide look, 12 in the narrow one.
    m_row->itemAt(1)->spacerItem()->changeSize(wide ? 16 : 12, 0);
    const QString buttonLook = wide ? QStringLiteral("wide") : QStringLiteral("narrow");
    theme::mark(m_back, "barButton", buttonLook);
    m_back->setIcon(icons::icon(QStringLiteral("back"), iconColor));
    for (int i = 0; i < m_actions->count(); ++i) {
        QWidget *w = m_actions->itemAt(i)->widget();
        if (!w)
            continue;
        const QString name = w->property("iconName").toString();
        // Only tool buttons that carry an iconName are marked and recoloured, and other action
        // widgets keep their own look.
        if (auto *b = qobject_cast<QToolButton *>(w); b && !name.isEmpty()) {
            theme::mark(b, "barButton", buttonLook);
            b->setIcon(icons::icon(name, actionColor));
        }
    }
    // The spacer's new size takes effect only after the layout is invalidated.
    m_row->invalidate();
    update();
}

QColor VAppBar::actionColor() const
{
    return m_wide ? QColor(deskAction) : QColor(Qt::white);
}

void VAppBar::updateBack()
{
    auto *n = nav::Navigator::of(this);
    bool canGoBack = false;
    if (n) {
        // Climbs to the ancestor that is a direct child of the navigator. Back shows only when
        // that page's index is above 0.
        QWidget *page = this;
        while (page && page->parentWidget() != n)
            page = page->parentWidget();
        canGoBack = page && n->indexOf(page) > 0;
        // Connects once per navigator so that stack changes re-run this, and repeated shows under
        // the same navigator add no duplicate connection.
        if (m_watched != n) {
            m_watched = n;
            connect(n, &nav::Navigator::stackChanged, this, [this] { updateBack(); });
        }
    }
    m_back->setVisible(canGoBack);
}

void VAppBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The wide look fills the page colour with a 1 px border line along the bottom, and the narrow
    // look fills navy.
    p.fillRect(rect(), m_wide ? QColor(deskPage) : QColor(theme::navy));
    if (m_wide)
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(theme::borderWide));
}

void VAppBar::resizeEvent(QResizeEvent *)
{
    applyLook();
}

void VAppBar::showEvent(QShowEvent *)
{
    applyLook();
    updateBack();
    // F5 that no part of the screen takes reaches the screen itself; the bar answers it there.
    QWidget *screen = parentWidget();
    // The filter goes on the parent only when the bar holds a refreshButton. On a new parent, it
    // is first removed from the old one.
    if (screen && screen != m_keyed && findChild<QToolButton *>(QStringLiteral("refreshButton"))) {
        if (m_keyed)
            m_keyed->removeEventFilter(this);
        m_keyed = screen;
        screen->installEventFilter(this);
    }
}

bool VAppBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the watched screen pass, and only while the bar has the narrow look.
    if (watched != m_keyed || event->type() != QEvent::KeyPress || m_wide)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is masked off, so only F5 with no other modifier matches.
    if (key->key() != Qt::Key_F5 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QToolButton *refresh = findChild<QToolButton *>(QStringLiteral("refreshButton"));
    // A hidden or disabled refresh button lets the key pass on unhandled.
    if (!refresh || !refresh->isVisible() || !refresh->isEnabled())
        return false;
    // An auto-repeated F5 is consumed without another click, so holding the key refreshes once.
    if (!key->isAutoRepeat())
        refresh->click();
    return true;
}
