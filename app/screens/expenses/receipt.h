#pragma once
// A stored expense receipt: fetched from GET /expenses/<id>/receipt, a PDF is handed to the
// share service (the desktop's save dialog) and an image is shown in a dialog where it can be
// zoomed and panned.

#include "base/json.h"

#include <QByteArray>
#include <QDialog>
#include <QGraphicsView>
#include <qcoro/qcorotask.h>

class QGraphicsPixmapItem;

namespace expenses {

// Shows or shares the stored receipt of the expense with that id; failures are shown as notices
// while the context's screen is shown, and nothing is returned.
QCoro::Task<void> openExpenseReceipt(QWidget *context, json::value id);

} // namespace expenses

// An image that the wheel zooms (around the pointer), dragging pans, "+" and "-" zoom and "0"
// fits into the view again.
class ReceiptImageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit ReceiptImageView(const QImage &image, QWidget *parent = nullptr);

    double zoom() const;
    void zoomBy(double factor);
    void fit();

protected:
    void wheelEvent(QWheelEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QGraphicsPixmapItem *m_item = nullptr;
    bool m_fitted = true; // follows the view's size until the user zooms
};

// The receipt image over a "Close" button. Bytes that are no readable image say so in place of
// the image.
class ReceiptDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReceiptDialog(const QByteArray &bytes, QWidget *parent = nullptr);

    bool showsImage() const { return m_view != nullptr; }
    ReceiptImageView *imageView() const { return m_view; }

private:
    ReceiptImageView *m_view = nullptr;
};
