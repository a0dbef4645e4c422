/*
 * Lets Enter or Return click an enabled button that holds the keyboard focus.
 */
#include "components/tap.h"

#include <QKeyEvent>

void Tap::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}
