/*
 * Builds the screen for one support ticket. A Loader fetches the ticket by id, and its build
 * callback first calls setTicket to update the app bar and the Solved button, then calls _thread
 * to build a CardList that creates a Bubble only when it asks for that index. The messages are
 * kept as pointers into the loaded reply, and m_threadReply keeps that reply alive while they are
 * shown. The reply bar under the thread holds the text, an optional attachment path and a send
 * button. _send, _close and _pick are coroutines that check a QPointer after each await and reload
 * the loader once the server accepts. Each resize applies the width limit again to every bubble
 * built so far.
 */
#include "screens/support/ticket_screen.h"

#include "base/format.h"
#include "components/card_list.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/spinner.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/text_box.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/support/data/ticket_data.h"
#include "screens/support/support.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caps the width, in pixels, of the column that holds both the loader and the reply bar.
constexpr int maxThreadWidth = 920;

// A button of the reply bar that Enter presses too.
Tap *barButton(const QString &name, const QString &icon, const QString &tip, const QColor &fill,
               const QColor &glyph, QWidget *parent)
{
    auto *b = new Tap(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(icons::icon(icon, glyph));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(42, 42);
    theme::mark(b, "fill", theme::roleName(fill));
    theme::mark(b, "shade");
    theme::mark(b, "replyButton");
    return b;
}

} // namespace

// ---- Bubble ----

