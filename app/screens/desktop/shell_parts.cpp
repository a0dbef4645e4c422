/*
 * Builds the shell's frame pieces: the tappable base that the buttons and menu rows derive from,
 * hover tips, the entry bar and its buttons, the title bar with its bell and account chip, the
 * status bar, and the frame that centres an entry page. Tappable turns a left press and release
 * inside the widget, or the keyboard press it registers, into a call of the stored callback. It
 * also tracks hover and focus for painting. The entry bar and the title bar each measure their
 * painted text so the laid-out widgets beside it get exactly the room left over, and both measure
 * again on resize and on refresh.
 */
#include "screens/desktop/shell_parts.h"
#include "ui/keyboard.h"
#include "ui/theme.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "session/shop.h"
#include "ui/desktop.h"

#include <QDate>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace desktop {

namespace {

// The same helper the menus use: letter spacing is applied only when non-zero.
QFont partFont(theme::Text style, double spacing = 0)
{
    QFont f = theme::font(style);
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

QColor partAlpha(QRgb rgb, double a)
{
    return ui::withAlpha(rgb, a);
}

// The focus ring colour of entry buttons that are not current.
constexpr QRgb focusBlue = theme::blueAction;

// Entry button measures.
constexpr int entryHeight = 34;
// The padding at each end, the icon size and the gap between icon, label and shortcut chip.
// sizeHint and paintEvent both lay out by these, so they must change together.
constexpr int entryPad = 10;
constexpr int entryIcon = 16;
constexpr int entryGap = 7;

} // namespace

// ---- HoverTip ----

HoverTip::HoverTip(QWidget *target, QString text, int delayMs)
    : QObject(target), m_target(target), m_text(std::move(text))
{
    // Being parented to the target, the tip goes when the target does; the text is also stored as
    // the target's "tip" property.
    target->setProperty("tip", m_text);
    // The timer runs once per entry. When it fires, the tip shows only if the pointer is still
    // over the target, so a quick pass shows nothing.
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_target && m_target->underMouse())
            QToolTip::showText(QCursor::pos(), m_text, m_target);
    });
    // The tip watches the target's own events, and those start and stop the timer.
    target->installEventFilter(this);
}

bool HoverTip::eventFilter(QObject *watched, QEvent *event)
{
    // Entering starts the delay afresh; leaving, pressing or hiding cancels it and takes down any
    // tip on show.
    switch (event->type()) {
    case QEvent::Enter:
        m_timer.start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        m_timer.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        return true; // our own delay decides
    default:
        break;
    }
    // All events except the tooltip request still reach the target, including the handled ones
    // above.
    return QObject::eventFilter(watched, event);
}

// ---- Tappable ----

Tappable::Tappable(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    // Tab reaches it; a click does not take the focus from the page being worked on.
    setFocusPolicy(Qt::TabFocus);
    // The keyboard helper is handed tap(), the same path a click takes, so a key press runs the
    // same callback.
    keyboard::markPressable(this, [this] { tap(); });
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// A null callback makes a tap do nothing.
void Tappable::tap()
{
    if (m_onTap)
        m_onTap();
}

void Tappable::mousePressEvent(QMouseEvent *e)
{
    // Only the left button arms a tap, but every press is accepted so none reaches the parent.
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    e->accept();
}

void Tappable::mouseReleaseEvent(QMouseEvent *e)
{
    // A tap needs a left press that began here and a release inside the widget. Dragging out
    // before the release cancels it, and any release disarms.
    const bool inside = rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton && m_pressed && inside) {
        m_pressed = false;
        tap();
        return;
    }
    m_pressed = false;
}

void Tappable::enterEvent(QEnterEvent *e)
{
    // Hover changes repaint at once, because the subclasses here shade on hovered().
    m_hover = true;
    update();
    QWidget::enterEvent(e);
}

void Tappable::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(e);
}

void Tappable::focusInEvent(QFocusEvent *e)
{
    // Focus changes repaint so that paintFocus draws or clears the ring.
    update();
    QWidget::focusInEvent(e);
}

void Tappable::focusOutEvent(QFocusEvent *e)
{
    update();
    QWidget::focusOutEvent(e);
}

