#include "ui/notices.h"

#include "ui/dialogs.h"
#include "ui/hold.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace common {

// ---- Screen operations ----

namespace {

const char *const kKeepClear = "keepClearOfNotices";

// The short notice at the bottom of the window. It belongs to the sign-in it was shown in, and
// goes when that ends; one shown for a part of the window (`owner`) goes with that part too.
class Toast final : public QLabel {
public:
    Toast(QWidget *window, const QString &text, QObject *owner) : QLabel(text, window)
    {
        setObjectName(QStringLiteral("toast"));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window->installEventFilter(this);
        connect(Api::events(), &ApiEvents::signedOut, this, [this] { takeDown(); });
        if (owner) {
            m_owner = qobject_cast<QWidget *>(owner);
            connect(owner, &QObject::destroyed, this, [this] { takeDown(); });
            if (m_owner)
                m_owner->installEventFilter(this);
        }
        place();
        show();
        raise();
        QTimer::singleShot(4000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        // Its screen closed, or another covers it: what it said is about a screen not shown.
        if (m_owner && watched == m_owner && event->type() == QEvent::Hide)
            takeDown();
        return QLabel::eventFilter(watched, event);
    }

private:
    void takeDown()
    {
        hide();
        deleteLater();
    }

    void place()
    {
        QWidget *w = parentWidget();
        const int width = std::min(560, w->width() - 32);
        setFixedWidth(std::max(120, width));
        adjustSize();
        const int x = (w->width() - this->width()) / 2;
        // Above the bars at the bottom of the screen and the links kept clear, never on them.
        int bottom = w->height() - 24;
        for (const QWidget *c : w->findChildren<QWidget *>()) {
            if (!c->property(kKeepClear).toBool() || !c->isVisible())
                continue;
            const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
            const bool below = r.top() > w->height() / 2;
            const bool across = r.right() >= x && r.left() <= x + this->width();
            if (below && across)
                bottom = std::min(bottom, r.top() - 12);
        }
        move(x, std::max(0, bottom - height()));
    }

    QPointer<QWidget> m_owner;
};

// A question whose text changed while open takes the height its new text needs at its width: no
// gap under a shorter text, no text cut under a longer one. Its width and its bottom edge stay,
// so that its buttons do not move under a pointer about to press one.
void fitAgain(QDialog *dialog)
{
    QLayout *layout = dialog->layout();
    if (!layout)
        return;
    layout->activate();
    const int width = dialog->width();
    const int height = std::max(dialog->hasHeightForWidth() ? dialog->heightForWidth(width)
                                                            : dialog->sizeHint().height(),
                                dialog->minimumHeight());
    const QRect frame = dialog->frameGeometry();
    const int bottom = frame.bottom();
    dialog->resize(width, height);
    dialog->move(frame.left(), bottom + 1 - dialog->frameGeometry().height());
}

} // namespace

void keepClearOfNotices(QWidget *widget)
{
    if (widget)
        widget->setProperty(kKeepClear, true);
}

void toast(QWidget *context, const QString &text)
{
    toast(context, text, nullptr);
}

void toast(QWidget *context, const QString &text, QObject *owner)
{
    if (!nav::isOpen(context))
        return;
    QWidget *window = context->window();
    if (!window)
        return;
    // Said for a part of the window that is not shown: nobody would know what it is about.
    if (auto *part = qobject_cast<QWidget *>(owner); part && !part->isVisible())
        return;
    // One notice at a time: a new one replaces the one still showing.
    for (QObject *child : window->children()) {
        if (child->objectName() == QLatin1String("toast"))
            child->deleteLater();
    }
    new Toast(window, text, owner);
}

void withdrawToast(QWidget *context, const QString &text)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return;
    const QObjectList children = window->children(); // a copy: deleting changes the list
    for (QObject *child : children) {
        auto *notice = qobject_cast<QLabel *>(child);
        if (notice && notice->objectName() == QLatin1String("toast") && notice->text() == text)
            delete notice;
    }
}

