/*
 * Builds the form for a new support request and sends it. As the topic drop-down, priority pills,
 * subject and message change, they write into m_input, while the optional file path is kept in
 * m_file. m_form knows the inputs by key, so it can show errors beside them, and it calls setBusy
 * while a request runs. Submitting first runs support::check on m_input and sends only when that
 * returns no errors. The text parts and the file then go out as one multipart POST through
 * m_form->run. On success a toast appears and the page closes.
 */
#include "screens/support/new_ticket_screen.h"

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_page.h"
#include "components/icons.h"
#include "components/pill_choice.h"
#include "components/spinner.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "net/api.h"
#include "screens/support/data/ticket_data.h"
#include "screens/support/support.h"
#include "session/meta.h"
#include "session/shop.h"
#include "ui/keyboard.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the form page and the bottom bar, so the buttons line up with the form on wide
// windows.
constexpr int maxColumnWidth = 760;

// The attachment box: a click or Enter/Space picks a file.
class PickBox final : public Surface {
public:
    // One callback serves both mouse and keyboard: markPressable runs it for the key presses.
    PickBox(std::function<void()> onTap, QWidget *parent) : Surface(parent), m_onTap(onTap)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        keyboard::markPressable(this, [this] { m_onTap(); });
    }
    // Set from outside by setAttachmentError, which then calls restyle so the border shows it.
    bool error = false;
    void restyle()
    {
        // Red for an error wins over the focus colour; either one thickens the border to 2,
        // otherwise it stays at 1.
        const QColor edge = error        ? QColor(theme::red)
                            : hasFocus() ? QColor(theme::focus)
                                         : QColor(theme::borderStrong);
        setBorder(edge, hasFocus() || error ? 2.0 : 1.0);
        update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Fires only when the release lands inside the box, so dragging off before letting go
        // picks nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_onTap();
    }
    void focusInEvent(QFocusEvent *e) override
    {
        // Restyled on focus in and out, so the focus border follows the keyboard.
        restyle();
        Surface::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        restyle();
        Surface::focusOutEvent(e);
    }

private:
    std::function<void()> m_onTap;
};

QList<DropItem> topicItems()
{
    QList<DropItem> items;
    for (const json::value &entry : Meta::ticketCategories()) {
        // Entries without a key are skipped; the key becomes the item's JSON string value, which
        // onChanged turns back into m_input.category.
        const json::value *key = json::at(entry, "key");
        if (!key)
            continue;
        items.append(
            {json::value(json::js(common::str(*key))), common::str(json::at(entry, "label")), {}});
    }
    return items;
}

QList<PillOption> priorityOptions()
{
    QList<PillOption> options;
    for (const json::value &entry : Meta::ticketPriorities()) {
        // Entries without a key are skipped, as for topics.
        const json::value *key = json::at(entry, "key");
        if (!key)
            continue;
        options.append({common::str(*key), common::str(json::at(entry, "label")), {}});
    }
    return options;
}

} // namespace

