#pragma once

// The arrow keys of a window, given to one handler before the focus can move.

#include <QObject>

#include <functional>

class QWidget;

// Gives the arrow keys pressed in a window, alone or with Ctrl, to one handler,
// before the control that has the focus can use them to move the focus on. Tab,
// Space, Enter and every other key go their usual way. The handler runs through
// runHandler, told whether Ctrl was held.
class ArrowKeys : public QObject
{
public:
    // Watches `window` and its controls that take the focus; lives as long as `window`.
    ArrowKeys(QWidget *window, std::function<void(Qt::Key, bool)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(Qt::Key, bool)> handler_;
};
