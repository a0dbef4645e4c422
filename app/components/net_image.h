#pragma once
// A square image from the network. An empty address shows the placeholder; an address whose
// path ends in ".svg" (any case, query ignored) is drawn as vector graphics; anything else is
// decoded as a raster image. Only http and https are fetched, bodies are capped, and an image
// that cannot be fetched or decoded leaves the placeholder in its place. Fetched bytes are kept
// for the run (bounded), so rebuilt rows do not fetch again.

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class QNetworkReply;
class QSvgRenderer;

class NetImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Contain, Cover, Fill, ScaleDown };
    enum class State { Empty, Loading, Loaded, Failed };

    NetImage(const QString &url, int size, QWidget *placeholder, Fit fit = Fit::Contain,
             QWidget *parent = nullptr);
    ~NetImage() override;

    // Rounded corners of the drawn image (0: square).
    void setRadius(qreal radius);

    static bool isVector(const QString &url);
    static constexpr qint64 maxBytes = 4 * 1024 * 1024;
    static constexpr int timeoutMs = 20000;

    QString url() const { return m_url; }
    State state() const { return m_state; }
    bool isVectorImage() const { return m_vector; }
    QWidget *placeholder() const { return m_placeholder; }
    QSize sizeHint() const override { return {m_size, m_size}; }

Q_SIGNALS:
    void finished(bool ok);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void start();
    bool accept(const QByteArray &bytes);
    void fail();
    QRectF target(const QSizeF &source) const;

    QString m_url;
    int m_size;
    QWidget *m_placeholder;
    Fit m_fit;
    qreal m_radius = 0;
    bool m_vector = false;
    State m_state = State::Empty;
    QImage m_image;
    std::unique_ptr<QSvgRenderer> m_svg;
    QPointer<QNetworkReply> m_reply;
};
