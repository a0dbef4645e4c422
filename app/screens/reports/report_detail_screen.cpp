#include "screens/reports/report_detail_screen.h"

#include "base/aside.h"
#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/icons.h"
#include "components/input_limit.h"
#include "components/search_box.h"
#include "components/spinner.h"
#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"

#include "screens/reports/data/register_model.h"
#include "screens/reports/data/report_payload.h"
#include "screens/reports/data/report_period.h"
#include "screens/reports/register_list.h"
#include "screens/reports/report_blocks.h"
#include "screens/reports/report_document.h"
#include "screens/reports/report_table.h"
#include "session/shop.h"
#include "ui/keyboard.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace reports;

namespace {

// Sections of more rows than this get a search field.
constexpr int searchFrom = 7;
// The widest the body grows on a large window.
constexpr int bodyMaxWidth = 1180;

QToolButton *barAction(const QString &name, const QString &icon, const QString &text,
                       std::function<void()> onPressed)
{
    QToolButton *b = VAppBar::action(icon, text, std::move(onPressed));
    b->setObjectName(name);
    b->setText(text);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// A centred column no wider than bodyMaxWidth.
class BodyColumn final : public QWidget {
public:
    explicit BodyColumn(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        inner = new QWidget(this);
        inner->setMaximumWidth(bodyMaxWidth);
        inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        column = new QVBoxLayout(inner);
        row->addWidget(inner, 100);
        row->addStretch();
    }
    QWidget *inner;
    QVBoxLayout *column;
};

// Controls that move by the scrolling keys themselves: a list's or a table's cursor, a search
// field's text cursor.
bool movesByScrollKeys(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QLineEdit *>(w);
}

// The reply as an object where it lies (a reply that is no object reads as an empty one). A
// conditional between the reply and a new empty object would copy the whole reply.
const json::object &objectOf(const json::value &reply)
{
    static const json::object none;
    return reply.is_object() ? reply.get_object() : none;
}

} // namespace

// The document of the screen as it is when the document is asked for.
Build ReportDetailScreen::documentFor(QPointer<ReportDetailScreen> screen)
{
    return [screen]() -> QCoro::Task<QByteArray> {
        if (!screen)
            throw std::runtime_error("The report was closed.");
        co_return co_await screen->_pdf();
    };
}

ReportDetailScreen::ReportDetailScreen(ReportInfo info, std::optional<DateRange> range,
                                       QWidget *parent)
    : QWidget(parent), m_info(std::move(info)), m_range(range.value_or(DatePresets::thisMonth()))
{
    setObjectName(QStringLiteral("ReportDetailScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QPointer<ReportDetailScreen> self = this;
    auto *refresh = VAppBar::refreshAction([self] {
        if (self && self->m_loader)
            self->m_loader->reload();
    });
    m_printButton = barAction(QStringLiteral("printButton"), QStringLiteral("print"),
                              QStringLiteral("Print"), [self] {
                                  if (self)
                                      self->_print();
                              });
    m_saveButton = barAction(QStringLiteral("savePdfButton"), QStringLiteral("pdf"),
                             QStringLiteral("Save PDF"), [self] {
                                 if (self)
                                     self->_download();
                             });
    m_saveSpinner = new Spinner(18, QColor(theme::brand), m_saveButton);
    m_saveSpinner->hide();
    m_bar = new VAppBar(m_info.title, QList<QWidget *>{refresh, m_printButton, m_saveButton}, this);
    outer->addWidget(m_bar);

    // While a document is being made: a thin moving bar under the app bar.
    m_progress = movingBar(QStringLiteral("pdfProgress"), 3, this);
    m_progress->setToolTip(QStringLiteral("Making the PDF"));
    m_progress->hide();
    outer->addWidget(m_progress);

    outer->addWidget(periodStrip(
        m_range,
        [self](std::optional<DateRange> r) {
            if (self)
                self->setRange(r);
        },
        &m_presets, this));

    m_slot = new QVBoxLayout();
    m_slot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_slot, 1);

    // A report is read rather than filled in: its body takes no Tab stop (the controls in it
    // do), and scrolls by the keyboard wherever the keyboard is on the screen, as a page does,
    // except on a list, a table or a search field, which move by these keys themselves.
    m_scrollKeys = keyboard::scrollByKeys(this, [this] { return m_scroll.data(); });
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            const bool own = now && isAncestorOf(now) && movesByScrollKeys(now);
            for (QShortcut *key : std::as_const(m_scrollKeys))
                key->setEnabled(!own);
        });

