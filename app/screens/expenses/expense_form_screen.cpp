/*
 * Builds the screen that records a new expense or edits and deletes an existing one. The
 * constructor takes the record, or none, sets the starting date, category and mode, then build()
 * lays out the fields, the receipt line and the save bar, all made through one Form that also runs
 * the network calls. The drops and the date picker write m_category, m_mode and m_date, and
 * draft() gathers those with the field texts when _save() sends. _save() sends a JSON request, or
 * a multipart upload when a file has been picked; _delete() asks first, and both close the screen
 * with true once a reply comes. The Form's runner holds the message shown when an answer never
 * came; _delete() swaps it for its own and puts the save message back afterwards.
 */
#include "screens/expenses/expense_form_screen.h"

#include "base/format.h"
#include "components/date_pick.h"
#include "components/date_presets.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_card.h"
#include "components/form_page.h"
#include "components/icons.h"
#include "components/save_bar.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "net/api.h"
#include "screens/expenses/receipt.h"
#include "session/meta.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Upper bound on the length of the notes field, applied with setMaxLength in build().
constexpr int kNotesLimit = 1000;

// Given to the form's runner in build() and again before each save, and put back after a delete.
const QString kSaveUnknown = QStringLiteral(
    "No answer from the server. The expense may have been saved: check the list before saving "
    "again.");
// A delete whose answer did not come may have been carried out: the list, read again, tells.
const QString kDeleteUnknown =
    QStringLiteral("No answer from the server. The expense may be deleted already: refresh "
                   "Expenses to see whether it is still there.");
// The gateway message for a delete; it is set only for the length of the delete call and cleared
// after it.
const QString kExpenseDeleteGateway =
    QStringLiteral("The server may have deleted the expense already: refresh Expenses to see "
                   "whether it is still there.");

// The items of a lookup list of {key, label}: the key as text, the label ("" when missing).
QList<DropItem> itemsOf(const json::array &list)
{
    QList<DropItem> items;
    // Each key is read as text and wrapped again with json::js, the same form build() uses for the
    // Drop's starting value, json::js(m_category).
    for (const json::value &entry : list)
        items.append(DropItem{json::js(common::str(json::at(entry, "key"))),
                              common::str(json::at(entry, "label")),
                              {}});
    return items;
}

// The key of the first entry of a lookup list, as text ("" for an empty list).
QString firstKey(const json::array &list)
{
    // Gives the default category and mode of a new expense.
    return list.empty() ? QString() : common::str(json::at(list.front(), "key"));
}

} // namespace

// The receipt button: its text on one line, cut with an ellipsis when the name is long.
class ReceiptButton : public Tap {
public:
    using Tap::Tap;
    // The whole text is kept for the tooltip and for eliding again on each resize; the button
    // itself only ever shows the elided copy.
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(text);
        elide();
    }
    QString fullText() const { return m_full; }
    // The layout may shrink the button to 120 px wide, and the text is then elided to fit.
    QSize minimumSizeHint() const override { return {120, Tap::minimumSizeHint().height()}; }
    QSize sizeHint() const override
    {
        const QSize hint = Tap::sizeHint();
        // Capped at 420 px, so a long file name does not widen the row.
        return {std::min(hint.width(), 420), hint.height()};
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        Tap::resizeEvent(e);
        elide();
    }

private:
    void elide()
    {
        // Room for the icon, its gap and the padding of the look.
        const int room = std::max(40, width() - iconSize().width() - 48);
        // ElideMiddle keeps both ends of the name, so a long photo name still shows its extension.
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideMiddle, room);
        // Skips setting the text again when a resize leaves the same elided text.
        if (shown != text())
            setText(shown);
    }
    QString m_full;
};

