#pragma once
// A picture on a black page under a black bar titled with its name, fitted into the page at
// first (never enlarged); it can be panned by dragging and zoomed with the wheel or the + and -
// keys. Bytes that are no picture show a line
// saying so.

#include <QByteArray>
#include <QWidget>

class QGraphicsView;
class QLabel;

class ImageViewerScreen : public QWidget {
    Q_OBJECT
public:
    ImageViewerScreen(QString title, const QByteArray &bytes, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool showsImage() const { return m_ok; }
    QGraphicsView *view() const { return m_view; }
    void zoom(double factor);
    // Fits the picture into the page, never enlarging it, until the user zooms.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    bool m_ok = false;
    bool m_zoomed = false; // the user has zoomed: sizes no longer refit the picture
    QGraphicsView *m_view = nullptr;
};