NewTicketScreen::NewTicketScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NewTicketScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new VAppBar(QStringLiteral("New Support Request"), {}, this));

    m_form = new Form(this);
    // The text shown when no answer arrives, since the ticket may exist already.
    m_form->runner()->setUnknownOutcome(
        QStringLiteral("No answer from the server. The request may have been sent: check your "
                       "tickets before sending it again."));
    // A gateway answered in the server's place: it may have passed the request on.
    m_form->runner()->setGatewayOutcome(
        QStringLiteral("The server may have received the request: check your tickets before "
                       "sending it again."));
    // The form's busy state drives the submit button through setBusy.
    m_form->onBusy([this](bool on) { setBusy(on); });

    auto *page = new FormPage(this, maxColumnWidth);
    page->add(_header());
    page->addSpacing(10);

    // Step 1.
    auto *topicContent = new QWidget();
    auto *t = new QVBoxLayout(topicContent);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(6);
    m_topic = new Drop(QStringLiteral("Select a topic"), topicItems());
    m_topic->setObjectName(QStringLiteral("category"));
    m_topic->onChanged([this](const json::value &v) { m_input.category = common::str(v); });
    // Registered under "category", so an error under that key shows at the drop-down.
    m_form->add(QStringLiteral("category"), m_topic);
    t->addWidget(m_topic);
    auto *priorityLabel = ui::label(QStringLiteral("Priority"), theme::Text::BodyStrong,
                                    QColor(theme::muted), topicContent);
    t->addWidget(priorityLabel);
    // Starts at m_input.priority, "normal" by default; a pick updates both the input and the shown
    // selection.
    m_priority = new PillChoice(m_input.priority, priorityOptions(), [this](const QString &key) {
        m_input.priority = key;
        m_priority->setValue(key);
    });
    m_priority->setObjectName(QStringLiteral("priority"));
    m_form->addInput(m_priority, QStringLiteral("Priority"));
    t->addWidget(m_priority);
    page->add(
        _step(1, QStringLiteral("Topic"), QStringLiteral("What is this about?"), topicContent));
    page->addSpacing(10);

    // Step 2.
    auto *details = new QWidget();
    auto *d = new QVBoxLayout(details);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(4);
    // These keys are how m_form places errors beside the subject and the message.
    m_subject = m_form->field(QStringLiteral("subject"), QStringLiteral("Subject"));
    m_subject->setHint(QStringLiteral("e.g. Invoice not printing"))->setMaxLength(120);
    m_subject->onChanged([this](const QString &text) { m_input.subject = text; });
    d->addWidget(m_subject);
    m_message = m_form->field(QStringLiteral("message"), QStringLiteral("Message"), 10);
    m_message->setMaxLength(support::messageLimit);
    m_message->setHint(
        QStringLiteral("What happened, what you expected, and any bill or IMEI number"));
    m_message->onChanged([this](const QString &text) { m_input.message = text; });
    if (QPlainTextEdit *edit = m_message->textEdit()) {
        // Five lines at rest, growing no further than ten.
        const int line = edit->fontMetrics().lineSpacing();
        // With 16-pixel lines, for example, this gives 92 to 172 pixels.
        edit->setMinimumHeight(line * 5 + 12);
        edit->setMaximumHeight(line * 10 + 12);
        // Tab moves to the next control instead of typing a tab into the message.
        edit->setTabChangesFocus(true);
    }
    d->addWidget(m_message);
    page->add(_step(2, QStringLiteral("Details"),
                    QStringLiteral("Explain the issue or request clearly"), details));
    page->addSpacing(10);

    // Step 3.
    page->add(_step(3, QStringLiteral("Attachment"),
                    QStringLiteral("Optional · JPG, PNG or PDF up to 4 MB"), _attachmentBox()));
    // Errors under "attachment" go to the box below, which has no field of its own.
    m_form->addPlace({QStringLiteral("attachment")},
                     [this](const QString &message) { setAttachmentError(message); });
    m_form->addEntry(QStringLiteral("Attachment"), [this] { return m_file.has_value(); });

    auto *note = new QWidget();
    auto *n = new QHBoxLayout(note);
    n->setContentsMargins(4, 12, 4, 4);
    n->setSpacing(6);
    n->addWidget(ui::iconLabel(QStringLiteral("shield"), 15, QColor(theme::muted), note));
    auto *noteText = ui::label(QStringLiteral("Only the Velmora support team can see your request"),
                               theme::Text::Detail, QColor(theme::muted), note);
    noteText->setWordWrap(true);
    n->addWidget(noteText, 1);
    page->add(note);
    page->setFooter(_bottomBar());
    root->addWidget(page, 1);

    // Focus given to the screen lands in the topic combo box.
    setFocusProxy(m_topic->combo());
    // Starts with the empty prompt showing, since no file is chosen yet.
    rebuildAttachment();
}

