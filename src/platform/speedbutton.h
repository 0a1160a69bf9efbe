#pragma once

#include <QToolButton>

// A flat button: drawn without a border until the mouse is over it, and never
// taking the keyboard focus, so that no key presses it.
class SpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SpeedButton(QWidget *parent = nullptr) : QToolButton(parent)
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
    }
};
