// The arrow keys of a window, given to one handler before the focus can move.

#include "platform/arrowkeys.h"

#include "platform/handler.h"

#include <QKeyEvent>
#include <QWidget>

ArrowKeys::ArrowKeys(QWidget *window, std::function<void(Qt::Key)> handler)
    : QObject(window), handler_(std::move(handler))
{
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
}

bool ArrowKeys::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *press = static_cast<QKeyEvent *>(event);
    // Arrows on the keypad carry the keypad modifier; any other modifier makes
    // the key something else.
    if ((press->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto key = Qt::Key(press->key());
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    runHandler([this, key] { handler_(key); });
    return true;
}
