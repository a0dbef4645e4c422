/*
 * Holds the simple widgets of the sign-in and information screens. AppBar is a title row whose
 * back button asks the enclosing Navigator to go back. Loader runs an async load the first time it
 * is shown and again on F5 or retry. It swaps one child view between a spinner, an ErrorView and
 * the caller's builder output. Hero paints the navy wordmark header. Field, StateDrop and
 * LogoPicker are form inputs, each with a hidden error label under it that shows only when given
 * non-empty text.
 */
#include "interim.h"

#include "api.h"
#include "components/app_loader.h"
#include "glyphs.h"
#include "nav.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace interim {

AppBar::AppBar(const QString &title, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setProperty("appBar", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    // A smaller left margin lets the back icon sit near the edge, while the title keeps 12 pixels
    // on the right.
    row->setContentsMargins(6, 0, 12, 0);
    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(glyphs::icon(QStringLiteral("arrow_back"), Qt::white, 22));
    back->setIconSize(QSize(22, 22));
    connect(back, &QToolButton::clicked, this, [this] {
        // Does nothing when the widget is not inside a Navigator.
        if (auto *n = nav::Navigator::of(this))
            n->back();
    });
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("appBarTitle"));
    label->setProperty("appBarTitle", true);
    row->addWidget(back);
    // The title takes stretch 1, so it fills the row after the back button.
    row->addWidget(label, 1);
}