Bubble::Bubble(json::object message, QWidget *parent)
    : QWidget(parent), m_message(std::move(message))
{
    setObjectName(QStringLiteral("bubble"));
    // A message counts as the shop's own when support::isSupport says it is not from the support
    // team. That choice sets the side, the colours, the avatar and which corner stays square.
    const bool mine = !support::isSupport(m_message);
    setProperty("mine", mine);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *col = new QVBoxLayout();
    col->setSpacing(4);
    // The stretch before the column pushes the shop's own messages to the right. The stretch after
    // it, added just below, pushes the support team's messages to the left.
    if (mine)
        outer->addStretch(1);
    outer->addLayout(col);
    if (!mine)
        outer->addStretch(1);

    auto *meta = new QHBoxLayout();
    meta->setSpacing(6);
    if (mine)
        meta->addStretch(1);
    // Only support messages get the small navy avatar with the agent icon, placed before the
    // sender's name.
    if (!mine) {
        auto *avatar = new Surface(this);
        avatar->setFill(QColor(theme::navy))->setRadius(10);
        avatar->setFixedSize(20, 20);
        auto *a = new QHBoxLayout(avatar);
        a->setContentsMargins(0, 0, 0, 0);
        a->addWidget(ui::iconLabel(QStringLiteral("support_agent"), 13, Qt::white, avatar), 0,
                     Qt::AlignCenter);
        meta->addWidget(avatar);
    }
    auto *who = ui::label(support::sender(m_message), theme::Text::CaptionStrong,
                          QColor(theme::slate), this);
    who->setObjectName(QStringLiteral("bubbleSender"));
    meta->addWidget(who);
    auto *when = ui::label(support::_when(json::at(m_message, "created_at")), theme::Text::Caption,
                           QColor(theme::faint), this);
    when->setObjectName(QStringLiteral("bubbleWhen"));
    meta->addWidget(when);
    if (!mine)
        meta->addStretch(1);
    col->addLayout(meta);

    auto *box = new Surface(this);
    m_box = box;
    box->setObjectName(QStringLiteral("bubbleBox"));
    // The corner on the sender's side stays square: BottomRight for the shop's messages and
    // BottomLeft for support's. The radius goes on every other corner because that bit is cleared
    // from AllCorners.
    const int sharp = mine ? Surface::BottomRight : Surface::BottomLeft;
    box->setFill(mine ? QColor(theme::navy) : QColor(Qt::white))
        ->setRadius(14, Surface::AllCorners & ~sharp);
    if (!mine)
        box->setBorder(QColor(theme::borderWide));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(14, 10, 14, 10);
    inner->setSpacing(8);
    // A message with empty text gets no body label, so m_body stays null and setMaxBubbleWidth
    // skips it. A message that carries only a file shows just the chip.
    const QString text = common::str(m_message, "message");
    if (!text.isEmpty()) {
        auto *body =
            ui::label(text, theme::Text::Body, mine ? QColor(Qt::white) : QColor(theme::ink), box);
        m_body = body;
        body->setObjectName(QStringLiteral("bubbleText"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Plain text keeps markup inside a message from being rendered as rich text.
        body->setTextFormat(Qt::PlainText);
        inner->addWidget(body);
    }
    if (support::hasAttachment(m_message)) {
        const QString name = support::attachmentName(m_message);
        // The fallback "Attachment" is used only for the label and the tooltip. The possibly empty
        // name itself still goes to isPdfName and _openAttachment.
        const QString shown = name.isEmpty() ? QStringLiteral("Attachment") : name;
        auto *chip = new Tap(box);
        m_chip = chip;
        chip->setObjectName(QStringLiteral("attachmentChip"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setToolTip(QStringLiteral("Open ") + shown);
        const QColor tone = mine ? QColor(Qt::white) : QColor(theme::brand);
        theme::mark(chip, "attachChip", mine ? QStringLiteral("mine") : QStringLiteral("theirs"));
        chip->setMinimumHeight(40);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(8);
        const bool pdf = support::isPdfName(name);
        // A PDF icon is red in a support bubble. In the shop's own bubble every glyph takes the
        // white tone so it shows on navy.
        row->addWidget(ui::iconLabel(pdf ? QStringLiteral("pdf") : QStringLiteral("image"), 18,
                                     pdf && !mine ? QColor(theme::red) : tone, chip));
        auto *label = new ElidedLabel(shown, chip);
        label->setObjectName(QStringLiteral("attachmentLabel"));
        label->setLook(theme::Text::DetailStrong, tone);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setMinimumWidth(80);
        row->addWidget(label, 1);
        row->addWidget(ui::iconLabel(QStringLiteral("download"), 16, tone, chip));
        // A message without an id passes a default-constructed json::value to the click handler.
        const json::value *id = json::at(m_message, "id");
        const json::value messageId = id ? *id : json::value();
        QPointer<Bubble> self = this;
        // The handler captures copies of the id and the name rather than reading m_message, and it
        // checks the QPointer before handing the bubble to _openAttachment.
        connect(chip, &QPushButton::clicked, this, [self, messageId, name] {
            if (self)
                support::_openAttachment(self, messageId, name);
        });
        inner->addWidget(chip);
    }
    col->addWidget(box, 0, mine ? Qt::AlignRight : Qt::AlignLeft);
}

void Bubble::setMaxBubbleWidth(int px)
{
    if (!m_box)
        return;
    // The limit never goes below 120 px: 90 gives 120, and 500 stays 500.
    const int limit = std::max(120, px);
    m_box->setMaximumWidth(limit);
    // A wrapped label asks for little width of its own: the text takes its natural width up to
    // the limit, so short messages stay on one line and long ones fill the bubble.
    const int room = limit - 28;
    if (m_body) {
        // Polishing first makes the font reflect the stylesheet before the text is measured.
        m_body->ensurePolished();
        const QFontMetrics fm(m_body->font());
        int natural = 0;
        // The natural width is the widest line plus 2 px. Lines of 180 px and 60 px give 182, so
        // the minimum becomes min(182, 472) = 182 and that short message stays on one line.
        for (const QString &line : m_body->text().split(u'\n'))
            natural = std::max(natural, fm.horizontalAdvance(line) + 2);
        m_body->setMinimumWidth(std::min(natural, room));
    }
    if (m_chip)
        m_chip->setMinimumWidth(std::min(220, room));
}

// ---- TicketScreen ----

TicketScreen::TicketScreen(json::value id, QWidget *parent) : QWidget(parent), m_id(std::move(id))
{
    setObjectName(QStringLiteral("TicketScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    const QString path = QStringLiteral("/tickets/") + Api::seg(m_id);
    m_loader = new Loader(
        [path]() -> QCoro::Task<json::value> {
            // The fetch yields whatever support::ticketOf extracts from the response to GET
            // /tickets/<id>.
            co_return support::ticketOf(co_await Api::get(path));
        },
        [this](QWidget *, const json::value &data, auto) {
            // setTicket runs before _thread, so the title and the Solved button match the same
            // data the thread is built from. The widget returned here is the one the loader shows;
            // the third argument is ignored.
            setTicket(data);
            return _thread(data);
        });
    m_loader->setObjectName(QStringLiteral("ticketLoader"));

    m_solved = new QToolButton();
    m_solved->setObjectName(QStringLiteral("solvedButton"));
    m_solved->setText(QStringLiteral("Solved"));
    m_solved->setToolTip(QStringLiteral("Mark as solved"));
    m_solved->setProperty("iconName", QStringLiteral("task_done"));
    m_solved->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_solved->setIconSize(QSize(18, 18));
    m_solved->setMinimumHeight(38);
    m_solved->setCursor(Qt::PointingHandCursor);
    // The button stays hidden until setTicket sees a loaded ticket whose status is not "closed".
    m_solved->hide();
    connect(m_solved, &QToolButton::clicked, this, [this] { _close(); });
    // Through the QPointer, the refresh action does nothing once the loader has been deleted.
    QPointer<Loader> loader = m_loader;
    auto *refresh = VAppBar::refreshAction([loader] {
        if (loader)
            loader->reload();
    });
    m_bar = new VAppBar(QStringLiteral("Ticket"), {m_solved, refresh}, this);
    root->addWidget(m_bar);

    auto *page = new QWidget(this);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(page);
    column->setObjectName(QStringLiteral("ticketColumn"));
    column->setMaximumWidth(maxThreadWidth);
    centre->addWidget(column);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The loader is created without a parent and is only placed into the column here.
    m_loader->setParent(column);
    col->addWidget(m_loader, 1);
    // _composer creates m_reply, so it must run before setFocusProxy and leave::watch below, both
    // of which use that field.
    col->addWidget(_composer());
    root->addWidget(page, 1);
    setFocusProxy(m_reply);
    // Leaving with a reply begun asks first.
    leave::watch(this, [this]() -> std::optional<leave::Loss> {
        // Text made only of whitespace counts as empty. With no text and no file, returning
        // nullopt lets the user leave without being asked.
        const bool text = !m_reply->toPlainText().trimmed().isEmpty();
        if (!text && !m_attachment)
            return std::nullopt;
        // The warning names only what would actually be lost: the text, the file, or both.
        const QString lost = text && m_attachment
                                 ? QStringLiteral("The reply you typed and the "
                                                  "file you attached will be lost.")
                             : text ? QStringLiteral("The reply you typed will be lost.")
                                    : QStringLiteral("The file you attached will be lost.");
        return leave::Loss{QStringLiteral("this ticket"), lost};
    });
}

void TicketScreen::setTicket(const json::value &data)
{
    if (data.is_object()) {
        // The title and the status are read from it; the messages, which may be thousands,
        // are the thread's.
        json::object ticket;
        // Every key except "messages" is copied. For example, {id, subject, status, messages:[…]}
        // becomes {id, subject, status}.
        for (const auto &[key, value] : data.as_object())
            if (key != "messages")
                ticket.emplace(key, value);
        m_ticket = std::move(ticket);
    } else
        m_ticket.reset();
    // Data that is not an object resets m_ticket, so the title falls back to "Ticket" and Solved
    // is hidden.
    if (!m_ticket) {
        m_bar->setTitle(QStringLiteral("Ticket"));
        m_solved->hide();
        return;
    }
    m_bar->setTitle(QStringLiteral("Ticket #") + support::ticketNumber(*m_ticket));
    // Solved shows for every status except exactly "closed", including an empty or missing status.
    m_solved->setVisible(common::str(*m_ticket, "status") != QLatin1String("closed"));
}

QWidget *TicketScreen::_thread(const json::value &data)
{
    // Only the bubbles in view are built: a thread of thousands of messages costs a screenful.
    auto *thread = new CardList();
    thread->setObjectName(QStringLiteral("threadScroll"));
    thread->viewport()->setObjectName(QStringLiteral("thread"));
    // The messages are read where they sit in the loader's reply, which this screen keeps alive
    // while they are shown: copying a thread of thousands would hold the window up.
    m_threadReply = m_loader ? m_loader->shared() : nullptr;
    if (m_threadReply.get() != &data)
        m_threadReply = std::make_shared<const json::value>(data);
    static const json::object none;
    // A reply that is not an object is read as an empty object, which gives no messages and an
    // empty subject.
    const json::object &ticket = m_threadReply->is_object() ? m_threadReply->as_object() : none;
    // The old pointers pointed into the previous reply, which the assignment above may have
    // released, so they are dropped before any new ones are taken.
    m_messages.clear();
    if (const json::array *list = json::arrayAt(ticket, "messages")) {
        m_messages.reserve(list->size());
        // Entries that are not objects are skipped. Builder index i therefore counts only the
        // messages that are objects.
        for (const json::value &m : *list)
            if (m.is_object())
                m_messages.push_back(&m.as_object());
    }

    // Summary.
    auto *top = new QWidget();
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(12, 12, 12, 0);
    auto *summary = support::_panelDeco(new Surface(top));
    summary->setObjectName(QStringLiteral("ticketSummary"));
    auto *s = new QVBoxLayout(summary);
    s->setContentsMargins(14, 12, 14, 12);
    s->setSpacing(6);
    auto *subject = ui::label(common::str(ticket, "subject"), theme::Text::Section,
                              QColor(theme::ink), summary);
    subject->setObjectName(QStringLiteral("summarySubject"));
    subject->setWordWrap(true);
    s->addWidget(subject);
    const support::StatusLook look = support::ticketStatusLook(common::str(ticket, "status"));
    auto *line = new QHBoxLayout();
    line->setSpacing(6);
    auto *dot = new Surface(summary);
    dot->setFill(look.colour)->setRadius(4);
    dot->setFixedSize(8, 8);
    line->addWidget(dot, 0, Qt::AlignVCenter);
    auto *status = ui::label(look.label, theme::Text::DetailStrong, look.colour, summary);
    status->setObjectName(QStringLiteral("summaryStatus"));
    line->addWidget(status);
    // Here the priority stands alone, without the word the cards add to it.
    QString topicText = QStringLiteral("  ·  ") + support::categoryLabel(ticket);
    if (const QString priority = support::priorityLabel(ticket); !priority.isEmpty())
        topicText += QStringLiteral("  ·  ") + priority;
    auto *topic = new ElidedLabel(topicText, summary);
    topic->setObjectName(QStringLiteral("summaryTopic"));
    topic->setLook(theme::Text::Detail, QColor(theme::muted));
    topic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->addWidget(topic, 1);
    s->addLayout(line);
    topLayout->addWidget(summary);
    thread->setHeader(top);

    QPointer<TicketScreen> self = this;
    thread->setBuilder([self](int i) -> QWidget * {
        // The builder returns nullptr when the screen is gone or the index is out of range.
        if (!self || i < 0 || size_t(i) >= self->m_messages.size())
            return nullptr;
        auto *bubble = new Bubble(*self->m_messages.at(size_t(i)));
        // A bubble built while scrolling takes the current limit here, because fitBubbles reaches
        // only the bubbles that already exist.
        bubble->setMaxBubbleWidth(self->bubbleLimit());
        return bubble;
    });
    thread->setSpacing(14);
    // The 14 px top gap above the first row is applied only when there are messages. An empty
    // thread goes straight from the summary to the footer.
    thread->setRowMargins(QMargins(12, m_messages.empty() ? 0 : 14, 12, 0));
    // The count is set after the builder so that the list has a way to make each of those rows.
    thread->setCount(int(m_messages.size()));

    auto *bottom = new QWidget();
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(12, 0, 12, 16);
    // For a closed ticket, the footer gets a top margin and a note saying that a reply reopens it.
    if (common::str(ticket, "status") == QLatin1String("closed")) {
        bottomLayout->setContentsMargins(12, 14, 12, 16);
        auto *note = new Surface(bottom);
        note->setObjectName(QStringLiteral("closedNote"));
        note->setFill(QColor(theme::greenTint))->setBorder(QColor(theme::greenLine))->setRadius(10);
        auto *n = new QHBoxLayout(note);
        n->setContentsMargins(12, 10, 12, 10);
        n->setSpacing(8);
        n->addWidget(ui::iconLabel(QStringLiteral("check_circle"), 18, QColor(theme::green), note));
        auto *text = ui::label(QStringLiteral("This ticket is closed. Reply below to reopen it."),
                               theme::Text::DetailStrong, QColor(theme::greenDark), note);
        text->setWordWrap(true);
        n->addWidget(text, 1);
        bottomLayout->addWidget(note);
    }
    thread->setFooter(bottom);
    return thread;
}

int TicketScreen::bubbleLimit() const
{
    // Four fifths of the window, and never more than the thread's own column holds.
    return int(std::min(width(), m_loader->width()) * 0.8);
}

void TicketScreen::fitBubbles()
{
    const int limit = bubbleLimit();
    // findChildren finds only the bubbles built so far; bubbles built later take the limit from
    // the builder.
    for (Bubble *b : findChildren<Bubble *>())
        b->setMaxBubbleWidth(limit);
}

void TicketScreen::resizeEvent(QResizeEvent *e)
{
    // The base handler runs first so that width(), read by bubbleLimit, is already the new size.
    QWidget::resizeEvent(e);
    fitBubbles();
}

QWidget *TicketScreen::_composer()
{
    auto *bar = new Surface();
    bar->setObjectName(QStringLiteral("replyBar"));
    // The border is drawn only along the top edge, which separates the bar from the thread.
    bar->setFill(Qt::white)->setBorder(QColor(theme::borderWide), 1.0, Surface::Top);
    auto *v = new QVBoxLayout(bar);
    v->setContentsMargins(10, 8, 10, 10);
    v->setSpacing(6);

    m_chip = new Surface(bar);
    // m_chip is stored as a plain QWidget, so it is cast back here to set the Surface look.
    auto *chip = static_cast<Surface *>(m_chip);
    chip->setObjectName(QStringLiteral("replyAttachment"));
    chip->setFill(QColor(theme::brandWash))->setBorder(QColor(theme::borderWide))->setRadius(8);
    auto *c = new QHBoxLayout(chip);
    c->setContentsMargins(10, 4, 4, 4);
    c->setSpacing(8);
    c->addWidget(ui::iconLabel(QStringLiteral("attach"), 16, QColor(theme::brand), chip));
    m_chipName = ui::label(QString(), theme::Text::DetailStrong, QColor(theme::ink), chip);
    m_chipName->setObjectName(QStringLiteral("replyAttachmentName"));
    m_chipName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    c->addWidget(m_chipName, 1);
    auto *remove = new QToolButton(chip);
    remove->setObjectName(QStringLiteral("removeReplyAttachment"));
    remove->setToolTip(QStringLiteral("Remove file"));
    remove->setIcon(icons::icon(QStringLiteral("close"), QColor(theme::muted)));
    remove->setIconSize(QSize(16, 16));
    remove->setFixedSize(30, 30);
    theme::mark(remove, "quiet", QStringLiteral("focus"));
    // Removing the file goes through _setAttachment, so the chip hides and its name clears as
    // well.
    connect(remove, &QToolButton::clicked, this, [this] { _setAttachment(std::nullopt); });
    c->addWidget(remove);
    v->addWidget(chip);

    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    auto *clip =
        barButton(QStringLiteral("attachButton"), QStringLiteral("attach"),
                  QStringLiteral("Attach a file"), QColor(theme::tint), QColor(theme::slate), bar);
    connect(clip, &QPushButton::clicked, this, [this] { _pick(); });
    row->addWidget(clip, 0, Qt::AlignBottom);

    auto *reply = new TextBox(bar);
    // The reply is capped at support::messageLimit characters; LimitNote, added below, reports
    // what a paste left out.
    reply->setMaxLength(support::messageLimit);
    m_reply = reply;
    m_reply->setObjectName(QStringLiteral("replyField"));
    m_reply->setPlaceholderText(QStringLiteral("Write a reply…"));
    // Tab moves the focus to the next control instead of inserting a tab character.
    m_reply->setTabChangesFocus(true);
    const int lineHeight = m_reply->fontMetrics().lineSpacing();
    auto fit = [this, lineHeight] {
        // One to five lines; beyond that the text scrolls.
        const int lines = int(m_reply->document()->size().height());
        m_reply->setVerticalScrollBarPolicy(lines > 5 ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
        m_reply->setFixedHeight(std::clamp(lines, 1, 5) * lineHeight + 30);
    };
    connect(m_reply->document(), &QTextDocument::contentsChanged, this, fit);
    // Running the fit once sets the starting height to one line before any text is typed.
    fit();
    row->addWidget(m_reply, 1);

    auto *send = barButton(QStringLiteral("sendButton"), QStringLiteral("send"),
                           QStringLiteral("Send reply"), QColor(theme::navy), Qt::white, bar);
    m_send = send;
    auto *spinLayout = new QHBoxLayout(send);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    // The spinner sits inside the send button; setSending clears the button's icon while the
    // spinner runs.
    m_spinner = new Spinner(20, Qt::white, send);
    m_spinner->setRunning(false);
    spinLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(send, &QPushButton::clicked, this, [this] { _send(); });
    row->addWidget(send, 0, Qt::AlignBottom);
    v->addLayout(row);
    // What a paste left out is said under the reply.
    v->addWidget(new LimitNote(reply, bar));
    m_replyError = ui::label(QString(), theme::Text::Caption, QColor(theme::red), bar);
    m_replyError->setObjectName(QStringLiteral("replyError"));
    m_replyError->setWordWrap(true);
    m_replyError->hide();
    v->addWidget(m_replyError);
    // No file has been picked yet, so this hides the chip and leaves its name empty.
    rebuildAttachment();
    return bar;
}

void TicketScreen::_setAttachment(std::optional<QString> path)
{
    m_attachment = std::move(path);
    rebuildAttachment();
}

void TicketScreen::rebuildAttachment()
{
    // The chip shows only while a file is set, and it shows only the file name: "docs/bill.pdf"
    // appears as "bill.pdf".
    m_chip->setVisible(bool(m_attachment));
    m_chipName->setText(m_attachment ? QFileInfo(*m_attachment).fileName() : QString());
}

void TicketScreen::setSending(bool on)
{
    m_sending = on;
    // Ending a send puts back the plain file name, which the upload progress had overwritten.
    if (!on)
        rebuildAttachment(); // the chip's progress goes
    m_send->setEnabled(!on);
    m_send->setIcon(on ? QIcon() : icons::icon(QStringLiteral("send"), Qt::white));
    m_spinner->setRunning(on);
}

QCoro::Task<void> TicketScreen::_pick()
{
    QPointer<TicketScreen> self = this;
    const std::optional<QString> path = co_await support::pickAttachment(this);
    // The pick is dropped when the screen was deleted or is no longer open in nav while the picker
    // was up, or when the picker returned nothing.
    if (!self || !nav::isOpen(self) || !path)
        co_return;
    _setAttachment(path);
}

QCoro::Task<void> TicketScreen::_send()
{
    const QString text = m_reply->toPlainText().trimmed();
    // A second press while sending does nothing, and so does a press with neither text nor a file.
    if (m_sending || (text.isEmpty() && !m_attachment))
        co_return;
    QPointer<TicketScreen> self = this;
    const QString path = QStringLiteral("/tickets/") + Api::seg(m_id) + QStringLiteral("/reply");
    // The file is copied now, so removing or changing the attachment during the upload does not
    // change what is sent.
    const std::optional<QString> file = m_attachment;
    // The file's chip tells how far it has gone while it is sent.
    UploadProgress progress = [self, file](qint64 sent, qint64 total) {
        // The percentage is reported only while sending and only when the total is known. For
        // example, 3,000 of 12,000 bytes gives 25; a total of 0 is skipped, so there is no
        // division by zero.
        if (self && self->m_sending && file && total > 0)
            self->m_chipName->setText(QFileInfo(*file).fileName() +
                                      QStringLiteral(" · Uploading %1%").arg(sent * 100 / total));
    };
    m_replyError->hide();
    // A refusal stands under the reply, which keeps its text and the keyboard.
    std::function<void(const ApiException &)> refused = [self](const ApiException &e) {
        if (!self)
            return;
        self->m_replyError->setText(e.full());
        self->m_replyError->show();
        self->m_reply->setFocus(Qt::OtherFocusReason);
    };
    // common::busy is given the multipart request, a toggle that switches setSending, the refusal
    // handler, and the text to show when no answer arrives.
    auto send = common::busy(
        this,
        [path, text, file, progress]() {
            return Api::multipart(path, {{QStringLiteral("message"), text}}, file,
                                  QStringLiteral("attachment"), progress);
        },
        [self](bool on) {
            if (self)
                self->setSending(on);
        },
        refused,
        QStringLiteral("No answer from the server. The reply may have been sent: refresh the "
                       "ticket before sending it again."));
    const std::optional<json::value> reply = co_await send;
    // An empty result means the send failed, so the typed text and the file are kept for another
    // try.
    if (!self || !nav::isOpen(self) || !reply)
        co_return;
    // Clearing the text and the file before the reload also means leaving afterwards no longer
    // asks about a lost reply.
    m_reply->clear();
    _setAttachment(std::nullopt);
    m_loader->reload();
}

QCoro::Task<void> TicketScreen::_close()
{
    QPointer<TicketScreen> self = this;
    // The ticket is closed only after the user confirms; a screen that was deleted or left while
    // the dialog was up stops here.
    auto ask = common::confirm(this, QStringLiteral("Mark as solved?"),
                               QStringLiteral("Close this ticket. You can reopen it later by "
                                              "replying."));
    const bool yes = co_await ask;
    if (!self || !nav::isOpen(self) || !yes)
        co_return;
    const QString path = QStringLiteral("/tickets/") + Api::seg(m_id) + QStringLiteral("/close");
    auto close = common::busy(
        this, [path]() { return Api::post(path); },
        [self](bool on) {
            // The Solved button is disabled while the close request is running, which stops a
            // second request.
            if (self)
                self->m_solved->setEnabled(!on);
        });
    const std::optional<json::value> done = co_await close;
    if (!self || !nav::isOpen(self) || !done)
        co_return;
    common::toast(this, QStringLiteral("Ticket closed"));
    // The reload fetches the new status. When it is "closed", setTicket hides Solved and the
    // thread shows the closed note.
    m_loader->reload();
}
