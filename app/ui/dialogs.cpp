#include "ui/dialogs.h"

#include "ui/nav.h"

#include "ui/keyboard.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#if defined(VELMORA_HAVE_XCB)
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace dialogs {

namespace {

const char *const kSheet = "presentedSheet";

// Keeps a dialog centred over the window it was opened over, and inside it, while the window
// changes size (dragged across the width where the layout changes, the dialog would otherwise
// stay over a menu, or outside the window). A sheet places itself (presentSheet).
class Follower final : public QObject {
public:
    explicit Follower(QDialog *dialog) : QObject(dialog), m_dialog(dialog)
    {
        if (QWidget *host = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
            m_host = host;
            host->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_host && event->type() == QEvent::Resize && m_dialog->isVisible() &&
            !m_dialog->property(kSheet).toBool())
            centre();
        return false;
    }

private:
    void centre()
    {
        const QRect window(m_host->mapToGlobal(QPoint(0, 0)), m_host->size());
        QRect at(QPoint(0, 0), m_dialog->frameGeometry().size());
        at.moveCenter(window.center());
        at.moveLeft(std::clamp(at.left(), window.left(),
                               std::max(window.left(), window.right() + 1 - at.width())));
        at.moveTop(std::clamp(at.top(), window.top(),
                              std::max(window.top(), window.bottom() + 1 - at.height())));
        m_dialog->move(at.topLeft());
    }

    QDialog *m_dialog;
    QPointer<QWidget> m_host;
};

// A dialog open over the window and modal to it (a question, a sheet), if any.
QDialog *dialogOpenOver(const QWidget *window)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible() || dialog->windowModality() == Qt::NonModal)
            continue;
        for (const QWidget *p = dialog->parentWidget(); p; p = p->parentWidget())
            if (p == window)
                return dialog;
    }
    return nullptr;
}

// Waits until no dialog stands open over its window, then completes; looks again once the
// event loop is back from each dialog that closes, as another may have opened meanwhile.
class FreeWatch final : public QObject {
public:
    FreeWatch(QWidget *window, async::Completion<bool> done)
        : QObject(window), m_window(window), m_done(std::move(done))
    {
        check();
    }
    ~FreeWatch() override { m_done.complete(false); }

private:
    void check()
    {
        m_looking = false;
        if (!m_window->isVisible()) {
            m_done.complete(false);
            deleteLater();
            return;
        }
        QDialog *open = dialogOpenOver(m_window);
        if (!open) {
            m_done.complete(true);
            deleteLater();
            return;
        }
        connect(open, &QDialog::finished, this, &FreeWatch::lookAgain);
        connect(open, &QObject::destroyed, this, &FreeWatch::lookAgain);
    }

    void lookAgain()
    {
        if (m_looking)
            return;
        m_looking = true;
        QTimer::singleShot(0, this, &FreeWatch::check);
    }

    QWidget *m_window;
    async::Completion<bool> m_done;
    bool m_looking = false;
};

} // namespace

void returnKeyboardOnClose(QDialog *dialog)
{
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        QWidget *opener = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        if (opener && opener->isVisible() && QApplication::activeWindow() != opener)
            opener->activateWindow();
    });
}

void followWindow(QDialog *dialog)
{
    new Follower(dialog);
}

