#pragma once
// The shop-logo chooser: a 64 x 64 rounded preview (the picked image, or a storefront icon) and
// an outlined "Shop logo" button that opens the image chooser; the error text under the button.

#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

class LogoPicker : public QWidget {
    Q_OBJECT
public:
    LogoPicker(std::optional<QString> file, std::function<void(const QString &)> onPicked,
               const QString &error = {}, QWidget *parent = nullptr);

    void setFile(std::optional<QString> file);
    void setError(const QString &error);
    std::optional<QString> file() const { return m_file; }
    bool showsImage() const { return !m_image.isNull(); }
    QPushButton *button() const { return m_button; }
    QString errorText() const;

    // Runs the chooser as the button does.
    QCoro::Task<void> pick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QString> m_file;
    std::function<void(const QString &)> m_onPicked;
    QWidget *m_preview;
    QImage m_image;
    QPushButton *m_button;
    QLabel *m_error;
};
