#include "ui/notices.h"

#include "base/async.h"
#include "ui/nav.h"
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

// The short notice at the bottom of the window.
class Toast final : public QLabel {
public:
    Toast(QWidget *window, const QString &text) : QLabel(text, window)
    {
        setObjectName(QStringLiteral("toast"));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("QLabel#toast { background: #0A1A44; color: white; "
                                     "border-radius: 6px; padding: 12px 18px; font-size: 14px; }"));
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
        move((w->width() - this->width()) / 2, w->height() - height() - 24);
    }
};

} // namespace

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
    titleLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    auto *textLabel = new QLabel(text, dialog);
    textLabel->setObjectName(QStringLiteral("dialogText"));
    textLabel->setWordWrap(true);
    auto *row = new QHBoxLayout();
    row->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("flat", true);
    auto *yes = new QPushButton(QStringLiteral("Yes"), dialog);
    yes->setObjectName(QStringLiteral("yesButton"));
    yes->setProperty("filled", true);
    yes->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(yes);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);

    async::Completion<bool> result;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [result](int code) { result.complete(code == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [result] { result.complete(false); });
    dialog->open();
    co_return co_await result;
}

QCoro::Task<std::optional<json::value>> busy(QWidget *context,
                                             std::function<QCoro::Task<json::value>()> action,
                                             std::function<void(bool)> setBusy,
                                             std::function<void(const ApiException &)> onValidation)
{
    QPointer<QWidget> screen = context;
    setBusy(true);
    std::exception_ptr failure;
    try {
        json::value result = co_await action();
        setBusy(false);
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        try {
            if (e.status == 422 && onValidation) {
                onValidation(e);
                if (screen)
                    toast(screen, e.message);
            } else if (screen) {
                showError(screen, e);
            }
        } catch (...) {
        }
    } catch (const std::exception &e) {
        if (screen)
            showError(screen, e);
    } catch (...) {
        if (screen)
            toast(screen, QStringLiteral("Something went wrong."));
    }
    setBusy(false);
    co_return std::nullopt;
}

void markLayoutFrame(QWidget *frame)
{
    frame->setProperty("velmoraLayoutFrame", true);
}

bool isWide(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (w->property("velmoraLayoutFrame").toBool() || w->isWindow())
            return w->width() >= 1000;
    }
    return false;
}

} // namespace common

QCoro::Task<std::optional<QString>> pickLogoImage(QWidget *context)
{
    auto *dialog =
        new QFileDialog(context ? context->window() : nullptr, QStringLiteral("Choose logo"));
    dialog->setObjectName(QStringLiteral("logoFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(
        QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)"));
    async::Completion<std::optional<QString>> chosen;
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen](int code) {
        const QStringList files = dialog->selectedFiles();
        if (code == QDialog::Accepted && !files.isEmpty())
            chosen.complete(files.first());
        else
            chosen.complete(std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [chosen] { chosen.complete(std::nullopt); });
    dialog->open();
    co_return co_await chosen;
}
