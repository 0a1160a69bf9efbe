// The flat button.

#include "platform/speedbutton.h"

#include <QKeyEvent>

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    // A click takes the focus, so that a name still being composed in an input
    // method is committed to its field before the button's handler reads it:
    // every input method commits when the focus leaves the field, while fcitx5's
    // frontend ignores QInputMethod::commit(), the toolkit's own request.
    setFocusPolicy(Qt::StrongFocus);
}

// Space is the toolkit's own; Enter presses the button too, as it does every
// other focused button. The form around it has no default button for Enter.
void SpeedButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}
