#pragma once

// Labels as screen readers should find them: a clock read on request, a shadow
// not found at all. Their accessible interfaces are in access/interfaces.cpp.

#include <QLabel>

// A label whose text changes often, such as a clock. Screen readers find it as
// a label under its fixed accessible name, which the layout sets, and read its
// text when they ask for it; its changes are never announced.
class ClockLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClockLabel(QWidget *parent = nullptr);
};

// A label drawn only for its look, such as a title's shadow under the title:
// screen readers do not find it, so that they read the title once.
class ShadowLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ShadowLabel(QWidget *parent = nullptr);
};
