#include "screens/info/page_screen.h"

#include "components/icons.h"

#include "base/format.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/info/info.h"

#include "ui/keyboard.h"
#include "ui/theme.h"
#include <QToolButton>

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <optional>

// ---- PageBody ----

PageBody::PageBody(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("pageBody"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    theme::mark(this, "bare");
    // The page's own HTML sets its text at 14.5 px, which no named style has and the widget
    // sheet cannot give (it drops fractional sizes); the document takes it in points.
    QFont base = font();
    base.setPointSizeF(14.5 * 72.0 / 96.0);
    document()->setDefaultFont(base);
    document()->setDefaultStyleSheet(styleSheet());
    document()->setDocumentMargin(0);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
}

QString PageBody::styleSheet()
{
    return theme::sheet(
        QStringLiteral("h1, h2, h3 { color: @heading; margin-top: 14px; margin-bottom: 4px; }\n"
                       "a { color: @brand; font-weight: 600; }\n"));
}

namespace {

// One tag of a page: where it stands, its element's name in lower case, and whether it ends an
// element. A quoted attribute value may hold ">".
struct Tag {
    qsizetype from = 0;
    qsizetype to = 0; // just after ">"
    QString name;
    bool end = false;
};

// The tag that starts at `at` ("<" there), if one does: a name after "<" or "</", then its
// attributes up to ">". Anything else ("a < b", "<3") is text.
std::optional<Tag> tagAt(const QString &html, qsizetype at)
{
    qsizetype i = at + 1;
    Tag tag;
    tag.from = at;
    if (i < html.size() && html.at(i) == u'/') {
        tag.end = true;
        ++i;
    }
    const qsizetype nameFrom = i;
    while (i < html.size() && (html.at(i).isLetterOrNumber() || html.at(i) == u'-'))
        ++i;
    if (i == nameFrom || !html.at(nameFrom).isLetter())
        return std::nullopt;
    tag.name = html.mid(nameFrom, i - nameFrom).toLower();
    QChar quote;
    for (; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            tag.to = i + 1;
            return tag;
        }
    }
    return std::nullopt; // never closed: text, as the document would not read it whole either
}

bool isVoid(const QString &name)
{
    static const QStringList names{QStringLiteral("br"),    QStringLiteral("img"),
                                   QStringLiteral("hr"),    QStringLiteral("input"),
                                   QStringLiteral("wbr"),   QStringLiteral("col"),
                                   QStringLiteral("area"),  QStringLiteral("source"),
                                   QStringLiteral("track"), QStringLiteral("param")};
    return names.contains(name);
}

// Elements whose content is no part of the page: left out with it.
bool dropsContent(const QString &name)
{
    return name == QLatin1String("script") || name == QLatin1String("style") ||
           name == QLatin1String("title") || name == QLatin1String("noscript") ||
           name == QLatin1String("template") || name == QLatin1String("iframe") ||
           name == QLatin1String("object");
}

// Tags left out, their content kept: the document's frame and what names things to load.
bool dropsTag(const QString &name)
{
    return name == QLatin1String("html") || name == QLatin1String("head") ||
           name == QLatin1String("body") || name == QLatin1String("link") ||
           name == QLatin1String("meta") || name == QLatin1String("base") ||
           name == QLatin1String("embed");
}

} // namespace