ExpenseFormScreen::ExpenseFormScreen(std::optional<json::object> expense, QWidget *parent)
    : QWidget(parent), m_editing(expense.has_value())
{
    setObjectName(QStringLiteral("ExpenseFormScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    if (expense)
        m_expense = std::move(*expense);
    // Set before build(), which shows m_date in the date box through setDate().
    m_date = expenses::startDate(m_expense, DatePresets::today());
    if (m_editing) {
        m_category = common::str(m_expense, "category");
        m_mode = common::str(m_expense, "mode");
    } else {
        // A new expense starts on the first category and mode of the session's lists, and these
        // keys are also what the drops select at first.
        m_category = firstKey(Meta::expenseCategories());
        m_mode = firstKey(Meta::expenseModes());
    }
    // build() reads m_category, m_mode and m_date, so it must come after they are set.
    build();
}

QString ExpenseFormScreen::id() const
{
    return common::str(m_expense, "id");
}

bool ExpenseFormScreen::hasStoredReceipt() const
{
    // Only an edited record is asked; a new expense's empty m_expense never counts as having a
    // receipt.
    return m_editing && expenses::hasReceipt(m_expense);
}

bool ExpenseFormScreen::busy() const
{
    // m_form is created in build(), which the constructor runs, so it exists from construction on.
    return m_form->isBusy();
}

QPushButton *ExpenseFormScreen::receiptButton() const
{
    return m_receiptButton;
}

void ExpenseFormScreen::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QList<QWidget *> actions;
    // Deleting needs the expense's id in the path: an expense without one offers no delete.
    if (m_editing && !id().isEmpty()) {
        // The action holds a QPointer, so a tap that arrives after the screen is destroyed does
        // nothing.
        QPointer<ExpenseFormScreen> self = this;
        m_deleteButton =
            VAppBar::action(QStringLiteral("delete"), QStringLiteral("Delete expense"), [self] {
                if (self)
                    self->_delete();
            });
        m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
        actions << m_deleteButton;
    }
    root->addWidget(new VAppBar(
        m_editing ? QStringLiteral("Edit Expense") : QStringLiteral("Add Expense"), actions, this));
    auto *page = new FormPage(this);
    root->addWidget(page, 1);

    // The fields are made by m_form, whose check() in _save() must pass before anything is sent.
    m_form = new Form(this);
    m_amount = m_form->decimal(QStringLiteral("amount"), QStringLiteral("Amount"));
    m_amount->setNonNegative(true);
    m_amount->setRequired(true)->setIcon(QStringLiteral("rupee"))->setKind(Field::Kind::Decimal);
    // A new expense starts with an empty amount, so the required check blocks a save until an
    // amount is typed.
    m_amount->setText(m_editing ? common::str(m_expense, "amount") : QString());

    m_categoryDrop =
        m_form->add(QStringLiteral("category"),
                    new Drop(QStringLiteral("Category"), itemsOf(Meta::expenseCategories()),
                             json::js(m_category)));
    m_categoryDrop->setObjectName(QStringLiteral("category"));
    m_categoryDrop->setIcon(QStringLiteral("category"));
    // The drops write straight into m_category and m_mode; draft() reads these members, not the
    // drops.
    m_categoryDrop->onChanged([this](const json::value &v) { m_category = common::str(v); });

    m_dateField = m_form->field(QStringLiteral("expense_date"), QStringLiteral("Date"));
    m_dateField->setIcon(QStringLiteral("calendar"));
    // Tapping the date box opens the picker through _pickDate(). The QPointer ignores a tap that
    // comes after the screen is gone.
    dates::makeDateBox(m_dateField, [self = QPointer<ExpenseFormScreen>(this)] {
        if (self)
            self->_pickDate();
    });
    // Fills the date box from the starting date; setDate() ignores an invalid date, and the box
    // then stays as it was made.
    setDate(m_date);

    m_modeDrop = m_form->add(
        QStringLiteral("mode"),
        new Drop(QStringLiteral("Paid by"), itemsOf(Meta::expenseModes()), json::js(m_mode)));
    m_modeDrop->setObjectName(QStringLiteral("mode"));
    m_modeDrop->setIcon(QStringLiteral("wallet"));
    m_modeDrop->onChanged([this](const json::value &v) { m_mode = common::str(v); });

    // Shown only when editing a record without an id; the save bar below then gets an empty
    // action.
    if (!canSave()) {
        // The server sent this record without its id: there is no address to save it to.
        auto *why = ui::label(QStringLiteral("This expense came without its id from the server, "
                                             "so it cannot be changed here. Refresh the list "
                                             "and open it again."),
                              theme::Text::DetailStrong, QColor(theme::red));
        why->setObjectName(QStringLiteral("noIdNote"));
        why->setWordWrap(true);
        page->add(why);
    }
    page->add(new FormCard(QStringLiteral("receipt"), QStringLiteral("Expense"), {},
                           {m_amount, m_categoryDrop, m_dateField, m_modeDrop}));

    m_paidTo = m_form->field(QStringLiteral("paid_to"), QStringLiteral("Paid to"));
    m_paidTo->setIcon(QStringLiteral("person"))->setKind(Field::Kind::Name);
    m_reference =
        m_form->field(QStringLiteral("reference"), QStringLiteral("Reference / bill no."));
    m_reference->setIcon(QStringLiteral("tag"));
    m_notes = m_form->field(QStringLiteral("notes"), QStringLiteral("Notes"), 2);
    m_notes->setMaxLength(kNotesLimit);
    // Each text is read from the record under the field's object name, so that name must be the
    // record's key. A new expense's empty record gives empty texts.
    for (Field *f : {m_paidTo, m_reference, m_notes})
        f->setText(common::str(m_expense, f->objectName().toStdString()));
    auto *details = new FormCard(QStringLiteral("article"), QStringLiteral("More details"), {},
                                 {m_paidTo, m_reference, m_notes});
    details->addChild(receiptLine());
    page->add(details);

    auto *bar = page->setSaveBar(new SaveBar(
        m_editing ? QStringLiteral("Save changes") : QStringLiteral("Save expense"),
        QStringLiteral("check"), false,
        canSave() ? std::function<void()>([this] { _save(); }) : std::function<void()>()));
    m_form->setSaveBar(bar);
    if (m_deleteButton)
        m_form->setButton(m_deleteButton);
    // The default message for a save whose answer never came; _delete() swaps it and puts it back.
    m_form->runner()->setUnknownOutcome(kSaveUnknown);
    // Focus given to the screen goes to the amount's line edit.
    setFocusProxy(m_amount->lineEdit());
}

QWidget *ExpenseFormScreen::receiptLine()
{
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("receiptLine"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    m_receiptButton = new ReceiptButton(holder);
    m_receiptButton->setObjectName(QStringLiteral("receiptButton"));
    m_receiptButton->setIcon(icons::icon(QStringLiteral("attach"), QColor(theme::brand)));
    m_receiptButton->setIconSize(QSize(18, 18));
    m_receiptButton->setCursor(Qt::PointingHandCursor);
    connect(m_receiptButton, &QPushButton::clicked, this, [this] { _pick(); });
    row->addWidget(m_receiptButton, 1);
    // View is offered only for an edited record that has both a stored receipt and an id, since
    // _view() opens the receipt by the expense's id.
    if (hasStoredReceipt() && !id().isEmpty()) {
        m_viewButton = new Tap(QStringLiteral("View"), holder);
        m_viewButton->setObjectName(QStringLiteral("viewReceipt"));
        m_viewButton->setIcon(icons::icon(QStringLiteral("visibility"), QColor(theme::brand)));
        m_viewButton->setIconSize(QSize(18, 18));
        m_viewButton->setCursor(Qt::PointingHandCursor);
        connect(m_viewButton, &QPushButton::clicked, this, [this] { _view(); });
        row->addWidget(m_viewButton, 0);
    }
    column->addLayout(row);
    m_receiptError = ui::label(QString(), theme::Text::Caption, QColor(theme::red), holder);
    m_receiptError->setObjectName(QStringLiteral("receiptError"));
    m_receiptError->setWordWrap(true);
    m_receiptError->hide();
    column->addWidget(m_receiptError);
    // Ties the "receipt" key to this label, which stays hidden until it has text to show.
    m_form->addLabel({QStringLiteral("receipt")}, m_receiptError);
    // The form asks this entry whether a receipt file has been picked.
    m_form->addEntry(QStringLiteral("Receipt"), [this] { return m_file.has_value(); });
    // Sets the button's first text, so it must come after m_receiptButton is created.
    refreshReceipt();
    return holder;
}

void ExpenseFormScreen::refreshReceipt()
{
    QString text;
    // A picked file shows only its file name, for example "bill.jpg" from a full path. Otherwise
    // the text says whether a stored receipt would be replaced.
    if (m_file)
        text = QFileInfo(*m_file).fileName();
    else if (hasStoredReceipt())
        text = QStringLiteral("Replace receipt");
    else
        text = QStringLiteral("Attach receipt");
    m_receiptButton->setFullText(text);
}

void ExpenseFormScreen::setDate(QDate date)
{
    // An invalid date leaves both m_date and the date box unchanged.
    if (!date.isValid())
        return;
    m_date = date;
    m_dateField->setText(common::niceDate(common::ymd(m_date)));
}

void ExpenseFormScreen::setFile(const QString &path)
{
    // The path is only remembered here; it is first used when _save() builds the upload.
    m_file = path;
    refreshReceipt();
}

expenses::Draft ExpenseFormScreen::draft() const
{
    // Date, category and mode come from the members the pickers set. The rest are the raw field
    // texts, the amount included, with no parsing here.
    expenses::Draft d;
    d.date = m_date;
    d.category = m_category;
    d.amount = m_amount->text();
    d.mode = m_mode;
    d.paidTo = m_paidTo->text();
    d.reference = m_reference->text();
    d.notes = m_notes->text();
    return d;
}

QCoro::Task<void> ExpenseFormScreen::_pickDate()
{
    QPointer<ExpenseFormScreen> self = this;
    // The picker offers dates from 1 January 2020 to today and opens on the current m_date.
    auto picked =
        dialogs::pickDate(window(), QStringLiteral("Expense date"), QDate(2020, 1, 1),
                          DatePresets::today(), m_date, [](QCalendarWidget *calendar) {
                              calendar->setLocale(QLocale(QLocale::English));
                              calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
                              calendar->setFocus();
                          });
    const std::optional<QDate> date = co_await picked;
    // Nothing is set when the screen closed during the pick or no date came back.
    if (!nav::isOpen(self) || !date)
        co_return;
    setDate(*date);
}

QCoro::Task<void> ExpenseFormScreen::_pick()
{
    QPointer<ExpenseFormScreen> self = this;
    auto *dialog = new QFileDialog(window(), QStringLiteral("Choose receipt"));
    dialog->setObjectName(QStringLiteral("receiptFileDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Extensions are listed in both upper and lower case, so a file named "IMG.JPG" matches too.
    dialog->setNameFilter(
        QStringLiteral("Receipts (*.jpg *.jpeg *.png *.pdf *.JPG *.JPEG *.PNG *.PDF)"));
    // read runs when the dialog ends; no selection gives an empty string, which is rejected below.
    std::function<QString()> read = [dialog] {
        const QStringList files = dialog->selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    };
    auto chosen = dialogs::open(dialog, read);
    const std::optional<QString> path = co_await chosen;
    // A closed screen, a cancelled dialog or an empty path leaves the current file as it is.
    if (!nav::isOpen(self) || !path || path->isEmpty())
        co_return;
    // Any size: phone photos run to several megabytes, and the upload shows its progress and
    // is given up only when it stops moving.
    setFile(*path);
}

QCoro::Task<void> ExpenseFormScreen::_save()
{
    // "1,500" is no amount: the field says "Enter a number" rather than sending it.
    if (!canSave() || m_form->isBusy() || m_confirming || !m_form->check())
        co_return;
    // The path, the draft and the file are taken before the first await, so the request does not
    // depend on later edits to the inputs.
    QPointer<ExpenseFormScreen> self = this;
    const expenses::Draft d = draft();
    // For example, editing the expense with id 42 gives "/expenses/42", with the id passed through
    // Api::seg. A new expense goes to "/expenses".
    const QString path =
        m_editing ? QStringLiteral("/expenses/") + Api::seg(id()) : QStringLiteral("/expenses");
    // Set again before each save, so the save's own message is the one that shows.
    m_form->runner()->setUnknownOutcome(kSaveUnknown);
    // The lambda runs at once and yields the form's task for either the multipart upload or the
    // JSON request.
    QCoro::Task<std::optional<json::value>> save = [&]() {
        if (m_file) {
            // d.parts(m_editing) builds the text parts of the upload and is told whether this is
            // an edit.
            const auto parts = d.parts(m_editing);
            const QString file = *m_file;
            UploadProgress progress = m_form->uploadProgress();
            // The inner coroutine captures only copies, none of this screen's members.
            return m_form->run([path, parts, file, progress]() -> QCoro::Task<json::value> {
                co_return co_await Api::multipart(path, parts, file, QStringLiteral("receipt"),
                                                  progress);
            });
        }
        return m_editing ? m_form->put(path, d.body()) : m_form->post(path, d.body());
    }();
    const std::optional<json::value> reply = co_await save;
    // With no reply the screen stays open and keeps the inputs as they were.
    if (!self || !nav::isOpen(self) || !reply)
        co_return;
    // Saved, whatever the reply holds: an empty answer is a save too.
    common::toast(this, QStringLiteral("Expense saved"));
    // Closing with true tells the list to load its expenses again.
    nav::closeByProgram(this, true);
}

bool ExpenseFormScreen::handleBack()
{
    // When nothing was sent that may have changed the record, back gets the default handling,
    // shown by returning false.
    if (!m_form->runner()->mayHaveChanged())
        return false;
    // Closes with true so the list reloads and shows whether the change went through.
    nav::closeByProgram(this, true);
    return true;
}

QCoro::Task<void> ExpenseFormScreen::_delete()
{
    // A second tap while the question is open or a request is running is ignored.
    if (!m_editing || id().isEmpty() || m_confirming || m_form->isBusy())
        co_return;
    QPointer<ExpenseFormScreen> self = this;
    // Set before the await, so _save() and a repeated _delete() stay out while the question is
    // open.
    m_confirming = true;
    const bool yes = co_await common::confirm(this, QStringLiteral("Delete expense?"),
                                              QStringLiteral("This entry will be removed."));
    // If the screen was destroyed during the question, no member may be touched, m_confirming
    // included.
    if (!self)
        co_return;
    m_confirming = false;
    if (!yes || !nav::isOpen(self))
        co_return;
    // The delete's own messages, for an answer that never came and for a gateway reply, are in
    // force only for this call.
    m_form->runner()->setUnknownOutcome(kDeleteUnknown);
    m_form->runner()->setGatewayOutcome(kExpenseDeleteGateway);
    auto remove = m_form->del(QStringLiteral("/expenses/") + Api::seg(id()));
    const std::optional<json::value> reply = co_await remove;
    if (!self || !nav::isOpen(self))
        co_return;
    // Put back for later saves, whether the delete succeeded or failed.
    m_form->runner()->setUnknownOutcome(kSaveUnknown);
    m_form->runner()->setGatewayOutcome({});
    if (!reply)
        co_return;
    nav::closeByProgram(this, true);
}

QCoro::Task<void> ExpenseFormScreen::_view()
{
    // m_viewing stops a second open while one is in progress.
    if (m_viewing || !hasStoredReceipt())
        co_return;
    QPointer<ExpenseFormScreen> self = this;
    m_viewing = true;
    // The View button stays disabled while the receipt is fetched or shown.
    if (m_viewButton)
        m_viewButton->setEnabled(false);
    // A record without an id passes a default json::value instead of an id.
    const json::value expenseId = json::at(m_expense, "id") ? m_expense.at("id") : json::value();
    co_await expenses::openExpenseReceipt(this, expenseId);
    // A screen destroyed while the receipt was open leaves the flag and the button alone.
    if (!self)
        co_return;
    m_viewing = false;
    if (m_viewButton)
        m_viewButton->setEnabled(true);
}