    newLoader();
    redrawActions();
}

ReportDetailScreen::~ReportDetailScreen()
{
    // The controls go after the members, the keys with them: the keyboard leaving a control as
    // it goes must no longer reach the keys.
    disconnect(m_focusWatch);
}

void ReportDetailScreen::newLoader()
{
    if (m_loader) {
        m_slot->removeWidget(m_loader);
        m_loader->hide();
        m_loader->setParent(nullptr);
        m_loader->deleteLater();
    }
    m_searches.clear();
    m_lists.clear();
    m_tables.clear();
    m_texts.clear();
    m_textsAside.clear();
    m_reply.reset();
    QPointer<ReportDetailScreen> self = this;
    auto *loader = new Loader(
        [self]() -> QCoro::Task<json::value> {
            if (!self)
                co_return json::object{};
            co_return co_await self->_load();
        },
        [self](QWidget *, const json::value &data, std::function<void()>) -> QWidget * {
            if (!self)
                return nullptr;
            auto *scroll = new QScrollArea;
            scroll->setObjectName(QStringLiteral("reportBody"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->verticalScrollBar()->setSingleStep(24);
            // No Tab stop and no ring round the whole body: the screen's keys scroll it.
            scroll->setFocusPolicy(Qt::NoFocus);
            self->m_scroll = scroll;
            self->setBodyOf(data);
            scroll->setWidget(self->_body(objectOf(data)));
            return scroll;
        },
        this);
    m_loader = loader;
    // The reply is kept for the document only when it is this period's and the screen shows.
    connect(loader, &Loader::finished, this, [this, loader] {
        if (loader != m_loader || !nav::isOpen(this) || loader->error())
            return;
        m_held = loader->data().is_object();
        redrawActions();
    });
    m_slot->addWidget(loader);
    if (m_shown)
        loader->show();
}

QCoro::Task<json::value> ReportDetailScreen::_load()
{
    json::value reply =
        co_await Api::get(QStringLiteral("/reports/") + Api::seg(m_info.key), m_range.query());
    if (!reply.is_object())
        co_return json::object{};
    co_return reply;
}

QString ReportDetailScreen::_period() const
{
    return viewPeriod(m_range);
}

void ReportDetailScreen::setRange(std::optional<DateRange> range)
{
    m_range = range.value_or(DatePresets::thisMonth());
    m_presets->setValue(m_range);
    m_held = false;
    redrawActions();
    newLoader();
}

void ReportDetailScreen::setAsTable(bool asTable)
{
    if (asTable == m_asTable)
        return;
    m_asTable = asTable;
    rebuildBody();
}

void ReportDetailScreen::setQuery(const QString &text)
{
    m_queryText = text;
    m_query = text.trimmed().toLower();
    for (const QPointer<QLineEdit> &field : m_searches) {
        if (field && field->text() != text) {
            const QSignalBlocker quiet(field.data());
            field->setText(text);
        }
    }
    for (const QPointer<RegisterList> &list : m_lists)
        if (list)
            list->registerModel()->setQuery(m_query);
}

void ReportDetailScreen::rebuildBody()
{
    if (!m_scroll || !m_loader)
        return;
    const int at = m_scroll->verticalScrollBar()->value();
    // The section switch that was pressed goes with the old body: the keyboard stays on the same
    // section's switch in the new one, not wherever Qt sends it when its widget goes.
    int focusedToggle = -1;
    if (QWidget *f = QApplication::focusWidget();
        f && m_scroll->isAncestorOf(f) && f->objectName() == QLatin1String("tableToggle"))
        focusedToggle = f->property("section").toInt();
    m_searches.clear();
    m_lists.clear();
    m_tables.clear();
    const json::value &d = m_loader->data();
    setBodyOf(d);
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(_body(objectOf(d)));
    if (old)
        old->deleteLater();
    m_scroll->verticalScrollBar()->setValue(at);
    if (focusedToggle >= 0)
        for (QToolButton *t :
             m_scroll->widget()->findChildren<QToolButton *>(QStringLiteral("tableToggle")))
            if (t->property("section").toInt() == focusedToggle)
                t->setFocus(Qt::OtherFocusReason);
}

int ReportDetailScreen::listHeight() const
{
    // A long section scrolls inside its box; the box never outgrows the body.
    return std::max(280, height() - 250);
}

QWidget *ReportDetailScreen::_body(const json::object &reply)
{
    const ReportPayload payload(reply, m_info.key);
    const QColor accent = colorOf(m_info);
    auto *page = new BodyColumn;
    page->setObjectName(QStringLiteral("reportContent"));
    QVBoxLayout *col = page->column;
    const bool wide = common::isWide(this);
    col->setContentsMargins(wide ? 20 : 12, 12, wide ? 20 : 12, 24);
    col->setSpacing(8);
    QWidget *inner = page->inner;

    col->addWidget(headerPanel(m_info, _period()));
    if (payload.isEmpty())
        col->addWidget(emptyNotice());

    if (const auto figures = payload.figures(); !figures.empty()) {
        col->addWidget(heading(QStringLiteral("Key figures")));
        col->addWidget(panel(keyFigures(figures, accent)));
    }
    if (const auto heads = payload.heads(); !heads.empty()) {
        col->addWidget(heading(QStringLiteral("GST payable"),
                               QStringLiteral("Net = Output − Credit notes − Input")));
        col->addWidget(panel(new GstPayable(heads), false));
    }
    if (const auto b2c = payload.b2c()) {
        col->addWidget(
            heading(QStringLiteral("B2C sales"), QStringLiteral("Customers without a GSTIN")));
        auto *kv = new KeyValues(*b2c);
        kv->setObjectName(QStringLiteral("b2cFigures"));
        col->addWidget(panel(kv));
    }
    if (const auto lines = payload.lines(); !lines.empty()) {
        col->addWidget(heading(QStringLiteral("Profit & loss statement")));
        col->addWidget(panel(pnlStatement(lines), false));
    }
    if (const auto staff = payload.staff(); !staff.empty()) {
        col->addWidget(heading(QStringLiteral("Sales by staff")));
        col->addWidget(panel(staffSales(staff)));
    }
    if (const auto modes = payload.paymentModes(); !modes.empty()) {
        col->addWidget(heading(QStringLiteral("How customers paid")));
        col->addWidget(panel(paymentModes(modes, accent)));
    }

    QPointer<ReportDetailScreen> self = this;
    int n = 0;
    if (m_texts.size() < payload.sections().size())
        m_texts.resize(payload.sections().size());
    for (Section &section : payload.sections()) {
        auto *toggle = new QToolButton(inner);
        toggle->setFocusPolicy(Qt::StrongFocus);
        toggle->setObjectName(QStringLiteral("tableToggle"));
        toggle->setProperty("section", n);
        toggle->setText(m_asTable ? QStringLiteral("List") : QStringLiteral("Table"));
        toggle->setIcon(icons::icon(m_asTable ? QStringLiteral("list") : QStringLiteral("table"),
                                    QColor(theme::brand)));
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setCursor(Qt::PointingHandCursor);
        theme::text(toggle, theme::Text::DetailStrong);
        theme::mark(toggle, "textLink");
        connect(toggle, &QToolButton::clicked, this, [self] {
            if (self)
                self->setAsTable(!self->m_asTable);
        });
        QWidget *head = heading(section.title + QStringLiteral(" (") +
                                    QString::number(section.rows.size()) + u')',
                                QString(), toggle);
        head->setObjectName(QStringLiteral("section_%1").arg(n));
        col->addWidget(head);

        if (m_asTable) {
            if (section.rows.empty()) {
                auto *none =
                    ui::label(QStringLiteral("No data"), theme::Text::Body, QColor(theme::muted));
                none->setObjectName(QStringLiteral("noData"));
                col->addWidget(none);
            } else {
                auto *table = new ReportTable(std::move(section.rows), m_reply, listHeight());
                table->setObjectName(QStringLiteral("sectionTable_%1").arg(n));
                m_tables << table;
                col->addWidget(table);
            }
        } else {
            if (section.rows.size() >= size_t(searchFrom)) {
                auto *search = new QLineEdit(inner);
                search->setObjectName(QStringLiteral("sectionSearch"));
                search->setPlaceholderText(QStringLiteral("Search in this list"));
                search->setClearButtonEnabled(true);
                search->setMaxLength(SearchBox::searchLimit);
                search->addAction(icons::icon(QStringLiteral("search"), QColor(theme::muted)),
                                  QLineEdit::LeadingPosition);
                search->setText(m_queryText);
                connect(search, &QLineEdit::textChanged, this, [self](const QString &t) {
                    if (self)
                        self->setQuery(t);
                });
                m_searches << search;
                col->addWidget(search);
                col->addWidget(new LimitNote(search, inner));
            }
            auto *model = new RegisterModel(std::move(section.rows), m_reply);
            if (m_texts[size_t(n)])
                model->setSearchTexts(m_texts[size_t(n)]);
            model->setQuery(m_query);
            auto *list = new RegisterList(model, listHeight());
            list->setObjectName(QStringLiteral("sectionList_%1").arg(n));
            m_lists << list;
            auto *box = panel(list, false);
            box->layout()->setContentsMargins(1, 1, 1, 1);
            col->addWidget(box);
        }
        ++n;
    }
    col->addStretch(1);
    searchTextsAside();
    return page;
}

void ReportDetailScreen::setBodyOf(const json::value &reply)
{
    // The body reads the rows where they lie in the loader's reply and keeps it alive; the
    // search texts made for another reply are dropped.
    std::shared_ptr<const json::value> shared = m_loader ? m_loader->shared() : nullptr;
    if (!shared || shared.get() != &reply)
        shared = std::make_shared<const json::value>(reply);
    if (shared != m_reply) {
        m_texts.clear();
        m_textsAside.clear();
    }
    m_reply = std::move(shared);
}

QCoro::Task<void> ReportDetailScreen::searchTextsAside()
{
    // Long sections get their search texts made on a pool thread, for every long section of
    // the reply at once; a search typed meanwhile filters when they come.
    std::vector<int> sections;
    std::vector<std::vector<const json::object *>> rows;
    for (int n = 0; n < m_lists.size(); ++n) {
        RegisterList *list = m_lists[n];
        if (list && list->registerModel()->waitsForTexts() && !m_textsAside.contains(n)) {
            sections.push_back(n);
            rows.push_back(list->registerModel()->rows());
        }
    }
    if (sections.empty())
        co_return;
    QPointer<ReportDetailScreen> self = this;
    const std::shared_ptr<const json::value> reply = m_reply;
    for (int n : sections)
        m_textsAside.insert(n);
    auto work = [rows = std::move(rows), reply] {
        std::vector<RegisterModel::Texts> out;
        for (const auto &r : rows)
            out.push_back(
                std::make_shared<const std::vector<QString>>(RegisterModel::searchTexts(r)));
        return out;
    };
    auto making = async::aside(this, std::move(work));
    auto made = co_await making;
    // Made for a reply no longer shown: dropped (that reply's sections start their own).
    if (!self || reply != m_reply)
        co_return;
    for (int n : sections)
        m_textsAside.remove(n);
    if (!made)
        co_return;
    for (size_t i = 0; i < sections.size(); ++i) {
        const int n = sections[i];
        if (size_t(n) < m_texts.size())
            m_texts[size_t(n)] = (*made)[i];
        if (n < m_lists.size() && m_lists[n])
            m_lists[n]->registerModel()->setSearchTexts((*made)[i]);
    }
}

void ReportDetailScreen::redrawActions()
{
    const bool held = data() != nullptr;
    m_printButton->setEnabled(held);
    m_saveButton->setEnabled(held && !m_busy);
    // Busy, the spinner stands where the icon was (the bar leaves a button without an icon
    // name alone when it restyles).
    m_saveSpinner->setVisible(m_busy);
    m_saveButton->setProperty("iconName", m_busy ? QString() : QStringLiteral("pdf"));
    if (m_busy) {
        QPixmap room(m_saveButton->iconSize());
        room.fill(Qt::transparent);
        m_saveButton->setIcon(QIcon(room));
    } else {
        m_saveButton->setIcon(icons::icon(QStringLiteral("pdf"), m_bar->actionColor()));
    }
    m_saveSpinner->setColor(m_bar->actionColor());
    const bool wide = common::isWide(this);
    for (QToolButton *b : {m_printButton, m_saveButton}) {
        b->setToolButtonStyle(wide ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        if (wide) {
            b->setMinimumSize(0, 38);
            b->setMaximumSize(QWIDGETSIZE_MAX, 38);
        } else {
            b->setFixedSize(38, 38);
        }
    }
    if (m_busy) {
        // Where the button draws its icon: alone in the middle, or before its text.
        const int icon = m_saveButton->iconSize().width();
        const int content =
            wide ? icon + 4 + m_saveButton->fontMetrics().horizontalAdvance(m_saveButton->text())
                 : icon;
        const int x = (m_saveButton->width() - content) / 2 + (icon - m_saveSpinner->width()) / 2;
        m_saveSpinner->move(std::max(0, x), (m_saveButton->height() - m_saveSpinner->height()) / 2);
    }
    m_progress->setVisible(m_building > 0);
}

void ReportDetailScreen::building(int delta)
{
    m_building += delta;
    redrawActions();
}

QCoro::Task<QByteArray> ReportDetailScreen::_pdf()
{
    QPointer<ReportDetailScreen> self = this;
    building(+1);
    QByteArray bytes;
    std::exception_ptr failure;
    try {
        // Chosen in a statement of its own: GCC 12 destroys the value a conditional operator
        // yields in an awaiting statement twice.
        std::shared_ptr<const json::value> kept = data() ? m_loader->shared() : nullptr;
        bytes = co_await buildPdf(std::move(kept), m_range, Shop::data, m_info.title);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->building(-1);
    if (failure)
        std::rethrow_exception(failure);
    co_return bytes;
}

QCoro::Task<void> ReportDetailScreen::_download()
{
    if (!data() || m_busy)
        co_return;
    QPointer<ReportDetailScreen> self = this;
    m_busy = true;
    redrawActions();
    try {
        // Made before the await, as the design's rule for awaits asks of every value that owns
        // memory (the builder holds the document's closure, the name is a string). Neither is a
        // form GCC 12 is known to miscompile: the closure is made in documentFor, not here.
        Build build = documentFor(self);
        const QString name = fileName(m_info.title, m_range);
        co_await sharePdf(this, build, name);
    } catch (...) {
        if (self && nav::isOpen(self))
            common::toast(self, QStringLiteral("Could not create PDF: ") +
                                    ApiException::textOf(std::current_exception()));
    }
    if (self && nav::isOpen(self)) {
        self->m_busy = false;
        self->redrawActions();
    }
}

QCoro::Task<void> ReportDetailScreen::_print()
{
    if (!data())
        co_return;
    Build build = documentFor(this);
    const QString title = m_info.title;
    co_await printPdf(this, title, build);
}

void ReportDetailScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    redrawActions();
    focusPeriod();
}

void ReportDetailScreen::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    focusPeriod();
}

void ReportDetailScreen::focusPeriod()
{
    const QList<ChipButton *> chips = m_presets->findChildren<ChipButton *>();
    for (ChipButton *chip : chips) {
        if (chip->isSelected()) {
            chip->setFocus();
            return;
        }
    }
    if (!chips.isEmpty())
        chips.first()->setFocus();
}

void ReportDetailScreen::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    redrawActions();
    for (const QPointer<RegisterList> &list : m_lists)
        if (list)
            list->setMaxHeight(listHeight());
    for (const QPointer<ReportTable> &table : m_tables)
        if (table)
            table->setMaxHeight(listHeight());
}

Loader *ReportDetailScreen::loader() const
{
    return m_loader;
}

const json::object *ReportDetailScreen::data() const
{
    if (!m_held || !m_loader || !m_loader->data().is_object())
        return nullptr;
    return &m_loader->data().get_object();
}