QString ErrorView::textOf(std::exception_ptr error)
{
    try {
        // A null pointer skips the rethrow and falls through to the generic message.
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException &e) {
        // ApiException is caught before std::exception, so its message is shown rather than
        // what().
        return e.message;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

ErrorView::ErrorView(std::exception_ptr error, std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorView"));
    auto *col = new QVBoxLayout(this);
    col->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel(this);
    icon->setPixmap(glyphs::pixmap(QStringLiteral("cloud_off"), QColor(theme::muted), 48));
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(textOf(error), this);
    text->setObjectName(QStringLiteral("errorText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *button = new QPushButton(QStringLiteral("Retry"), this);
    button->setObjectName(QStringLiteral("retryButton"));
    // Retry runs whatever callback the owner passed in. Loader passes its own reload.
    connect(button, &QPushButton::clicked, this, [retry] { retry(); });
    col->addWidget(icon);
    col->addWidget(text);
    col->addSpacing(8);
    col->addWidget(button, 0, Qt::AlignCenter);
}

Loader::Loader(Load load, Builder builder, QWidget *parent)
    : QWidget(parent), m_load(std::move(load)), m_builder(std::move(builder)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("loader"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // WidgetWithChildrenShortcut makes F5 fire only while focus is in the loader or one of its
    // children.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { reload(); });
    // m_loading starts true and there is no data yet, so the first view is the spinner.
    rebuild();
}

void Loader::showEvent(QShowEvent *)
{
    // Only the first show starts a load. Later reloads come from F5 or a retry callback.
    if (m_started)
        return;
    m_started = true;
    reload();
}

QCoro::Task<void> Loader::reload()
{
    // The widget can be destroyed while the load is suspended. self turns null then, and the code
    // after each co_await checks it before touching members.
    QPointer<Loader> self = this;
    m_loading = true;
    m_error = nullptr;
    // With data from an earlier load, this rebuild shows the builder's view of the old data rather
    // than the spinner.
    rebuild();
    try {
        json::value data = co_await m_load();
        if (!self)
            co_return;
        m_data = std::move(data);
    } catch (...) {
        if (!self)
            co_return;
        // m_data is left as it was, so after a failed reload the old data keeps being shown and
        // the error view appears only when no load has ever succeeded.
        m_error = std::current_exception();
    }
    m_loading = false;
    rebuild();
}

void Loader::rebuild()
{
    if (m_view) {
        // Hidden at once, so the old and new views are never seen together. deleteLater frees the
        // old one only after the current event finishes.
        m_view->hide();
        m_view->deleteLater();
    }
    if (m_loading && !m_data) {
        auto *holder = new QWidget(this);
        auto *col = new QVBoxLayout(holder);
        col->addWidget(new AppLoader(130, holder), 0, Qt::AlignCenter);
        m_view = holder;
    } else if (m_error && !m_data) {
        m_view = new ErrorView(
            m_error, [this] { reload(); }, this);
    } else {
        // Before any success the builder gets a default json::value. The builder's widget is
        // reparented here, so the loader owns it.
        m_view = m_builder(m_data ? *m_data : json::value(), [this] { reload(); });
        m_view->setParent(this);
    }
    m_layout->addWidget(m_view);
    m_view->show();
}

} // namespace interim

#include <QPainter>
#include <QPainterPath>

namespace interim {

Hero::Hero(int topInset, bool otpStep, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_topInset(topInset)
{
    setObjectName(QStringLiteral("loginHero"));
    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("heroBackButton"));
    back->setIcon(glyphs::icon(QStringLiteral("arrow_back"), Qt::white, 22));
    back->setIconSize(QSize(22, 22));
    back->setFixedSize(40, 40);
    back->setStyleSheet(QStringLiteral(
        "QToolButton { background: rgba(255,255,255,0.15); border: none; border-radius: 20px; }"));
    // Placed by hand instead of by a layout, 8 pixels below the top inset.
    back->move(16, topInset + 8);
    connect(back, &QToolButton::clicked, this, [onBack] {
        if (onBack)
            onBack();
    });
    m_back = back;
    setOtpStep(otpStep);
}

void Hero::setOtpStep(bool otpStep)
{
    // The button is visible only on the code step.
    m_back->setVisible(otpStep);
}

void Hero::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Moving the top edge 10 pixels above the widget pushes the upper rounded corners out of view,
    // so only the bottom corners look rounded.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, -10, 0, 0), 8, 8);
    p.fillPath(shape, QColor(theme::navy));
    QFont f = font();
    f.setPixelSize(40);
    f.setWeight(QFont::Black);
    p.setFont(f);
    const QFontMetrics fm(f);
    const QString a = QStringLiteral("Vel"), b = QStringLiteral("mora");
    // Both parts are measured together, so "Vel" and "mora" are centred as one word.
    const int w = fm.horizontalAdvance(a + b);
    const double x = (width() - w) / 2.0;
    // The baseline comes from the same offsets as the start of sizeHint's height. For example, a
    // topInset of 24 puts it at 194 plus the font's ascent.
    const double y = m_topInset + 6 + 44 + 120 + fm.ascent();
    p.setPen(Qt::white);
    p.drawText(QPointF(x, y), a);
    p.setPen(QColor(theme::amber));
    // "mora" starts where the advance of "Vel" ends, so the two colours join without a gap.
    p.drawText(QPointF(x + fm.horizontalAdvance(a), y), b);
}

} // namespace interim

#include "common.h"
#include "meta.h"

#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace interim {

Field::Field(const QString &label, int maxLines, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("field"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    col->setSpacing(4);
    auto *l = new QLabel(label, this);
    l->setObjectName(QStringLiteral("label"));
    l->setProperty("fieldLabel", true);
    col->addWidget(l);
    // A value of 1 builds a single-line edit. Any other value builds a plain-text edit and text()
    // reads from it.
    if (maxLines == 1) {
        m_line = new QLineEdit(this);
        m_line->setObjectName(QStringLiteral("input"));
        m_line->setMinimumHeight(38);
        col->addWidget(m_line);
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setObjectName(QStringLiteral("input"));
        // Tab moves focus to the next field instead of typing a tab character.
        m_multi->setTabChangesFocus(true);
        // Sized to hold maxLines lines plus 20 pixels of padding. For example, 3 lines at a
        // 17-pixel spacing give 71.
        m_multi->setFixedHeight(m_multi->fontMetrics().lineSpacing() * maxLines + 20);
        col->addWidget(m_multi);
    }
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    m_error->hide();
    col->addWidget(m_error);
}

Field *Field::setRequired(bool required)
{
    // Appends the marker to whatever the label shows now. false leaves the label as it is and does
    // not remove a marker added earlier.
    if (required)
        if (auto *l = findChild<QLabel *>(QStringLiteral("label")))
            l->setText(l->text() + QStringLiteral(" *"));
    return this;
}

Field *Field::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    return this;
}

QString Field::errorText() const
{
    return m_error->text();
}

Field *Field::setMaxLength(int n)
{
    // Only single-line fields have a length limit. On multi-line fields this and setDigitsOnly do
    // nothing.
    if (m_line)
        m_line->setMaxLength(n);
    return this;
}

Field *Field::setDigitsOnly(int maxDigits)
{
    if (m_line)
        m_line->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), m_line));
    return this;
}