QWidget *NewTicketScreen::_header()
{
    auto *panel = new Surface();
    panel->setObjectName(QStringLiteral("requestHeader"));
    panel->setFill(QColor(theme::navy))->setRadius(12);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(18, 16, 18, 16);
    v->setSpacing(6);
    auto *over = ui::label(QStringLiteral("SUPPORT REQUEST"), theme::Text::CaptionStrong,
                           QColor(theme::gold), panel);
    theme::mark(over, "spaced");
    v->addWidget(over);
    auto *title = ui::label(QStringLiteral("Tell us how we can help"), theme::Text::Headline,
                            Qt::white, panel);
    title->setWordWrap(true);
    v->addWidget(title);
    auto *line = new Surface(panel);
    line->setFill(QColor(theme::gold));
    line->setFixedSize(44, 2);
    v->addWidget(line);
    v->addSpacing(4);
    auto *row = new QHBoxLayout();
    row->setSpacing(6);
    // Falls back to "Your shop" when the session has no shop name.
    QString shop = common::str(Shop::data, "shop_name");
    if (shop.isEmpty())
        shop = QStringLiteral("Your shop");
    row->addWidget(ui::iconLabel(QStringLiteral("storefront"), 15, QColor(theme::onNavyMuted)));
    auto *shopLabel = ui::label(shop, theme::Text::DetailStrong, QColor(theme::onNavyMuted), panel);
    shopLabel->setObjectName(QStringLiteral("shopName"));
    row->addWidget(shopLabel);
    row->addSpacing(14);
    row->addWidget(ui::iconLabel(QStringLiteral("clock"), 15, QColor(theme::onNavyMuted)));
    row->addWidget(ui::label(QStringLiteral("Reply in 1 business day"), theme::Text::DetailStrong,
                             QColor(theme::onNavyMuted), panel));
    row->addStretch(1);
    v->addLayout(row);
    return panel;
}

Surface *NewTicketScreen::_step(int number, const QString &title, const QString &subtitle,
                                QWidget *content)
{
    auto *panel = support::_panelDeco(new Surface());
    // Each step gets its own object name, e.g. number 2 gives "step2".
    panel->setObjectName(QStringLiteral("step") + QString::number(number));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 14, 16, 16);
    v->setSpacing(10);
    auto *head = new QHBoxLayout();
    head->setSpacing(12);
    auto *square = new Surface(panel);
    square->setFill(QColor(theme::navy))->setRadius(6);
    square->setFixedSize(28, 28);
    auto *sq = new QHBoxLayout(square);
    sq->setContentsMargins(0, 0, 0, 0);
    auto *digit =
        ui::label(QString::number(number), theme::Text::BodyStrong, QColor(theme::gold), square);
    digit->setAlignment(Qt::AlignCenter);
    sq->addWidget(digit);
    head->addWidget(square, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(1);
    titles->addWidget(ui::label(title, theme::Text::Section, QColor(theme::ink), panel));
    auto *sub = ui::label(subtitle, theme::Text::Detail, QColor(theme::muted), panel);
    sub->setWordWrap(true);
    titles->addWidget(sub);
    head->addLayout(titles, 1);
    v->addLayout(head);
    auto *divider = new QFrame(panel);
    divider->setFixedHeight(1);
    theme::surface(divider, theme::Surface::Divider);
    v->addWidget(divider);
    // The content is reparented into the panel before being laid out there.
    content->setParent(panel);
    v->addWidget(content);
    return panel;
}

