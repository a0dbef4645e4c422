#pragma once
// A titled white panel of the desktop layout: icon, title and an optional grey subtitle on one
// line (cut with an ellipsis), an optional trailing control at the right, then the child.

#include "components/surface.h"

#include <QMargins>

class DeskPanel : public Surface {
    Q_OBJECT
public:
    DeskPanel(const QString &title, const QString &icon, const QColor &iconColor, QWidget *child,
              const QString &subtitle = {}, QWidget *trailing = nullptr,
              QMargins padding = QMargins(14, 12, 14, 14), QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    // The head line as drawn at the current width.
    QString headText() const;
    QWidget *child() const { return m_child; }

private:
    QString m_title;
    QString m_subtitle;
    QWidget *m_child;
    QWidget *m_head;
};
