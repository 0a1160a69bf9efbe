// The panel: a bevelled, coloured area with a caption that reports clicks.

#include "platform/panel.h"

#include <QMouseEvent>

Panel::Panel(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window); // not the parent's: a panel has a colour of its own
    setFocusPolicy(Qt::NoFocus);
}

void Panel::setColor(const QColor &color)
{
    // Every move recolours all sixteen cells; a new palette costs far more than the
    // comparison, and most cells keep their colour.
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::Window) == color)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Panel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    event->accept();
}

// A click is a left press and release both inside the panel.
void Panel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}