// Subclasses call this last in paintEvent. It draws a 2 px ring 1 px inside r only while the
// widget has focus, and save and restore keep the caller's pen and brush.
void Tappable::paintFocus(QPainter &p, const QRectF &r, double radius, const QColor &c) const
{
    if (!hasFocus())
        return;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 2));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.restore();
}

// ---- EntryButton ----

EntryButton::EntryButton(Item item, std::function<void()> onTap, QWidget *parent)
    : Tappable(std::move(onTap), parent), m_item(std::move(item))
{
    // Named "entry_" plus the item id; its tip appears after 400 ms.
    setObjectName(QStringLiteral("entry_") + m_item.id);
    new HoverTip(this, tipOf(m_item), 400);
    // A fixed policy makes the bar's layout give each button exactly its sizeHint, which follows
    // the mode.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// updateGeometry is needed because the mode changes sizeHint; update alone would repaint at the
// old width.
void EntryButton::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    updateGeometry();
    update();
}

void EntryButton::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    update();
}

// Mode 0 is a 34 px square holding just the icon, mode 1 adds the label, and mode 2 also adds the
// shortcut chip when the item has a shortcut. For a 40 px label and a 12 px shortcut, mode 1 is 10
// times 2 plus 16 plus 7 plus 40, which is 83. Mode 2 adds 7 plus 12 plus 10, giving 112.
QSize EntryButton::sizeHint() const
{
    int w = entryPad * 2 + entryIcon;
    if (m_mode == 0)
        return {entryHeight, entryHeight};
    w += entryGap +
         QFontMetrics(partFont(theme::Text::DetailStrong)).horizontalAdvance(m_item.label);
    if (m_mode == 2 && !m_item.shortcut.isEmpty())
        w += entryGap +
             QFontMetrics(partFont(theme::Text::Micro)).horizontalAdvance(m_item.shortcut) + 10;
    return {w, entryHeight};
}

void EntryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A current button is filled with its accent and drawn in white. Otherwise it gets a faint
    // tint of the accent, stronger on hover, with accent-coloured ink.
    const QColor accent = QColor::fromRgb(m_item.accent);
    const QColor ink = m_current ? QColor(Qt::white) : accent;
    p.setPen(QPen(m_current ? accent : partAlpha(m_item.accent, 0.35), 1));
    p.setBrush(m_current ? accent : partAlpha(m_item.accent, hovered() ? 0.13 : 0.07));
    p.drawRoundedRect(r, 7, 7);

    // In mode 0 the icon is centred. Otherwise it starts after the left padding, and the label and
    // chip follow left to right with the same entryGap that sizeHint counts.
    double x = m_mode == 0 ? (width() - entryIcon) / 2.0 : entryPad;
    icons::paint(p, m_item.icon, QRectF(x, (height() - entryIcon) / 2.0, entryIcon, entryIcon),
                 ink);
    if (m_mode > 0) {
        x += entryIcon + entryGap;
        const QFont f = partFont(theme::Text::DetailStrong);
        const QFontMetrics fm(f);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QPointF(x, (height() + fm.ascent() - fm.descent()) / 2.0), m_item.label);
        x += fm.horizontalAdvance(m_item.label) + entryGap;
    }
    if (m_mode == 2 && !m_item.shortcut.isEmpty()) {
        const QFont f = partFont(theme::Text::Micro);
        const QFontMetrics fm(f);
        const double w = fm.horizontalAdvance(m_item.shortcut) + 10;
        // The chip is 18 px high, centred vertically, and as wide as the shortcut text plus 10,
        // matching sizeHint.
        const QRectF chip(x, (height() - 18) / 2.0, w, 18);
        p.setPen(
            QPen(m_current ? partAlpha(theme::white, 0.54) : partAlpha(m_item.accent, 0.40), 1));
        p.setBrush(m_current ? partAlpha(theme::white, 0.20) : QColor(Qt::white));
        p.drawRoundedRect(chip, 3, 3);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(chip, Qt::AlignCenter, m_item.shortcut);
    }
    // On a filled current button the ring switches to the night colour so it shows against the
    // accent.
    paintFocus(p, r, 7, m_current ? QColor(theme::night) : QColor(focusBlue));
}

// ---- EntryBar ----

