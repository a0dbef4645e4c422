#pragma once
// An in-window preview of a PDF document that it builds itself: it asks its document function
// for fresh bytes, shows the loading animation meanwhile, then the pages on a light grey
// ground, each page white with a thin border, scaled to a comfortable reading width. A document
// that cannot be built shows the failure in place of the pages. It has no controls of its own
// and takes no Tab stop: a page is read, and the screen that shows it scrolls it by the keys of
// a page (pages()).

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QAbstractScrollArea;
class QBuffer;
class QLabel;
class QPdfDocument;
class QStackedLayout;
class BorderedPdfView;

class PdfPreview : public QWidget {
    Q_OBJECT
public:
    using Document = std::function<QCoro::Task<QByteArray>()>;
    enum class State { Loading, Ready, Failed };

    // maxPageWidth: the widest a page is drawn, in logical pixels (narrow rolls stay narrow).
    PdfPreview(Document document, int maxPageWidth, QWidget *parent = nullptr);
    ~PdfPreview() override;

    State state() const { return m_state; }
    QString errorText() const;
    QPdfDocument *document() const { return m_pdf; }
    int pageCount() const;
    // The page geometries as drawn in the view's viewport (for tests and the border painter).
    QList<QRect> pageRects() const;
    // The scrolling view of the pages.
    QAbstractScrollArea *pages() const;

Q_SIGNALS:
    void finished();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QCoro::Task<void> load(Document document);
    void fitZoom();

    QStackedLayout *m_stack;
    BorderedPdfView *m_view;
    QLabel *m_error;
    QPdfDocument *m_pdf;
    QBuffer *m_buffer;
    int m_maxPageWidth;
    State m_state = State::Loading;
};
