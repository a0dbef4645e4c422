#include "ui/plain_labels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace plainLabels {

namespace {

class Guard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every widget is polished once before it is shown; the choice made then holds for
        // every text the label gets later.
        if (event->type() == QEvent::Polish)
            if (auto *label = qobject_cast<QLabel *>(watched);
                label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

void install(QApplication &app)
{
    const QString name = QStringLiteral("plainLabels");
    if (app.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *guard = new Guard(&app);
    guard->setObjectName(name);
    app.installEventFilter(guard);
}

} // namespace plainLabels