EntryBar::EntryBar(std::function<void(const QString &)> onOpen, QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("entryBar"));
    // The bar is fixed at 48 px. The button row, 34 px high at y 7, is placed by hand in
    // resizeEvent to the right of the painted ENTRY label.
    setFixedHeight(48);
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("entryButtons"));
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch is the first item, so buttons inserted before it sit left-aligned.
    row->addStretch(1);
}

// The width the button row gets: a 12 px left margin, the ENTRY label, a 12 px gap and a 12 px
// right margin. This is the same arithmetic resizeEvent uses to place m_row.
int EntryBar::freeWidth() const
{
    const int label =
        QFontMetrics(partFont(theme::Text::Tag, 1.6)).horizontalAdvance(QStringLiteral("ENTRY"));
    return width() - 12 - label - 12 - 12;
}

void EntryBar::refresh(bool owner, const QString &currentId)
{
    // Buttons are rebuilt on the first call, since m_owner starts at -1, and whenever the owner
    // flag changes; otherwise only the current mark moves.
    if (m_owner != int(owner)) {
        m_owner = int(owner);
        // Deleting the buttons also takes them out of the row's layout.
        qDeleteAll(m_buttons);
        m_buttons.clear();
        auto *row = static_cast<QHBoxLayout *>(m_row->layout());
        int at = 0;
        for (const Item &item : visible(_entries(), owner)) {
            const QString id = item.id;
            auto *b = new EntryButton(
                item, [this, id] { m_onOpen(id); }, m_row);
            // Inserting at increasing positions keeps the items' order and leaves the stretch
            // after the last button.
            row->insertWidget(at++, b);
            m_buttons << b;
        }
        // A fresh set of buttons needs its mode chosen for the present width and count.
        applyMode();
    }
    for (EntryButton *b : m_buttons)
        b->setCurrent(b->item().id == currentId);
}

void EntryBar::applyMode()
{
    // entryMode chooses one mode for all buttons from the free width and the button count, so the
    // bar never mixes modes.
    m_mode = entryMode(freeWidth(), int(m_buttons.size()));
    for (EntryButton *b : m_buttons)
        b->setMode(m_mode);
}

void EntryBar::resizeEvent(QResizeEvent *)
{
    const int label =
        QFontMetrics(partFont(theme::Text::Tag, 1.6)).horizontalAdvance(QStringLiteral("ENTRY"));
    const int x = 12 + label + 12;
    // qMax keeps the row's width from going negative in a very narrow bar; each resize picks the
    // mode afresh.
    m_row->setGeometry(x, 7, qMax(0, width() - x - 12), 34);
    applyMode();
}

void EntryBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(theme::borderWide));
    const QFont f = partFont(theme::Text::Tag, 1.6);
    const QFontMetrics fm(f);
    p.setFont(f);
    p.setPen(QColor(theme::night));
    // freeWidth and resizeEvent measure this label with the same font, so the button row starts 12
    // px after it.
    p.drawText(12, (height() + fm.ascent() - fm.descent()) / 2, QStringLiteral("ENTRY"));
}

// ---- BellButton ----

BellButton::BellButton(std::function<void()> onTap, QWidget *parent)
    : Tappable(std::move(onTap), parent)
{
    setObjectName(QStringLiteral("bellButton"));
    setFixedSize(40, 40);
    new HoverTip(this, QStringLiteral("Notifications"), 500);
}

void BellButton::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    update();
}

// A count of zero or less gives an empty text, and paintEvent then draws no badge.
QString BellButton::badgeText() const
{
    return m_count > 0 ? QString::number(m_count) : QString();
}

void BellButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (hovered())
        p.fillRect(rect(), partAlpha(theme::white, 0.08));
    icons::paint(p, QStringLiteral("bell"), QRectF(10, 10, 20, 20), Qt::white);
    if (m_count > 0) {
        const QString t = badgeText();
        const QFont f = partFont(theme::Text::Micro);
        // The badge is at least 16 px wide and grows with the digits plus 8 px, so one digit gives
        // a circle. It sits 2 px from the right and 3 px from the top.
        const double w = qMax(16, QFontMetrics(f).horizontalAdvance(t) + 8);
        const QRectF badge(width() - w - 2, 3, w, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(theme::nightGold));
        p.drawRoundedRect(badge, 8, 8);
        p.setFont(f);
        p.setPen(QColor(theme::night));
        p.drawText(badge, Qt::AlignCenter, t);
    }
    // Unlike the other buttons, the ring here is drawn on the full rect rather than an inset one.
    paintFocus(p, QRectF(rect()), 6, QColor(theme::nightGold));
}