QWidget *NewTicketScreen::_attachmentBox()
{
    // The box holds two rows, the empty prompt and the chosen file, and rebuildAttachment shows
    // exactly one; the error label below starts hidden.
    auto *holder = new QWidget();
    auto *v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto *box = new PickBox([this] { _pick(); }, holder);
    m_box = box;
    box->setObjectName(QStringLiteral("attachmentBox"));
    box->setFill(QColor(theme::panel))->setRadius(10);
    box->restyle();
    auto *stack = new QVBoxLayout(box);
    stack->setContentsMargins(14, 12, 10, 12);

    m_boxEmpty = new QWidget(box);
    auto *e = new QHBoxLayout(m_boxEmpty);
    e->setContentsMargins(0, 0, 0, 0);
    e->setSpacing(12);
    e->addWidget(ui::iconTile(QStringLiteral("upload"), QColor(theme::brand), 42, 22));
    auto *et = new QVBoxLayout();
    et->setSpacing(1);
    et->addWidget(
        ui::label(QStringLiteral("Choose a file"), theme::Text::BodyStrong, QColor(theme::ink)));
    et->addWidget(ui::label(QStringLiteral("Screenshot or document"), theme::Text::Detail,
                            QColor(theme::muted)));
    e->addLayout(et, 1);
    stack->addWidget(m_boxEmpty);

    m_boxFile = new QWidget(box);
    auto *f = new QHBoxLayout(m_boxFile);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(12);
    m_thumb = new QLabel(m_boxFile);
    m_thumb->setObjectName(QStringLiteral("attachmentThumb"));
    m_thumb->setFixedSize(42, 42);
    m_thumb->setAlignment(Qt::AlignCenter);
    f->addWidget(m_thumb);
    auto *ft = new QVBoxLayout();
    ft->setSpacing(1);
    m_fileName = ui::label(QString(), theme::Text::BodyStrong, QColor(theme::ink));
    m_fileName->setObjectName(QStringLiteral("attachmentName"));
    // An ignored horizontal size policy, so a long file name does not widen the box.
    m_fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ft->addWidget(m_fileName);
    ft->addWidget(
        ui::label(QStringLiteral("Tap to replace"), theme::Text::Detail, QColor(theme::muted)));
    f->addLayout(ft, 1);
    auto *remove = new QToolButton(m_boxFile);
    remove->setObjectName(QStringLiteral("removeAttachment"));
    remove->setToolTip(QStringLiteral("Remove file"));
    remove->setIcon(icons::icon(QStringLiteral("close"), QColor(theme::muted)));
    remove->setIconSize(QSize(18, 18));
    remove->setFixedSize(34, 34);
    remove->setCursor(Qt::PointingHandCursor);
    theme::mark(remove, "quiet", QStringLiteral("focus"));
    // Removing goes through _setFile, so the box switches back to the empty prompt.
    connect(remove, &QToolButton::clicked, this, [this] { _setFile(std::nullopt); });
    f->addWidget(remove);
    stack->addWidget(m_boxFile);
    v->addWidget(box);

    m_attachmentError = ui::label(QString(), theme::Text::Caption, QColor(theme::red), holder);
    m_attachmentError->setObjectName(QStringLiteral("attachmentError"));
    m_attachmentError->setWordWrap(true);
    m_attachmentError->hide();
    v->addWidget(m_attachmentError);
    return holder;
}