async::Completion<int> open(QDialog *dialog)
{
    returnKeyboardOnClose(dialog);
    followWindow(dialog);
    async::Completion<int> done;
    QObject::connect(dialog, &QDialog::finished, dialog, [done](int code) { done.complete(code); });
    QObject::connect(dialog, &QObject::destroyed,
                     [done] { done.complete(int(QDialog::Rejected)); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return done;
}

async::Completion<bool> whenFree(QWidget *window)
{
    async::Completion<bool> done;
    if (!window)
        done.complete(false);
    else
        new FreeWatch(window, done);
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

std::optional<bool> g_translucency;

// The outline of a sheet's face: every corner rounded on a dialog, the top ones on a sheet that
// rises from the bottom.
QPainterPath sheetOutline(const QRectF &r, double radius, bool dialog)
{
    QPainterPath path;
    if (dialog) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

// The radius sheets are cut to where they cannot be translucent (the larger of the sheets'
// own, so that no painted corner is cut into).
constexpr double kSheetRadius = 18;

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

// Places the sheet at each opening and keeps the scrim behind it while it shows; keeps the
// keyboard on it and closes it with the screen it belongs to.
class Presenter final : public QObject {
public:
    Presenter(QDialog *sheet, QWidget *context, int maxWidth)
        : QObject(sheet), m_sheet(sheet), m_context(context), m_maxWidth(maxWidth)
    {
        sheet->installEventFilter(this);
        sheet->setProperty(kSheet, true);
        m_translucent = windowsCanBeTranslucent();
        sheet->setAttribute(Qt::WA_TranslucentBackground, m_translucent);
        if (QWidget *host = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr) {
            m_host = host;
            host->installEventFilter(this);
        }
        if (context) {
            m_screen = keyboard::screenOf(context);
            if (m_screen && m_screen != m_host) {
                m_screen->installEventFilter(this);
                connect(m_screen, &QObject::destroyed, this, [this] { dismiss(); });
            }
        }
    }
    ~Presenter() override { delete m_scrim; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_sheet) {
            if (event->type() == QEvent::Show) {
                place();
                if (!m_scrim && m_sheet->parentWidget())
                    m_scrim = new Scrim(m_sheet->parentWidget()->window());
            } else if (event->type() == QEvent::Hide) {
                delete m_scrim;
            } else if (event->type() == QEvent::Resize && !m_translucent) {
                cutToShape();
            }
            return false;
        }
        if (!m_sheet->isVisible())
            return false;
        if ((watched == m_host || watched == m_screen) && event->type() == QEvent::Resize) {
            // The window changed size, or the screen the sheet belongs to went over to the
            // other layout (a window dragged across the width where it changes): the sheet
            // takes its place and its form again, as it would open there now.
            place();
            return false;
        }
        if (watched == m_host && event->type() == QEvent::WindowActivate) {
            // A click on the dimmed window makes it the active one: the keys would go to a
            // window that takes none while the sheet is open. They come back to the sheet.
            QTimer::singleShot(0, m_sheet, [sheet = m_sheet] {
                if (sheet->isVisible() && QApplication::activeWindow() != sheet) {
                    sheet->raise();
                    sheet->activateWindow();
                }
            });
        } else if (watched == m_screen && event->type() == QEvent::Hide && !event->spontaneous() &&
                   !nav::isCarried(m_screen)) {
            // The screen it was opened for is no longer shown (closed, or left for another):
            // what the sheet would do belongs to nobody now.
            dismiss();
        }
        return false;
    }

private:
    void dismiss()
    {
        if (!m_sheet->isVisible())
            return;
        QPointer<QDialog> sheet = m_sheet;
        sheet->reject();
        // A sheet whose save is on its way refuses Esc; its screen has gone all the same.
        if (sheet && sheet->isVisible())
            sheet->done(QDialog::Rejected);
    }

    void place()
    {
        const bool dialog = m_context && common::isWide(m_context);
        m_sheet->setProperty(kAsDialog, dialog);
        if (QWidget *handle = m_sheet->findChild<QWidget *>(QStringLiteral("sheetHandle")))
            handle->setVisible(!dialog);
        if (QWidget *cancel = m_sheet->findChild<QWidget *>(QStringLiteral("sheetCancel")))
            cancel->setVisible(dialog);
        if (!dialog) {
            placeAtBottom(m_sheet, m_maxWidth);
        } else {
            // Over the screen the sheet belongs to (in the desktop shell: the content area's
            // page), inside it where it fits, else inside the window.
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
        if (!m_translucent)
            cutToShape();
    }

    // Without translucency the parts of the window outside the rounded face would show dark:
    // the window is cut to the face instead.
    void cutToShape()
    {
        const QPainterPath outline =
            sheetOutline(QRectF(m_sheet->rect()), kSheetRadius, presentedAsDialog(m_sheet));
        m_sheet->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }

    QDialog *m_sheet;
    QPointer<QWidget> m_context;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_screen;
    int m_maxWidth;
    bool m_translucent = true;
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

QHBoxLayout *sheetActions(QDialog *sheet, QPushButton *main)
{
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), sheet);
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    theme::mark(cancel, "outline", "quiet");
    cancel->setAutoDefault(false);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setMinimumWidth(120);
    cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    auto *actions = new QHBoxLayout();
    actions->setSpacing(10);
    actions->addWidget(cancel);
    actions->addWidget(main, 1);
    return actions;
}

bool windowsCanBeTranslucent()
{
    if (g_translucency)
        return *g_translucency;
#if defined(VELMORA_HAVE_XCB)
    // On X11 translucent windows need a compositing manager, which owns the selection
    // "_NET_WM_CM_S<screen>" while it runs; without one their clear parts show black.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int i = 0; i < screens; ++i) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(i);
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr);
        if (!atom)
            continue;
        const xcb_atom_t id = atom->atom;
        free(atom);
        if (id == XCB_ATOM_NONE)
            continue; // nobody ever claimed it
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, id), nullptr);
        const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
        free(owner);
        if (owned)
            return true;
    }
    return false;
#else
    return true;
#endif
}

void setTranslucencyForTests(std::optional<bool> translucent)
{
    g_translucency = translucent;
}

void paintSheet(QWidget *sheet, double radius, const QColor &fill)
{
    QPainter p(sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dialog = presentedAsDialog(sheet);
    if (!sheet->testAttribute(Qt::WA_TranslucentBackground)) {
        // Cut to its shape rather than translucent: the edge of the cut is the face's edge, so
        // the face fills the whole window, and the corners' soft pixels blend with it.
        p.fillRect(sheet->rect(), fill);
        radius = kSheetRadius;
    }
    const QRectF r = QRectF(sheet->rect()).adjusted(0.5, 0.5, -0.5, dialog ? -0.5 : 0);
    const QPainterPath path = sheetOutline(r, radius, dialog);
    p.fillPath(path, fill);
    p.setPen(QPen(QColor(theme::border), 1));
    p.drawPath(path);
}

} // namespace dialogs
