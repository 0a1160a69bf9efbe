#pragma once

// The bevel: a lowered box line around other controls.

#include <QFrame>

// A bevel frame: a lowered box line around other controls, with nothing inside.
class Bevel : public QFrame
{
    Q_OBJECT

public:
    explicit Bevel(QWidget *parent = nullptr) : QFrame(parent)
    {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Sunken);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};
