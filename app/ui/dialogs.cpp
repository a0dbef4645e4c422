#include "ui/dialogs.h"

#include "ui/keyboard.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QEvent>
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

namespace {

const char *const kAsDialog = "presentedAsDialog";

// The dimming over the window behind an open sheet; it follows the window's size.
class Scrim final : public QWidget {
public:
    explicit Scrim(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("sheetScrim"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        window->installEventFilter(this);
        setGeometry(window->rect());
        raise();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), theme::color(theme::scrim));
    }
};

// Places the sheet at each opening and keeps the scrim behind it while it shows.
class Presenter final : public QObject {
public:
    Presenter(QDialog *sheet, QWidget *context, int maxWidth)
        : QObject(sheet), m_sheet(sheet), m_context(context), m_maxWidth(maxWidth)
    {
        sheet->installEventFilter(this);
    }
    ~Presenter() override { delete m_scrim; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_sheet)
            return false;
        if (event->type() == QEvent::Show) {
            place();
            if (!m_scrim && m_sheet->parentWidget())
                m_scrim = new Scrim(m_sheet->parentWidget()->window());
        } else if (event->type() == QEvent::Hide) {
            delete m_scrim;
        }
        return false;
    }

private:
    void place()
    {
        const bool dialog = m_context && common::isWide(m_context);
        m_sheet->setProperty(kAsDialog, dialog);
        if (QWidget *handle = m_sheet->findChild<QWidget *>(QStringLiteral("sheetHandle")))
            handle->setVisible(!dialog);
        if (!dialog) {
            placeAtBottom(m_sheet, m_maxWidth);
            return;
        }
        // Over the screen the sheet belongs to (in the desktop shell: the content area's page),
        // inside it where it fits, else inside the window.
        QWidget *screen = keyboard::screenOf(m_context);
        QWidget *window = screen->window();
        const QRect over(screen->mapToGlobal(QPoint(0, 0)), screen->size());
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        const int margin = 12;
        const int w = std::min(m_maxWidth, std::max(over.width() - 2 * margin, 320));
        m_sheet->adjustSize();
        const int h = m_sheet->hasHeightForWidth() ? m_sheet->heightForWidth(w)
                                                   : m_sheet->sizeHint().height();
        m_sheet->resize(w, h);
        QRect at(QPoint(0, 0), m_sheet->size());
        at.moveCenter(over.center());
        at.moveLeft(std::clamp(at.left(), inside.left(),
                               std::max(inside.left(), inside.right() + 1 - at.width())));
        at.moveTop(std::clamp(at.top(), inside.top(),
                              std::max(inside.top(), inside.bottom() + 1 - at.height())));
        m_sheet->move(at.topLeft());
    }

    QDialog *m_sheet;
    QPointer<QWidget> m_context;
    int m_maxWidth;
    QPointer<Scrim> m_scrim;
};

} // namespace

void presentSheet(QDialog *sheet, QWidget *context, int maxWidth)
{
    new Presenter(sheet, context, maxWidth);
}

bool presentedAsDialog(const QWidget *sheet)
{
    return sheet->property(kAsDialog).toBool();
}

void paintSheet(QWidget *sheet, double radius, const QColor &fill)
{
    QPainter p(sheet);
    p.setRenderHint(QPainter::Antialiasing);
    if (presentedAsDialog(sheet)) {
        const QRectF r = QRectF(sheet->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, fill);
        p.setPen(QPen(QColor(theme::border), 1));
        p.drawPath(path);
        return;
    }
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
