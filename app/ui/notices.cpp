#include "ui/notices.h"

#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace common {

// ---- Screen operations ----

namespace {

const char *const kKeepClear = "keepClearOfNotices";

// The short notice at the bottom of the window.
class Toast final : public QLabel {
public:
    Toast(QWidget *window, const QString &text) : QLabel(text, window)
    {
        setObjectName(QStringLiteral("toast"));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window->installEventFilter(this);
        place();
        show();
        raise();
        QTimer::singleShot(4000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        return QLabel::eventFilter(watched, event);
    }

private:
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
};

} // namespace

void keepClearOfNotices(QWidget *widget)
{
    if (widget)
        widget->setProperty(kKeepClear, true);
}

void toast(QWidget *context, const QString &text)
{
    if (!nav::isOpen(context))
        return;
    QWidget *window = context->window();
    if (!window)
        return;
    // One notice at a time: a new one replaces the one still showing.
    for (QObject *child : window->children()) {
        if (child->objectName() == QLatin1String("toast"))
            child->deleteLater();
    }
    new Toast(window, text);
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
        QObject::connect(save::Holds::instance(), &save::Holds::changed, textLabel,
                         [textLabel, live = choice.live] { textLabel->setText(live()); });
    }
    auto answer = dialogs::open(dialog);
    co_return co_await answer == QDialog::Accepted;
}

QCoro::Task<std::optional<json::value>> busy(QWidget *context,
                                             std::function<QCoro::Task<json::value>()> action,
                                             std::function<void(bool)> setBusy,
                                             std::function<void(const ApiException &)> onValidation,
                                             QString unknownOutcome)
{
    save::Hooks hooks;
    hooks.setBusy = std::move(setBusy);
    if (onValidation) {
        hooks.onValidation = [onValidation](const ApiException &e) {
            onValidation(e);
            return e.message;
        };
    }
    hooks.unknownOutcome = std::move(unknownOutcome);
    auto task = save::attempt(context, std::move(action), std::move(hooks));
    co_return co_await task;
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
