/*
 * Builds one member's panel for the salary sheet. It stacks a header, a strip of figures and, only
 * when the row has entries, a list of entries, with a divider between each part. Each builder
 * reads the row kept in m_row through salary:: helpers. The Actions callbacks are copied into the
 * click handlers, so the Pay and delete buttons call back with the row or entry they were built
 * for. The accessors at the end find widgets again by their object names.
 */
#include "screens/staff/salary_row.h"

#include "base/format.h"
#include "components/elided_label.h"
#include "components/fit_label.h"
#include "components/icons.h"
#include "components/panels.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "screens/staff/data/salary_sheet.h"
#include "screens/staff/data/staff_record.h"
#include "screens/staff/staff_parts.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The builders make their widgets without a parent; adding them to col places them inside the
// panel.
SalaryRowPanel::SalaryRowPanel(json::object row, Actions actions, QWidget *parent)
    : QWidget(parent), m_row(std::move(row)), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("salaryRow"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Surface *panel = panels::plain(this);
    panel->setObjectName(QStringLiteral("salaryRowPanel"));
    outer->addWidget(panel);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);
    col->addWidget(header());
    col->addWidget(staff::divider(0, panel));
    col->addWidget(strip());
    // entries() returns nullptr for a row without entries, so neither its divider nor its block is
    // added.
    if (QWidget *e = entries()) {
        col->addWidget(staff::divider(0, panel));
        col->addWidget(e);
    }
}

