#pragma once

#include <QLabel>

// A label whose text changes often, such as a clock. Screen readers read it
// under its fixed accessible name, which the layout sets, with its text as the
// value; its changes are never announced.
class ClockLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClockLabel(QWidget *parent = nullptr);
};
