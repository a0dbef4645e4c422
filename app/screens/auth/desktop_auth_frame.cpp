/*
 * Wraps one sign-in screen in one of two forms switched by a stacked layout: a bare narrow page,
 * or a wide page with a dark top bar, a marketing column, a fixed-width card holding the screen,
 * and a footer. Only the narrow page exists at first; the wide page is built the first time
 * relayout finds the frame wide, and is then kept. relayout runs on every resize and show: it
 * sizes the card from the frame's height, moves the same child into the card or the narrow page
 * when the mode changes, and gives the keyboard back to the widget inside the child that had it.
 */
#include "screens/auth/desktop_auth_frame.h"
#include "ui/theme.h"

#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "ui/desktop.h"
#include "ui/notices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr QRgb line = theme::borderWide;
constexpr QRgb slate = theme::inkStrong;
constexpr QRgb grey = theme::slateMuted;

// The dark bar across the top: the product name in capitals and the tagline.
class TopBar final : public QWidget {
public:
    explicit TopBar(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("authTopBar"));
        // The bar's height is fixed at 46, and the text is centred within it.
        setFixedHeight(46);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(rect(), QColor(theme::night));
        QFont word = theme::font(theme::Text::Title);
        word.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
        const QFontMetrics fm(word);
        // Adding ascent and subtracting descent before halving puts the text's visual middle at
        // the bar's middle.
        const int base = (height() + fm.ascent() - fm.descent()) / 2;
        int x = 24;
        p.setFont(word);
        p.setPen(Qt::white);
        // The name is drawn in two runs, white then gold, each starting where the advance of the
        // last ended; the tagline follows 14 px later.
        p.drawText(x, base, QStringLiteral("VEL"));
        x += fm.horizontalAdvance(QStringLiteral("VEL"));
        p.setPen(QColor(theme::nightGold));
        p.drawText(x, base, QStringLiteral("MORA"));
        x += fm.horizontalAdvance(QStringLiteral("MORA")) + 14;
        QFont small = theme::font(theme::Text::Caption);
        p.setFont(small);
        p.setPen(ui::withAlpha(theme::white, 0.85));
        p.drawText(x, base, QStringLiteral("Billing & Stock for Mobile Shops"));
    }
};

// One selling point: a white icon on a coloured square, then the text, in a white box.
QWidget *point(const QString &icon, QRgb colour, const QString &text, QWidget *parent)
{
    auto *box = new Surface(parent);
    box->setObjectName(QStringLiteral("point"));
    box->setFill(Qt::white)->setBorder(QColor(line))->setRadius(4);
    // A Maximum horizontal policy makes each box hug its content instead of stretching across the
    // column.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 7, 14, 7);
    row->setSpacing(10);
    auto *tile = new Surface(box);
    tile->setFill(QColor::fromRgb(colour))->setRadius(4);
    tile->setFixedSize(28, 28);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    // The 16 px icon sits centred on a 28 px coloured square.
    tileRow->addWidget(ui::iconLabel(icon, 16, Qt::white, tile), 0, Qt::AlignCenter);
    row->addWidget(tile);
    row->addWidget(ui::label(text, theme::Text::BodyStrong, QColor(slate), box));
    return box;
}

} // namespace

DesktopAuthFrame::DesktopAuthFrame(QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("DesktopAuthFrame"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_narrowPage = new QWidget(this);
    m_narrowPage->setObjectName(QStringLiteral("narrowPage"));
    m_narrowLayout = new QVBoxLayout(m_narrowPage);
    m_narrowLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_narrowPage);
    // A null child leaves an empty narrow page and no focus proxy; relayout then moves nothing.
    if (child) {
        m_narrowLayout->addWidget(child);
        // The keyboard goes where the screen inside wants it.
        setFocusProxy(child);
    }
    m_stack->setCurrentWidget(m_narrowPage);
}

int DesktopAuthFrame::cardHeight(int windowHeight)
{
    // The card is the window height less 120, held between 520 and 740: 800 gives 680, 600 gives
    // 520, 1000 gives 740.
    return std::clamp(windowHeight - 120, 520, 740);
}

int DesktopAuthFrame::frameHeight() const
{
    // The same frame whose width decides wide or narrow.
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        // The walk stops at the first ancestor marked as a layout frame, or at the window.
        if (w->property("velmoraLayoutFrame").toBool() || w->isWindow())
            return w->height();
    }
    return height();
}

