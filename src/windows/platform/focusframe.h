#pragma once

// The focus frame: where the keyboard is, drawn over a control that draws no
// focus of its own, while the player uses the keyboard.

#include <QWidget>

// A frame over `target`, shown while the target has the keyboard focus and the
// last thing the player did in the window was a key, not a click: a player of
// the mouse sees the window as it always was, a player of the keys sees where
// the keys go. It takes no clicks and no focus, and a screen reader does not see
// it (the target's focus is told by the target).
class FocusFrame : public QWidget
{
    Q_OBJECT

public:
    explicit FocusFrame(QWidget *target);

signals:
    // The frame showed or hid.
    void shownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(bool keysInUse);

    QWidget *target_;
    // Whether the player's last action in the window was a key.
    bool keysInUse_ = false;
};
