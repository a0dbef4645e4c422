#include "ui/dialogs.h"

#include "ui/theme.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dialogs {

async::Completion<int> open(QDialog *dialog)
{
    async::Completion<int> done;
    QObject::connect(dialog, &QDialog::finished, dialog, [done](int code) { done.complete(code); });
    QObject::connect(dialog, &QObject::destroyed,
                     [done] { done.complete(int(QDialog::Rejected)); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return done;
}

void acceptWith(QDialog *dialog, QAbstractButton *button, std::function<bool()> check)
{
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setDefault(true);
    QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, check] {
        if (!check || check())
            dialog->accept();
    });
}

async::Completion<std::optional<QDate>>
pickDate(QWidget *parent, const QString &title, QDate first, QDate last, QDate selected,
         const std::function<void(QCalendarWidget *)> &setUp)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->setWindowTitle(title);
    auto *col = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(selected);
    calendar->setGridVisible(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    col->addWidget(calendar);
    col->addWidget(buttons);
    acceptWith(dialog, buttons->button(QDialogButtonBox::Ok));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    if (setUp)
        setUp(calendar);
    std::function<QDate()> read = [calendar] { return calendar->selectedDate(); };
    return open(dialog, read);
}

void placeAtBottom(QDialog *sheet, int maxWidth)
{
    QWidget *host = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    sheet->adjustSize();
    if (!host)
        return;
    const int w = std::min(host->width(), maxWidth);
    sheet->resize(w, sheet->sizeHint().height());
    const QPoint bottom = host->mapToGlobal(QPoint((host->width() - w) / 2, host->height()));
    sheet->move(bottom.x(), bottom.y() - sheet->height());
}

void paintSheet(QWidget *sheet, double radius, const QColor &fill)
{
    QPainter p(sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = QRectF(sheet->rect()).adjusted(0.5, 0.5, -0.5, 0);
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    p.fillPath(path, fill);
    p.setPen(QPen(QColor(theme::border), 1));
    p.drawPath(path);
}

} // namespace dialogs
