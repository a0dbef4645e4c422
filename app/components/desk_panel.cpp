/*
 * Builds the titled desktop panel: an icon, a HeadLine and an optional trailing control on one
 * row, with the child below. HeadLine decides its visible text in parts(), which both painting and
 * shown() use, so headText() returns exactly what is drawn at the current width. The constructor
 * reparents the trailing control and the child into the panel.
 */
#include "components/desk_panel.h"

#include "components/ui.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Title in heavy ink and, two spaces after it, the subtitle in small grey, kept on one line.
class HeadLine final : public QWidget {
public:
    HeadLine(QString title, QString subtitle, QWidget *parent)
        : QWidget(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle))
    {
        // Ignored width stops a long title from widening the panel; the head line takes whatever
        // width the row leaves it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(24);
    }
    QString shown() const
    {
        const auto [t, s] = parts();
        return s.isEmpty() ? t : t + QStringLiteral("  ") + s;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const auto [t, s] = parts();
        p.setFont(titleFont());
        p.setPen(QColor(theme::inkStrong));
        const QFontMetrics tm(titleFont());
        // Centres the text's ascent-to-descent box vertically within the fixed height.
        const int baseline = (height() + tm.ascent() - tm.descent()) / 2;
        p.drawText(0, baseline, t);
        if (!s.isEmpty()) {
            p.setFont(subFont());
            p.setPen(QColor(theme::slateMuted));
            // The subtitle starts after the title plus two spaces, measured in the title font.
            p.drawText(tm.horizontalAdvance(t + QStringLiteral("  ")), baseline, s);
        }
    }

private:
    static QFont titleFont() { return theme::font(theme::Text::Item); }
    static QFont subFont() { return theme::font(theme::Text::Caption); }
    std::pair<QString, QString> parts() const
    {
        const QFontMetrics tm(titleFont());
        const QFontMetrics sm(subFont());
        const int w = width();
        // When the title alone fills the width, or there is no subtitle, only the title is shown,
        // cut with an ellipsis.
        if (tm.horizontalAdvance(m_title) >= w || m_subtitle.isEmpty())
            return {tm.elidedText(m_title, Qt::ElideRight, w), {}};
        const int rest = w - tm.horizontalAdvance(m_title + QStringLiteral("  "));
        // If the room left is under two ellipsis widths, the subtitle is dropped rather than shown
        // as a bare "…".
        if (rest < sm.horizontalAdvance(QStringLiteral("…")) * 2)
            return {m_title, {}};
        return {m_title, sm.elidedText(m_subtitle, Qt::ElideRight, rest)};
    }

    QString m_title;
    QString m_subtitle;
};

} // namespace

DeskPanel::DeskPanel(const QString &title, const QString &icon, const QColor &iconColor,
                     QWidget *child, const QString &subtitle, QWidget *trailing, QMargins padding,
                     QWidget *parent)
    : Surface(parent), m_title(title), m_subtitle(subtitle), m_child(child)
{
    setObjectName(QStringLiteral("deskPanel"));
    setLook(theme::Surface::Panel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->setSpacing(10);
    auto *head = new QHBoxLayout();
    head->setSpacing(8);
    head->addWidget(ui::iconLabel(icon, 20, iconColor, this));
    m_head = new HeadLine(title, subtitle, this);
    m_head->setObjectName(QStringLiteral("panelHead"));
    head->addWidget(m_head, 1);
    if (trailing) {
        trailing->setParent(this);
        head->addWidget(trailing);
    }
    column->addLayout(head);
    if (child) {
        child->setParent(this);
        // Stretch 1 gives the child all the height left below the head row.
        column->addWidget(child, 1);
    }
}

QString DeskPanel::headText() const
{
    // The cast holds because the constructor only ever stores a HeadLine in m_head.
    return static_cast<HeadLine *>(m_head)->shown();
}
