// The arrow keys of a window, given to one handler before the focus can move.

#include "platform/arrowkeys.h"

#include "platform/handler.h"

#include <QKeyEvent>
#include <QWidget>

ArrowKeys::ArrowKeys(QWidget *window, std::function<void(Qt::Key, bool)> handler)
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
    // Arrows on the keypad carry the keypad modifier; any modifier but Ctrl
    // makes the key something else.
    const Qt::KeyboardModifiers held = press->modifiers() & ~Qt::KeypadModifier;
    if (held != Qt::NoModifier && held != Qt::ControlModifier)
        return false;
    const bool withControl = held == Qt::ControlModifier;
    const auto key = Qt::Key(press->key());
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    runHandler([this, key, withControl] { handler_(key, withControl); });
    return true;
}