QString Field::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void Field::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

StateDrop::StateDrop(const QString &label, const QString &value,
                     std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stateDrop"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    col->setSpacing(4);
    auto *l = new QLabel(label, this);
    l->setProperty("fieldLabel", true);
    col->addWidget(l);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("combo"));
    m_combo->setMinimumHeight(38);
    for (const json::value &entry : Meta::states()) {
        // Entries that are not objects are skipped, so they get no item.
        if (!entry.is_object())
            continue;
        const QString code = common::str(entry.get_object(), "code");
        // Shows "code - name" and keeps the code as item data, which findData and onChanged use.
        m_combo->addItem(code + QStringLiteral(" - ") + common::str(entry.get_object(), "name"),
                         code);
    }
    // A value that is not in the list gives index -1, which leaves the box with no selection.
    m_combo->setCurrentIndex(m_combo->findData(value));
    col->addWidget(m_combo);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("fieldError", true);
    m_error->hide();
    col->addWidget(m_error);
    // activated fires only on a user's choice, so the initial setCurrentIndex does not call
    // onChanged.
    connect(m_combo, &QComboBox::activated, this,
            [this, onChanged](int i) { onChanged(m_combo->itemData(i).toString()); });
}

void StateDrop::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

QString StateDrop::errorText() const
{
    return m_error->text();
}

LogoPicker::LogoPicker(std::optional<QString> file, std::function<void(QString)> onPicked,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("logoPicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_preview = new QLabel(this);
    m_preview->setFixedSize(64, 64);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(QStringLiteral("background: #EEF1F6; border-radius: 8px;"));
    auto *col = new QVBoxLayout();
    auto *button = new QPushButton(QStringLiteral("Shop logo"), this);
    button->setObjectName(QStringLiteral("logoButton"));
    button->setIcon(glyphs::icon(QStringLiteral("image"), QColor(theme::brand), 18));
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("fieldError", true);
    m_error->hide();
    col->addStretch(1);
    col->addWidget(button, 0, Qt::AlignLeft);
    col->addWidget(m_error);
    col->addStretch(1);
    row->addWidget(m_preview);
    row->addLayout(col);
    connect(button, &QPushButton::clicked, this, [this, onPicked]() -> QCoro::Task<void> {
        QPointer<LogoPicker> self = this;
        // The path comes back only after the picker closes. self guards against the widget being
        // deleted while it is open, and an empty result calls nothing.
        const auto path = co_await pickLogoImage(this);
        // The preview is left alone here. It changes only when setFile is called.
        if (self && path)
            onPicked(*path);
    });
    setFile(file);
}

void LogoPicker::setFile(std::optional<QString> file)
{
    QImageReader reader(file.value_or(QString()));
    // No file, or a file that cannot be read as an image, gives a null image and the placeholder.
    const QImage image = file ? reader.read() : QImage();
    if (image.isNull()) {
        m_preview->setPixmap(glyphs::pixmap(QStringLiteral("store"), QColor(theme::muted), 40));
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(
        image.scaled(64, 64, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
}

void LogoPicker::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

QString LogoPicker::errorText() const
{
    return m_error->text();
}

} // namespace interim