// ---- TitleBar ----

namespace {

class AccountChip final : public Tappable {
public:
    AccountChip(std::function<void()> onTap, QWidget *parent) : Tappable(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("accountChip"));
        setFixedHeight(32);
        new HoverTip(this, QStringLiteral("Account"), 500);
    }
    void setText(const QString &text)
    {
        m_text = text;
        // The width follows the text: a 10 px margin, the 18 px icon, a 6 px gap, the text, a 4 px
        // gap, the 18 px arrow and an 8 px margin. This is the same spacing paintEvent draws with.
        setFixedWidth(10 + 18 + 6 +
                      QFontMetrics(partFont(theme::Text::DetailStrong)).horizontalAdvance(text) +
                      4 + 18 + 8);
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(partAlpha(theme::white, 0.22), 1));
        p.setBrush(partAlpha(theme::white, hovered() ? 0.16 : 0.08));
        // A radius of 16 on a 32 px chip gives fully round ends.
        p.drawRoundedRect(r, 16, 16);
        icons::paint(p, QStringLiteral("account"), QRectF(10, 7, 18, 18), Qt::white);
        const QFont f = partFont(theme::Text::DetailStrong);
        const QFontMetrics fm(f);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QPointF(34, (height() + fm.ascent() - fm.descent()) / 2.0), m_text);
        icons::paint(p, QStringLiteral("arrow_drop_down"), QRectF(width() - 26, 7, 18, 18),
                     Qt::white);
        paintFocus(p, r, 16, QColor(theme::nightGold));
    }

private:
    QString m_text;
};

} // namespace

TitleBar::TitleBar(std::function<void()> onBell, std::function<void(const QString &)> onAccount,
                   QWidget *parent)
    : QWidget(parent), m_onAccount(std::move(onAccount))
{
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(50);
    auto *row = new QHBoxLayout(this);
    // reserve later sets the left margin to the painted width; the 1 px at the bottom keeps the
    // widgets off the gold line.
    row->setContentsMargins(0, 0, 12, 1);
    row->setSpacing(8);
    row->addStretch(1);
    // The shop name, bell and account chip sit at the right, after the stretch.
    m_shop = ui::label(QString(), theme::Text::CaptionStrong, partAlpha(theme::white, 0.82), this);
    m_shop->setObjectName(QStringLiteral("titleShop"));
    row->addWidget(m_shop);
    row->addSpacing(6);
    m_bell = new BellButton(std::move(onBell), this);
    row->addWidget(m_bell);
    // The chip's tap opens the menu, and whatever the menu picks reaches onAccount.
    m_account = new AccountChip([this] { openAccountMenu(); }, this);
    row->addWidget(m_account);
}

void TitleBar::refresh(const Item &current)
{
    // The item is kept so paintEvent draws its icon and label and paintedWidth counts them; an
    // item with an empty id shows neither.
    m_item = current;
    m_shop->setText(common::str(Shop::data, "shop_name").toUpper());
    static_cast<AccountChip *>(m_account)->setText(
        Shop::isOwner() ? QStringLiteral("Owner") : common::str(Shop::staff, "name"));
    // The chip's width and the item's label both change what reserve must leave free, so reserve
    // runs on every refresh.
    reserve();
    update();
}

// Mirrors the left part of paintEvent: the 14 px tile margin, the 28 px tile, 10 px, the two
// halves of the word and 10 px. Then come the tagline plus 16 when shown, the divider, and 26 plus
// the item label. A final 16 keeps the widgets clear of it.
int TitleBar::paintedWidth(bool tagline) const
{
    const QFontMetrics word(partFont(theme::Text::Section, 1.5));
    int x = 14 + 28 + 10 + word.horizontalAdvance(QStringLiteral("VEL")) +
            word.horizontalAdvance(QStringLiteral("MORA")) + 10;
    if (tagline)
        x += QFontMetrics(partFont(theme::Text::Tag))
                 .horizontalAdvance(QStringLiteral("Billing & Stock")) +
             16;
    x += 1 + 16;
    if (!m_item.id.isEmpty())
        x += 26 + QFontMetrics(partFont(theme::Text::BodyStrong)).horizontalAdvance(m_item.label);
    return x + 16;
}

