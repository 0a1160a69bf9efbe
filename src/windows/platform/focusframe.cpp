// The focus frame over a control, shown while the keys are in use.

#include "platform/focusframe.h"

#include <QEvent>
#include <QPainter>

FocusFrame::FocusFrame(QWidget *target) : QWidget(target->parentWidget()), target_(target)
{
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->geometry());
    hide();
    // Every key and click in the window passes here first: filters installed
    // later run earlier, and this one lets every event through.
    QWidget *window = target->window();
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child != this)
            child->installEventFilter(this);
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: follow(true); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: follow(false); break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == target_)
            follow(keysInUse_);
        break;
    default: break;
    }
    return false;
}

void FocusFrame::follow(bool keysInUse)
{
    keysInUse_ = keysInUse;
    const bool shown = keysInUse_ && target_->hasFocus();
    if (shown == isVisible())
        return;
    if (shown) {
        setGeometry(target_->geometry());
        raise();
    }
    setVisible(shown);
    emit shownChanged();
}

// Two pixels of the highlight colour just inside the target's edge.
void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
