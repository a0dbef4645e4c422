#include "ui/dialogs.h"

#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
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

namespace {
const char *const kKeep = "keepOnSignOut";
} // namespace

void closeAll()
{
    // A menu or a drop-down's list holds the keyboard and the mouse until it closes.
    for (int i = 0; i < 32 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->property(kKeep).toBool() &&
            (qobject_cast<QDialog *>(w) || w->windowType() == Qt::Popup))
            open << w;
    // The last opened first: a dialog opened from another closes before its opener.
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        QWidget *w = *it;
        if (!w || !w->isVisible())
            continue;
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog) {
            w->close();
            continue;
        }
        QPointer<QDialog> guard = dialog;
        dialog->reject();
        // A sheet whose save is on its way refuses to be dismissed; the sign-in it saved for has
        // ended, so it closes all the same (its save finds it gone and does nothing more).
        if (guard && guard->isVisible())
            guard->done(QDialog::Rejected);
    }
}

void keepOnSignOut(QWidget *dialog)
{
    dialog->setProperty(kKeep, true);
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