void TitleBar::reserve()
{
    // The painted part at the left keeps its room, so the shop name never runs under the
    // current item. In a narrow window the tagline goes first.
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The widgets need the sum of their minimum widths, plus the spacing between them and the 12
    // px right margin.
    int right = 0;
    for (int i = 0; i < row->count(); ++i)
        right += row->itemAt(i)->minimumSize().width();
    right += row->spacing() * (row->count() - 1) + 12;
    // The tagline stays only when everything fits with it, and a zero width before the first
    // layout keeps it. For example, if 900 px are needed with the tagline and the bar is 850 wide,
    // the tagline is dropped and the left margin shrinks to the width without it.
    m_tagline = paintedWidth(true) + right <= width() || width() == 0;
    row->setContentsMargins(paintedWidth(m_tagline), 0, 12, 1);
}

void TitleBar::resizeEvent(QResizeEvent *e)
{
    // reserve reads width(), so it runs after the base handling of each resize.
    QWidget::resizeEvent(e);
    reserve();
}

QString TitleBar::shopText() const
{
    return m_shop->text();
}

QString TitleBar::accountText() const
{
    return static_cast<AccountChip *>(m_account)->text();
}

QMenu *TitleBar::openAccountMenu()
{
    // Any earlier menu that m_menu points to is scheduled for deletion before a new one is built.
    if (m_menu)
        m_menu->deleteLater();
    auto *menu = new QMenu(this);
    m_menu = menu;
    menu->setObjectName(QStringLiteral("accountMenu"));
    // Closing the menu deletes it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool owner = Shop::isOwner();
    // The first line names who is signed in and is disabled; it carries no data, so it would send
    // nothing.
    QAction *who =
        menu->addAction(owner ? QStringLiteral("Signed in as Owner")
                              : QStringLiteral("Staff · ") + common::str(Shop::staff, "name"));
    who->setEnabled(false);
    // Only the owner gets the settings line.
    if (owner) {
        QAction *settings =
            menu->addAction(icons::icon(QStringLiteral("settings"), QColor(theme::inkStrong)),
                            QStringLiteral("Shop settings"));
        settings->setData(QStringLiteral("settings"));
    }
    QAction *out = menu->addAction(icons::icon(QStringLiteral("logout"), QColor(theme::red)),
                                   QStringLiteral("Log out"));
    out->setData(QStringLiteral("logout"));
    // The one line of this menu the sheet draws in red (a style sheet cannot pick out a line
    // but by its state).
    menu->setDefaultAction(out);
    // Each action's data string, "settings" or "logout", is what onAccount receives; empty data or
    // a missing callback does nothing.
    connect(menu, &QMenu::triggered, this, [this](QAction *a) {
        const QString value = a->data().toString();
        if (!value.isEmpty() && m_onAccount)
            m_onAccount(value);
    });
    // The menu pops up 44 px below the chip's top-left corner, which is 12 px under the 32 px
    // chip.
    menu->popup(m_account->mapToGlobal(QPoint(0, 44)));
    return menu;
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), QColor(theme::night));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(theme::nightGold));
    // The middle leaves out the 1 px gold line at the bottom.
    const int mid = (height() - 1) / 2;

    // The gold tile with the initial.
    QRectF tile(14, mid - 14, 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::nightGold));
    p.drawRoundedRect(tile, 6, 6);
    p.setFont(partFont(theme::Text::Section));
    p.setPen(QColor(theme::night));
    p.drawText(tile, Qt::AlignCenter, QStringLiteral("V"));

    double x = tile.right() + 10;
    const QFont word = partFont(theme::Text::Section, 1.5);
    const QFontMetrics wm(word);
    // Both halves of the word share one baseline, the second drawn in gold right after the first.
    const int base = mid + (wm.ascent() - wm.descent()) / 2;
    p.setFont(word);
    p.setPen(Qt::white);
    p.drawText(QPointF(x, base), QStringLiteral("VEL"));
    x += wm.horizontalAdvance(QStringLiteral("VEL"));
    p.setPen(QColor(theme::nightGold));
    p.drawText(QPointF(x, base), QStringLiteral("MORA"));
    x += wm.horizontalAdvance(QStringLiteral("MORA")) + 10;
    // reserve decides m_tagline, and paintedWidth must add the same amounts that are drawn here.
    if (m_tagline) {
        const QFont small = partFont(theme::Text::Tag);
        p.setFont(small);
        p.setPen(partAlpha(theme::white, 0.55));
        p.drawText(QPointF(x, base), QStringLiteral("Billing & Stock"));
        x += QFontMetrics(small).horizontalAdvance(QStringLiteral("Billing & Stock")) + 16;
    }

    // A 22 px divider line comes first, then 16 px before the current item's icon and label.
    p.fillRect(QRectF(x, mid - 11, 1, 22), partAlpha(theme::white, 0.2));
    x += 16;
    if (!m_item.id.isEmpty()) {
        icons::paint(p, m_item.icon, QRectF(x, mid - 9, 18, 18), QColor(theme::nightGold));
        x += 26;
        const QFont f = partFont(theme::Text::BodyStrong);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QPointF(x, mid + (QFontMetrics(f).ascent() - QFontMetrics(f).descent()) / 2),
                   m_item.label);
    }
}