QString PageBody::readable(const QString &html)
{
    QString out;
    out.reserve(html.size());
    QStringList open; // the elements open at this point, innermost last
    qsizetype at = 0;
    const qsizetype n = html.size();
    while (at < n) {
        const qsizetype lt = html.indexOf(u'<', at);
        if (lt < 0) {
            out += QStringView(html).mid(at);
            break;
        }
        out += QStringView(html).mid(at, lt - at);
        // A comment goes whole; one never closed takes only its opening with it.
        if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
            at = close < 0 ? lt + 4 : close + 3;
            continue;
        }
        // A declaration (<!DOCTYPE html>) or a processing instruction (<?xml ...?>).
        if (lt + 1 < n && (html.at(lt + 1) == u'!' || html.at(lt + 1) == u'?')) {
            const qsizetype close = html.indexOf(u'>', lt + 2);
            at = close < 0 ? lt + 2 : close + 1;
            continue;
        }
        const std::optional<Tag> tag = tagAt(html, lt);
        if (!tag) {
            out += QStringLiteral("&lt;");
            at = lt + 1;
            continue;
        }
        at = tag->to;
        if (dropsContent(tag->name)) {
            // With its content up to its end tag; one never ended takes only itself.
            if (!tag->end) {
                const QString end = QStringLiteral("</") + tag->name;
                for (qsizetype e = html.indexOf(end, at, Qt::CaseInsensitive); e >= 0;
                     e = html.indexOf(end, e + 1, Qt::CaseInsensitive)) {
                    const std::optional<Tag> closing = tagAt(html, e);
                    if (closing && closing->end && closing->name == tag->name) {
                        at = closing->to;
                        break;
                    }
                }
            }
            continue;
        }
        if (dropsTag(tag->name))
            continue;
        const bool selfClosed = html.at(tag->to - 2) == u'/';
        if (tag->end) {
            // An end tag with no element of its name open ends nothing on the page.
            const qsizetype i = open.lastIndexOf(tag->name);
            if (i < 0)
                continue;
            open.resize(i);
        } else if (!isVoid(tag->name) && !selfClosed) {
            open << tag->name;
        }
        out += QStringView(html).mid(tag->from, tag->to - tag->from);
    }
    return out;
}

void PageBody::setPage(const QString &text, bool isHtml)
{
    if (isHtml)
        setHtml(readable(text));
    else
        setPlainText(text);
    // Lines 1.55 times the text size apart (Qt measures from the font's own line spacing).
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    fitHeight();
}

QVariant PageBody::loadResource(int, const QUrl &)
{
    // Pages come from the server: they may not make this program read local files or reach
    // other hosts. Every picture, style sheet and background a page names is an empty picture
    // (one transparent pixel): answered with nothing, the document would read the named file
    // itself ("file:///...", "/path/..."), and a picture it could not get would be read from
    // its name once more. A style sheet given a picture is no style sheet.
    static const QImage blank = [] {
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(Qt::transparent);
        return pixel;
    }();
    return blank;
}

QSize PageBody::sizeHint() const
{
    return {QTextBrowser::sizeHint().width(), int(document()->size().height()) + 2};
}

QSize PageBody::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void PageBody::resizeEvent(QResizeEvent *e)
{
    QTextBrowser::resizeEvent(e);
    fitHeight();
}

void PageBody::fitHeight()
{
    document()->setTextWidth(viewport()->width());
    const int h = int(std::ceil(document()->size().height())) + 2;
    if (height() != h)
        setFixedHeight(h);
}

// ---- PageScreen ----

