// The labels that screen readers find as a clock or not at all.

#include "access/labels.h"

#include "access/interfaces.h"

ShadowLabel::ShadowLabel(QWidget *parent) : QLabel(parent)
{
    installAccessibleWidgets();
}

// A label with an accessible name of its own announces no change of its text;
// the name stays as the layout sets it.
ClockLabel::ClockLabel(QWidget *parent) : QLabel(parent)
{
    installAccessibleWidgets();
}