QWidget *SalaryRowPanel::header()
{
    // Read once; the amount text, its colour and the note under it all follow from this value.
    const double balance = salary::figure(m_row, "balance");
    auto *head = new QWidget();
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(13, 11, 13, 11);
    row->setSpacing(10);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *name = new ElidedLabel(salary::nameOf(m_row), head);
    name->setObjectName(QStringLiteral("rowName"));
    name->setLook(theme::Text::Item, QColor(theme::navy));
    // A small minimum width lets a long name shrink and elide instead of pushing the balance and
    // the Pay button out of the row.
    name->setMinimumWidth(40);
    texts->addWidget(name);
    auto *payable =
        ui::label(QStringLiteral("Payable ") + common::money(salary::figure(m_row, "payable")),
                  theme::Text::Caption, QColor(theme::muted), head);
    payable->setObjectName(QStringLiteral("rowPayable"));
    texts->addWidget(payable);
    row->addLayout(texts, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(1);
    // Judged as shown: a balance of 0.004 is ₹0.00, nothing owed.
    const bool owed = common::aboveZero(balance);
    auto *amount = ui::label(common::money(balance), theme::Text::Item,
                             QColor(owed ? theme::red : theme::green), head);
    amount->setObjectName(QStringLiteral("rowBalance"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(amount, 0, Qt::AlignRight);
    auto *note = ui::label(owed ? QStringLiteral("balance due") : QStringLiteral("settled"),
                           theme::Text::Tag, QColor(theme::muted), head);
    note->setObjectName(QStringLiteral("rowBalanceNote"));
    right->addWidget(note, 0, Qt::AlignRight);
    row->addLayout(right);

    m_pay = new Tap(QStringLiteral("Pay"), head);
    m_pay->setObjectName(QStringLiteral("payButton"));
    m_pay->setCursor(Qt::PointingHandCursor);
    m_pay->setAccessibleName(QStringLiteral("Pay ") + salary::nameOf(m_row));
    theme::text(m_pay, theme::Text::BodyStrong);
    theme::mark(m_pay, "action", QStringLiteral("navySmall"));
    // The callback and a copy of the row are captured by value, so a click passes the row as it
    // was when the panel was built; an empty pay function makes the click do nothing.
    auto pay = m_actions.pay;
    const json::object line = m_row;
    connect(m_pay, &QPushButton::clicked, this, [pay, line] {
        if (pay)
            pay(line);
    });
    row->addWidget(m_pay, 0, Qt::AlignVCenter);
    return head;
}

QWidget *SalaryRowPanel::strip()
{
    // Static table of the strip's cells, in left-to-right order: the row key to read, the caption,
    // and the colour of the value.
    struct Figure {
        const char *key;
        const char *label;
        QRgb colour;
    };
    static const Figure figures[] = {{"salary", "Salary", theme::navy},
                                     {"bonus", "Bonus", theme::green},
                                     {"deductions", "Deduct", theme::red},
                                     {"advances", "Advance", theme::navy},
                                     {"paid", "Paid", theme::green}};
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("figuresStrip"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    for (const Figure &f : figures) {
        auto *cell = new QWidget(holder);
        // figureText looks a cell up by this name, e.g. "fig_paid" for the Paid figure.
        cell->setObjectName(QStringLiteral("fig_") + QString::fromLatin1(f.key));
        auto *col = new QVBoxLayout(cell);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(2);
        auto *label = new FitLabel(QString::fromLatin1(f.label), theme::Text::Tag,
                                   QColor(theme::muted), cell);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        label->setAlignment(Qt::AlignCenter);
        col->addWidget(label);
        // Each figure is read from the row by its key and written in the short money form.
        auto *value = new FitLabel(salary::shortMoney(salary::figure(m_row, f.key)),
                                   theme::Text::DetailStrong, QColor(f.colour), cell);
        // Every value label shares this name; figureText searches inside one cell, so the name
        // only has to be unique within a cell.
        value->setObjectName(QStringLiteral("figValue"));
        value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        value->setAlignment(Qt::AlignCenter);
        col->addWidget(value);
        row->addWidget(cell, 1);
    }
    return holder;
}

QWidget *SalaryRowPanel::entries()
{
    const QList<json::object> list = salary::entriesOf(m_row);
    if (list.isEmpty())
        return nullptr;
    // Only the bottom corners are rounded, because the block is always the last part of the panel.
    auto *block = new Surface();
    block->setObjectName(QStringLiteral("entriesBlock"));
    block->setFill(QColor(theme::panel))
        ->setRadius(theme::radius, Surface::BottomLeft | Surface::BottomRight);
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(13, 6, 6, 6);
    col->setSpacing(0);
    // Copied once and captured per entry together with that entry, so each delete button reports
    // its own entry.
    auto remove = m_actions.remove;
    for (const json::object &entry : list) {
        auto *line = new QWidget(block);
        line->setObjectName(QStringLiteral("entry"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto *title = ui::label(salary::entryTitle(entry), theme::Text::DetailStrong,
                                QColor(theme::ink), line);
        title->setObjectName(QStringLiteral("entryTitle"));
        texts->addWidget(title);
        auto *sub = ui::label(salary::entrySubtitle(entry), theme::Text::Caption,
                              QColor(theme::muted), line);
        sub->setObjectName(QStringLiteral("entrySubtitle"));
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        // An entry without an id cannot be named in a request: DELETE /salary/ would name the
        // whole collection.
        if (common::idOf(entry)) {
            auto *del = new QToolButton(line);
            del->setObjectName(QStringLiteral("deleteEntry"));
            del->setToolTip(QStringLiteral("Delete entry"));
            del->setAccessibleName(QStringLiteral("Delete ") + salary::entryTitle(entry));
            del->setCursor(Qt::PointingHandCursor);
            del->setIcon(icons::icon(QStringLiteral("delete"), QColor(theme::red)));
            del->setIconSize(QSize(18, 18));
            del->setFixedSize(32, 32);
            theme::mark(del, "quiet", QStringLiteral("danger"));
            // An empty remove function makes the button do nothing.
            connect(del, &QToolButton::clicked, this, [remove, entry] {
                if (remove)
                    remove(entry);
            });
            row->addWidget(del, 0, Qt::AlignVCenter);
        }
        col->addWidget(line);
    }
    return block;
}

QList<QToolButton *> SalaryRowPanel::deleteButtons() const
{
    // Every delete button carries the same object name, so one search collects them all; the list
    // is empty when no entry has an id.
    return findChildren<QToolButton *>(QStringLiteral("deleteEntry"));
}

QString SalaryRowPanel::figureText(const QString &key) const
{
    // An unknown key or a cell without a value label gives an empty string.
    const QWidget *cell = findChild<QWidget *>(QStringLiteral("fig_") + key);
    const auto *value = cell ? cell->findChild<FitLabel *>(QStringLiteral("figValue")) : nullptr;
    return value ? value->text() : QString();
}

QStringList SalaryRowPanel::entryTitles() const
{
    QStringList out;
    // Collected by the shared object name; a row without entries gives an empty list.
    for (const QLabel *l : findChildren<QLabel *>(QStringLiteral("entryTitle")))
        out << l->text();
    return out;
}

QStringList SalaryRowPanel::entrySubtitles() const
{
    QStringList out;
    for (const QLabel *l : findChildren<QLabel *>(QStringLiteral("entrySubtitle")))
        out << l->text();
    return out;
}
