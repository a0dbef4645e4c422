#pragma once
// The loading animation, centred in a square of the given size.

#include <QWidget>

class QMovie;

class AppLoader : public QWidget {
    Q_OBJECT
public:
    explicit AppLoader(int size = 64, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_size;
    QMovie *m_movie = nullptr;
};
