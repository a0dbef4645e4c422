#pragma once
// The loading animation ("assets/images/loading_velmora.gif"), drawn size x size and centred.
// It runs only while shown.

#include <QWidget>

class QMovie;

class AppLoader : public QWidget {
    Q_OBJECT
public:
    explicit AppLoader(int size = 64, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }
    int loaderSize() const { return m_size; }
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    int m_size;
    QMovie *m_movie = nullptr;
};
