#pragma once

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