QWidget *NewTicketScreen::_bottomBar()
{
    auto *bar = new Surface();
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFill(Qt::white)->setBorder(QColor(theme::borderWide), 1.0, Surface::Top);
    // The buttons keep to the form's column on wide windows.
    auto *centre = new QHBoxLayout(bar);
    centre->setContentsMargins(14, 10, 14, 12);
    auto *inside = new QWidget(bar);
    inside->setMaximumWidth(maxColumnWidth);
    centre->addWidget(inside);
    auto *row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *cancel = new Tap(QStringLiteral("Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setMinimumHeight(48);
    cancel->setCursor(Qt::PointingHandCursor);
    // The user drops the ticket: no question, but not while it is on its way.
    connect(cancel, &QPushButton::clicked, this,
            [this] { nav::leavePage(this, nullptr, nav::Entry::Drop); });
    row->addWidget(cancel, 1);
    m_submit = new Tap(QStringLiteral("Submit request"), bar);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setProperty("main", true);
    m_submit->setIcon(icons::icon(QStringLiteral("send"), Qt::white));
    m_submit->setMinimumHeight(48);
    m_submit->setCursor(Qt::PointingHandCursor);
    connect(m_submit, &QPushButton::clicked, this, [this] { _save(); });
    auto *inner = new QHBoxLayout(m_submit);
    inner->setContentsMargins(16, 0, 0, 0);
    // The spinner sits at the left inside the submit button and runs only while busy.
    m_spinner = new Spinner(20, Qt::white, m_submit);
    m_spinner->setRunning(false);
    inner->addWidget(m_spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    inner->addStretch(1);
    row->addWidget(m_submit, 2);
    return bar;
}

void NewTicketScreen::setBusy(bool on)
{
    // m_busy is also read by the upload progress, which only rewrites the label while busy;
    // leaving busy restores the label and the icon.
    m_busy = on;
    m_submit->setEnabled(!on);
    m_submit->setText(on ? QStringLiteral("Submitting…") : QStringLiteral("Submit request"));
    m_submit->setIcon(on ? QIcon() : icons::icon(QStringLiteral("send"), Qt::white));
    m_spinner->setRunning(on);
}

void NewTicketScreen::setAttachmentError(const QString &message)
{
    m_attachmentError->setText(message);
    m_attachmentError->setVisible(!message.isEmpty());
    // m_box is always the PickBox built in _attachmentBox, so the cast is to its real type; an
    // empty message clears both the label and the red border.
    static_cast<PickBox *>(m_box)->error = !message.isEmpty();
    static_cast<PickBox *>(m_box)->restyle();
}

QMap<QString, QString> NewTicketScreen::errors() const
{
    return m_form->errors();
}

void NewTicketScreen::_setFile(std::optional<QString> path)
{
    m_file = std::move(path);
    rebuildAttachment();
}

void NewTicketScreen::rebuildAttachment()
{
    m_boxEmpty->setVisible(!m_file);
    m_boxFile->setVisible(bool(m_file));
    if (!m_file)
        return;
    // Only the file name shows, not the folder.
    const QString name = QFileInfo(*m_file).fileName();
    m_fileName->setText(name);
    // PDF names get an icon instead of a decoded thumbnail.
    if (support::isPdfName(name)) {
        m_thumb->setPixmap(
            icons::pixmap(QStringLiteral("pdf"), 34, QColor(theme::red), devicePixelRatioF()));
        return;
    }
    QImageReader reader(*m_file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Decoding at a reduced size keeps a large photo from being read in full for a small
    // thumbnail: 4000×3000 scaled by expanding to 84×84 gives 112×84.
    if (size.isValid() && size.width() > 0 && size.height() > 0)
        reader.setScaledSize(size.scaled(QSize(84, 84), Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    // A file that cannot be decoded shows a generic picture icon.
    if (image.isNull()) {
        m_thumb->setPixmap(
            icons::pixmap(QStringLiteral("image"), 30, QColor(theme::muted), devicePixelRatioF()));
        return;
    }
    // Expands to fill 42×42 device-independent pixels at the screen's pixel ratio, so the
    // thumbnail stays sharp on high-density screens.
    QPixmap thumb =
        QPixmap::fromImage(image).scaled(QSize(42, 42) * devicePixelRatioF(),
                                         Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    thumb.setDevicePixelRatio(devicePixelRatioF());
    m_thumb->setPixmap(thumb);
}

QCoro::Task<void> NewTicketScreen::_pick()
{
    QPointer<NewTicketScreen> self = this;
    const std::optional<QString> path = co_await support::pickAttachment(this);
    // A cancelled picker gives no path, and a screen closed meanwhile is left alone; in both cases
    // any earlier file stays.
    if (!self || !nav::isOpen(self) || !path)
        co_return;
    _setFile(path);
}

QCoro::Task<void> NewTicketScreen::_save()
{
    // A second press while a request runs does nothing.
    if (m_form->isBusy())
        co_return;
    // Local checks come first; when any fail, the errors are shown and nothing is sent.
    const QMap<QString, QString> local = support::check(m_input);
    if (!local.isEmpty()) {
        m_form->setErrors(local);
        co_return;
    }
    // Clears the errors from an earlier attempt before sending.
    m_form->clearErrors();
    QPointer<NewTicketScreen> self = this;
    // The parts and the file are copied before the await, so edits made while sending do not
    // change what goes out.
    const FormFields parts = support::fields(m_input);
    const std::optional<QString> file = m_file;
    // With a file, the button tells how far it has gone while it is sent.
    UploadProgress progress;
    if (file)
        progress = [self](qint64 sent, qint64 total) {
            // 1 MB sent of 4 MB shows "Uploading 25%"; a total of 0 is skipped so there is no
            // division by zero.
            if (self && self->m_busy && total > 0)
                self->m_submit->setText(QStringLiteral("Uploading %1%").arg(sent * 100 / total));
        };
    auto send = m_form->run([parts, file, progress]() {
        return Api::multipart(QStringLiteral("/tickets"), parts, file, QStringLiteral("attachment"),
                              progress);
    });
    const std::optional<json::value> reply = co_await send;
    // On failure the page stays with everything still typed.
    if (!self || !nav::isOpen(self) || !reply)
        co_return;
    common::toast(this, QStringLiteral("Ticket submitted. Our team will reply here."));
    // Closes the page once the toast is up.
    nav::closeByProgram(this, true);
}
