#pragma once

// The flat button.

#include <QToolButton>

// A flat button: drawn without a border until the mouse is over it. It takes
// the keyboard focus by Tab only, so that a click leaves the focus where it was,
// and while it has the focus Space or Enter presses it. Its focus frame shows
// only once a key has moved the focus.
class SpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SpeedButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