// ---- StatusBar ----

StatusBar::StatusBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(26);
    refresh();
}

void StatusBar::refresh()
{
    // An empty gstin value shows "No GSTIN"; the role, or the staff name, follows after a spaced
    // bar.
    const QString gstin = common::str(Shop::data, "gstin");
    m_left = (gstin.isEmpty() ? QStringLiteral("No GSTIN") : QStringLiteral("GSTIN ") + gstin) +
             QStringLiteral("     |     ") +
             (Shop::isOwner() ? QStringLiteral("Owner")
                              : QStringLiteral("Staff: ") + common::str(Shop::staff, "name"));
    // The date is fixed when refresh runs, with English month names whatever the system locale,
    // and changes only when refresh runs again.
    m_date = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("d MMM yyyy"));
    update();
}

QString StatusBar::keysText() const
{
    return QStringLiteral("F2 Sale   F3 IMEI   F4 Purchase   F5 Refresh   Esc Back");
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), QColor(theme::night));
    const QFont f = partFont(theme::Text::Tag);
    const QFontMetrics fm(f);
    p.setFont(f);
    // The left text starts at 14 px. The date ends 14 px from the right, and the keys text ends 18
    // px before the date, all measured in the same font.
    const int base = (height() + fm.ascent() - fm.descent()) / 2;
    p.setPen(partAlpha(theme::white, 0.72));
    p.drawText(14, base, m_left);
    const int dateW = fm.horizontalAdvance(m_date);
    const int keysW = fm.horizontalAdvance(keysText());
    p.drawText(width() - 14 - dateW - 18 - keysW, base, keysText());
    p.setPen(QColor(theme::nightGold));
    p.drawText(width() - 14 - dateW, base, m_date);
}

// ---- EntryFrame ----

EntryFrame::EntryFrame(QWidget *page, QWidget *parent) : QWidget(parent), m_page(page)
{
    // Centres the page in a column at most 1040 px wide with side borders, leaving the frame's
    // spare width empty on both sides.
    setObjectName(QStringLiteral("entryFrame"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *column = new Surface(this);
    column->setObjectName(QStringLiteral("entryColumn"));
    column->setFill(QColor(theme::pageWide))
        ->setBorder(QColor(theme::borderWide), 1, Surface::Left | Surface::Right);
    column->setMaximumWidth(1040);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *inner = new QVBoxLayout(column);
    // The 1 px side margins keep the page off the column's left and right borders.
    inner->setContentsMargins(1, 0, 1, 0);
    // The page is moved into the column, so it goes when the frame does.
    page->setParent(column);
    inner->addWidget(page);
    // AlignHCenter keeps the capped column centred when the frame is wider than 1040.
    row->addWidget(column, 1, Qt::AlignHCenter);
    // Focus given to the frame goes on to the page.
    setFocusProxy(page);
}

} // namespace desktop