QWidget *DesktopAuthFrame::buildWidePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("widePage"));
    page->setAttribute(Qt::WA_StyledBackground);
    desktop::applyTheme(page, desktop::desktopTheme());
    page->setProperty("page", true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TopBar(page));

    auto *body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    auto *marketing = new QWidget(page);
    marketing->setObjectName(QStringLiteral("marketing"));
    // Ignored width hints on both columns let the 5 : 4 stretch alone split the width, whatever
    // the text would ask for.
    marketing->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *m = new QVBoxLayout(marketing);
    m->setContentsMargins(56, 24, 24, 24);
    m->setSpacing(0);
    m->addStretch();
    auto *tag = new QLabel(QStringLiteral("WELCOME"), marketing);
    tag->setObjectName(QStringLiteral("welcomeTag"));
    theme::text(tag, theme::Text::Tag, QColor(theme::night));
    theme::mark(tag, "fill", QStringLiteral("nightGold"));
    theme::mark(tag, "badge", QStringLiteral("small"));
    m->addWidget(tag, 0, Qt::AlignLeft);
    m->addSpacing(14);
    auto *head1 = ui::label(QStringLiteral("Billing & Stock"), theme::Text::Display, QColor(slate),
                            marketing);
    auto *head2 = ui::label(QStringLiteral("for Mobile Shops"), theme::Text::Display,
                            QColor(theme::brand), marketing);
    head1->setObjectName(QStringLiteral("headline1"));
    head2->setObjectName(QStringLiteral("headline2"));
    m->addWidget(head1);
    m->addWidget(head2);
    m->addSpacing(10);
    auto *lead = ui::label(
        QStringLiteral("GST invoices, IMEI-wise stock, purchases, staff and reports in one place."),
        theme::Text::Lead, QColor(theme::slate), marketing);
    lead->setWordWrap(true);
    lead->setMaximumWidth(520);
    m->addWidget(lead);
    m->addSpacing(22);
    // The texts are read as UTF-8 because some hold a middle dot.
    const struct {
        const char *icon;
        QRgb colour;
        const char *text;
    } points[] = {
        {"receipt", theme::green, "GST bills with CGST / SGST / IGST"},
        {"barcode", theme::purple, "Track every phone by IMEI"},
        {"bar_chart", theme::orangeAccent, "Sales, profit and GST reports"},
        {"keyboard", theme::blueAction, "Shortcuts: F2 bill · F3 IMEI · F4 purchase"},
    };
    for (const auto &pt : points) {
        m->addWidget(
            point(QLatin1String(pt.icon), pt.colour, QString::fromUtf8(pt.text), marketing), 0,
            Qt::AlignLeft);
        m->addSpacing(10);
    }
    m->addSpacing(12);
    auto *small = ui::label(QStringLiteral("Same account on phone and desktop · Secure OTP login"),
                            theme::Text::Detail, QColor(grey), marketing);
    small->setObjectName(QStringLiteral("marketingFoot"));
    m->addWidget(small);
    m->addStretch();
    body->addWidget(marketing, 5);

    auto *right = new QWidget(page);
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *r = new QVBoxLayout(right);
    r->setContentsMargins(0, 0, 0, 0);
    m_card = new Surface(right);
    m_card->setObjectName(QStringLiteral("authCard"));
    m_card->setFill(Qt::white)->setBorder(QColor(line))->setRadius(4);
    // Inside the card the screen lays itself out as in a narrow window.
    common::markLayoutFrame(m_card);
    // The card's width is fixed here; its height is set on every relayout from the frame's height.
    m_card->setFixedWidth(440);
    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setContentsMargins(1, 1, 1, 1);
    // The card is centred in the right-hand column at its fixed size.
    r->addWidget(m_card, 0, Qt::AlignCenter);
    body->addWidget(right, 4);
    column->addLayout(body, 1);

    auto *footer = new Surface(page);
    footer->setObjectName(QStringLiteral("authFooter"));
    // The footer is white with only a top border, separating it from the body.
    footer->setFill(Qt::white)->setBorder(QColor(line), 1, Surface::Top);
    footer->setFixedHeight(26);
    auto *f = new QHBoxLayout(footer);
    f->setContentsMargins(16, 0, 16, 0);
    f->addWidget(ui::label(QStringLiteral("Velmora Desktop  ·  Need help? Use Support after login"),
                           theme::Text::Caption, QColor(grey), footer));
    f->addStretch();
    column->addWidget(footer);
    return page;
}

void DesktopAuthFrame::relayout()
{
    const bool wide = common::isWide(this);
    // The wide page is built once, the first time the frame is wide, and stays in the stack even
    // when narrow.
    if (wide && !m_widePage) {
        m_widePage = buildWidePage();
        m_stack->addWidget(m_widePage);
    }
    // The card height is refreshed on every call, before the early return, so resizing within one
    // mode still resizes the card.
    if (m_card)
        m_card->setFixedHeight(cardHeight(frameHeight()));
    // m_placed makes the first call always place the child, even if the mode matches the default.
    if (m_placed && wide == m_wide)
        return;
    m_placed = true;
    m_wide = wide;
    // The same child moves between the two forms; it is never rebuilt, and the keyboard stays
    // where it was in it.
    QPointer<QWidget> focused = window()->focusWidget();
    // Focus is restored only when it was inside the child; focus elsewhere in the window is left
    // alone.
    if (focused && !(m_child && m_child->isAncestorOf(focused)))
        focused = nullptr;
    if (m_child) {
        // Adding the child to the other layout reparents it away from the one it was in, which
        // hides it, so it is shown again.
        if (wide)
            m_cardLayout->addWidget(m_child);
        else
            m_narrowLayout->addWidget(m_child);
        m_child->show();
    }
    m_stack->setCurrentWidget(wide ? m_widePage : m_narrowPage);
    // Switching pages can move the focus, so it is set back after the switch.
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void DesktopAuthFrame::resizeEvent(QResizeEvent *)
{
    // Both resize and show call relayout, so the mode is set on first showing even if no resize
    // follows.
    relayout();
}

void DesktopAuthFrame::showEvent(QShowEvent *)
{
    relayout();
}