void showError(QWidget *context, const std::exception &error)
{
    if (const auto *api = dynamic_cast<const ApiException *>(&error)) {
        if (api->status == 401 || api->status == 403)
            return;
        toast(context, api->full());
        return;
    }
    toast(context, QString::fromUtf8(error.what()));
}

void showError(QWidget *context, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        showError(context, e);
    } catch (...) {
        toast(context, QStringLiteral("Something went wrong."));
    }
}

QCoro::Task<bool> confirm(QWidget *context, QString title, QString text)
{
    return confirm(context, std::move(title), std::move(text), Choice{});
}

QCoro::Task<bool> confirm(QWidget *context, QString title, QString text, Choice choice)
{
    if (!context)
        co_return false;
    auto *dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    auto *textLabel = new QLabel(text, dialog);
    textLabel->setObjectName(QStringLiteral("dialogText"));
    textLabel->setWordWrap(true);
    auto *row = new QHBoxLayout();
    row->addStretch();
    auto *cancel = new QPushButton(choice.no, dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty(choice.noByDefault ? "filled" : "flat", true);
    auto *yes = new QPushButton(choice.yes, dialog);
    yes->setObjectName(QStringLiteral("yesButton"));
    yes->setProperty(choice.noByDefault ? "flat" : "filled", true);
    row->addWidget(cancel);
    row->addWidget(yes);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialogs::acceptWith(dialog, yes);
    if (choice.noByDefault) {
        // Declining is the safe answer: Enter gives it, as Esc does, unless the user moves to
        // the other button first.
        yes->setDefault(false);
        yes->setAutoDefault(false);
        cancel->setDefault(true);
        dialog->setFocusProxy(cancel);
    }
    if (choice.live) {
        const auto reread = [dialog, textLabel, live = choice.live] {
            const QString now = live();
            if (now == textLabel->text())
                return;
            textLabel->setText(now);
            fitAgain(dialog);
        };
        // As a change starts or ends its way, and once more when the screen has taken its answer
        // in (a form that saved settles or closes, a reply sent is cleared); and whenever an
        // entry it would name goes by the program's own course.
        QObject::connect(save::Holds::instance(), &save::Holds::changed, textLabel, reread);
        QObject::connect(save::Holds::instance(), &save::Holds::changed, textLabel, reread,
                         Qt::QueuedConnection);
        QObject::connect(leave::Entries::instance(), &leave::Entries::changed, textLabel, reread);
    }
    auto answer = dialogs::open(dialog);
    co_return co_await answer == QDialog::Accepted;
}

void markLayoutFrame(QWidget *frame, int wideFrom)
{
    frame->setProperty("velmoraLayoutFrame", wideFrom);
}

namespace {

const QWidget *frameOf(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget())
        if (w->property("velmoraLayoutFrame").isValid() || w->isWindow())
            return w;
    return nullptr;
}

} // namespace

bool isWide(const QWidget *context)
{
    const QWidget *frame = frameOf(context);
    if (!frame)
        return false;
    const QVariant from = frame->property("velmoraLayoutFrame");
    return frame->width() >= (from.isValid() ? from.toInt() : 1000);
}

int frameWidth(const QWidget *context)
{
    const QWidget *frame = frameOf(context);
    return frame ? frame->width() : 0;
}

} // namespace common

QCoro::Task<std::optional<QString>> pickLogoImage(QWidget *context)
{
    auto *dialog =
        new QFileDialog(context ? context->window() : nullptr, QStringLiteral("Choose logo"));
    dialog->setObjectName(QStringLiteral("logoFileDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(
        QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)"));
    std::function<QString()> read = [dialog] {
        const QStringList files = dialog->selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    };
    auto chosen = dialogs::open(dialog, read);
    const std::optional<QString> file = co_await chosen;
    if (!file || file->isEmpty())
        co_return std::nullopt;
    co_return file;
}