PageScreen::PageScreen(QString slug, QString title, QWidget *parent)
    : QWidget(parent), m_slug(std::move(slug)), m_title(std::move(title))
{
    setObjectName(QStringLiteral("PageScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const QString path = QStringLiteral("/pages/") + Api::seg(m_slug);
    auto *loader =
        new Loader([path] { return Api::get(path); },
                   [this](QWidget *, const json::value &data, auto) { return build(data); });
    QWidget *refresh = VAppBar::refreshAction([loader] { loader->reload(); });
    col->addWidget(new VAppBar(m_title, {refresh}, this));
    col->addWidget(loader, 1);

    // The page scrolls by the keyboard wherever the keyboard is on the screen.
    keyboard::scrollByKeys(this, [this] { return m_scroll.data(); });
}

QScrollArea *PageScreen::scrollArea() const
{
    return m_scroll;
}

void PageScreen::linkClicked(const QUrl &url)
{
    info::openLink(this, url);
}

QWidget *PageScreen::build(const json::value &reply)
{
    const json::object page = info::pageDetail(reply);
    const info::Look look = info::pageLook(m_slug);

    auto *scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("pageScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A page to read takes no input: it never holds the keyboard itself (nor shows a ring round
    // it); the screen's scrolling keys move it wherever the keyboard is on the screen.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll = scroll;
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("pageContent"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(14, 14, 14, 24);
    col->setSpacing(12);

    // Heading.
    auto *head = new QFrame(content);
    head->setObjectName(QStringLiteral("pageHeading"));
    head->setAttribute(Qt::WA_StyledBackground);
    theme::mark(head, "heading", QStringLiteral("page"));
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 16, 16, 16);
    headRow->setSpacing(14);
    auto *iconBox = new QLabel(head);
    iconBox->setFixedSize(46, 46);
    iconBox->setAlignment(Qt::AlignCenter);
    theme::mark(iconBox, "glass");
    iconBox->setPixmap(icons::pixmap(look.icon, 24, Qt::white, 2.0));
    auto *titles = new QVBoxLayout();
    titles->setSpacing(3);
    QString heading = common::str(page, "title");
    if (heading.isEmpty())
        heading = m_title;
    auto *headTitle = new QLabel(heading, head);
    headTitle->setObjectName(QStringLiteral("pageTitle"));
    headTitle->setWordWrap(true);
    theme::text(headTitle, theme::Text::Title, Qt::white);
    titles->addWidget(headTitle);
    const QDate updated = common::parseDate(common::str(page, "updated_at"));
    if (updated.isValid()) {
        auto *when = new QLabel(QStringLiteral("Updated ") +
                                    QLocale(QLocale::English).toString(updated, "dd MMM yyyy"),
                                head);
        when->setObjectName(QStringLiteral("pageUpdated"));
        theme::text(when, theme::Text::Body, theme::color(theme::whiteSoft));
        titles->addWidget(when);
    }
    headRow->addWidget(iconBox, 0, Qt::AlignTop);
    headRow->addLayout(titles, 1);
    col->addWidget(head);

    // Body.
    auto *box = new QFrame(content);
    box->setObjectName(QStringLiteral("pageBox"));
    box->setProperty("card", true);
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(18, 16, 18, 18);
    const QString html = common::str(page, "html");
    const QString markdown = common::str(page, "markdown");
    if (!html.isEmpty() || !markdown.isEmpty()) {
        auto *body = new PageBody(box);
        body->setPage(html.isEmpty() ? markdown : html, !html.isEmpty());
        // Tab reaches the links of a page that has some; a page of text alone is no stop.
        body->setFocusPolicy(
            body->document()->toHtml().contains(QLatin1String("<a ")) ? Qt::TabFocus : Qt::NoFocus);
        connect(body, &QTextBrowser::anchorClicked, this, &PageScreen::linkClicked);
        boxCol->addWidget(body);
    } else {
        auto *empty = new QLabel(QStringLiteral("Nothing here yet."), box);
        empty->setObjectName(QStringLiteral("pageEmpty"));
        empty->setProperty("muted", true);
        boxCol->addWidget(empty);
    }
    col->addWidget(box);

    const QString url = common::str(page, "url");
    if (!url.isEmpty()) {
        auto *web = new QPushButton(QStringLiteral("Open on website"), content);
        web->setObjectName(QStringLiteral("openWebsiteButton"));
        web->setProperty("flat", true);
        web->setIcon(icons::icon(QStringLiteral("open_in_new"), QColor(theme::brand)));
        web->setLayoutDirection(Qt::RightToLeft);
        connect(web, &QPushButton::clicked, this,
                [this, url] { linkClicked(QUrl(url, QUrl::StrictMode)); });
        col->addWidget(web, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    scroll->setWidget(info::centred(content));
    return scroll;
}
