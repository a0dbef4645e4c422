#pragma once
// One information page: a heading box and the server's HTML (or plain text) in a text browser
// whose link clicks come back to the screen.

#include "base/json.h"

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

class QScrollArea;

// The page body. It never fetches or reads anything (no pictures, style sheets or backgrounds
// from disk or network: loadResource answers every one with an empty picture) and never follows
// a link: clicks are reported through anchorClicked.
class PageBody final : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageBody(QWidget *parent = nullptr);
    void setPage(const QString &html, bool isHtml);
    QVariant loadResource(int type, const QUrl &name) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QString styleSheet();
    // The page's HTML as the document can show all of it: without what the document would read
    // as holding the rest of the page hidden (a stray <head>, an unclosed <style>, <script>,
    // <title> or comment, a comment holding an unfinished tag, an end tag with no element
    // open) and without the elements that name things to load (<link>, <meta>, <base>, style
    // sheets and scripts, with their content).
    static QString readable(const QString &html);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void fitHeight();
};

class PageScreen final : public QWidget {
    Q_OBJECT
public:
    PageScreen(QString slug, QString title, QWidget *parent = nullptr);

    QString slug() const { return m_slug; }
    QString title() const { return m_title; }

    // The content for a loaded page (the reply of GET /pages/<slug>).
    QWidget *build(const json::value &reply);
    // A link clicked in the page, or the page's own address.
    void linkClicked(const QUrl &url);
    // The loaded page's scrolling area; null before the page came.
    QScrollArea *scrollArea() const;

private:
    QString m_slug;
    QString m_title;
    QPointer<QScrollArea> m_scroll;
};
