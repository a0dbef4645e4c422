#include "components/bill_card.h"

#include "base/format.h"
#include "components/elided_label.h"
#include "components/fit_label.h"
#include "components/status_chip.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

BillCard::BillCard(Data data, std::function<void()> onTap, bool flat, QWidget *parent)
    : Surface(parent), m_data(std::move(data)), m_onTap(std::move(onTap)), m_flat(flat)
{
    setObjectName(QStringLiteral("billCard"));
    m_tone = tone(m_data.status, m_data.due);
    if (flat)
        setFill(Qt::transparent);
    else
        setLook(theme::Surface::Card);
    setHoverFill(flat ? QColor(theme::cardHover) : QColor(theme::cardHoverSoft));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(flat ? 4 : 12, 10, flat ? 4 : 12, 10);
    row->setSpacing(12);

    auto *tile = new Surface(this);
    tile->setFill(ui::withAlpha(m_tone.strong.rgba(), 0.12))->setRadius(10);
    tile->setFixedSize(48, 48);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(ui::iconLabel(m_data.icon, 22, m_tone.strong, tile), 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignTop);

    auto *middle = new QVBoxLayout();
    middle->setSpacing(3);
    auto *titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    auto *title = new ElidedLabel(m_data.title, this);
    title->setObjectName(QStringLiteral("billTitle"));
    title->setLook(theme::Text::Item, QColor(theme::ink));
    // The number keeps no room of its own: short of room it gives way first, to its status
    // word (which keeps its whole word: "Pa…" could be Paid, Partial or Part returned) and to
    // the figures. Its start is the shop's series ("SM/2026-27/…"), alike on every card.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    titleRow->addWidget(title, 0);
    if (!m_data.status.isEmpty()) {
        auto *chip = new StatusChip(m_data.status, this);
        titleRow->addWidget(chip, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);
    middle->addLayout(titleRow);

    auto *partyRow = new QHBoxLayout();
    partyRow->setSpacing(5);
    partyRow->addWidget(ui::iconLabel(m_data.partyIcon, 14, QColor(theme::muted), this));
    auto *party = new ElidedLabel(m_data.party, this);
    party->setObjectName(QStringLiteral("billParty"));
    party->setLook(theme::Text::DetailStrong, QColor(theme::ink));
    party->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    partyRow->addWidget(party, 1);
    middle->addLayout(partyRow);

    auto *dateRow = new QHBoxLayout();
    dateRow->setSpacing(5);
    dateRow->addWidget(ui::iconLabel(QStringLiteral("calendar"), 13, QColor(theme::muted), this));
    auto *date = ui::label(m_data.date, theme::Text::Caption, QColor(theme::muted), this);
    date->setObjectName(QStringLiteral("billDate"));
    dateRow->addWidget(date, 1);
    middle->addLayout(dateRow);
    row->addLayout(middle, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(6);
    // Beside the bill's number and status, figures in crores fit a phone's width only in a
    // smaller size: they shrink rather than widen the list.
    auto *total =
        new FitLabel(common::money(m_data.total), theme::Text::Item, QColor(theme::brand), this);
    total->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    total->setKeepsWhole(true);
    total->setObjectName(QStringLiteral("billTotal"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(total, 0, Qt::AlignRight);
    m_total = total;
    auto *pill = new FitLabel(pillText(), theme::Text::CaptionStrong, QColor(), this);
    pill->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pill->setKeepsWhole(true);
    m_pill = pill;
    m_pill->setObjectName(QStringLiteral("billPill"));
    const bool paid = !common::aboveZero(m_data.due);
    theme::pill(m_pill, QColor(paid ? theme::green : theme::redDark));
    right->addWidget(m_pill, 0, Qt::AlignRight);
    right->addStretch();
    row->addLayout(right);
}

QSize BillCard::minimumSizeHint() const
{
    // What the figures ask beyond a sliver is theirs to take from the middle when the card is
    // narrower than all its parts' minimums (a layout short of room takes from its widest part
    // first): it does not count towards the card's own minimum.
    QSize s = Surface::minimumSizeHint();
    const int figures =
        std::max(m_total->minimumSizeHint().width(), m_pill->minimumSizeHint().width());
    s.setWidth(std::max(0, s.width() - std::max(0, figures - FitLabel::leastWidth)));
    return s;
}

BillCard::Tone BillCard::tone(const QString &status, double due)
{
    const QString s = status.toLower();
    if (s.contains(QLatin1String("return")) || s.contains(QLatin1String("cancel")))
        return {QColor(theme::redSoft), QColor(theme::red)};
    if (!common::aboveZero(due))
        return {QColor(theme::greenSoft), QColor(theme::green)};
    return {QColor(theme::amberSoft), QColor(theme::collect)};
}

QString BillCard::pillText() const
{
    return !common::aboveZero(m_data.due) ? QStringLiteral("Paid")
                                          : QStringLiteral("Due ") + common::money(m_data.due);
}

void BillCard::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
}

void BillCard::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->pos());
    m_pressed = false;
    if (click && m_onTap)
        m_onTap();
}
