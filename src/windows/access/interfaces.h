#pragma once

// How screen readers are told of the program's own widgets: the factory of their
// accessible interfaces, and what a reader is given of a text.

#include <QString>

class QWidget;

// Makes the program's own widgets known to screen readers as what they are: the
// labels (access/labels.h), the announcer's status bar and lines
// (access/announcer.h), the text fields (platform/edit.h), the pictures with a
// name, the board, the windows. The labels and the announcer call it as they
// are made, the Top 10 before it makes its fields.
void installAccessibleWidgets();

// Screen readers find `board` as the board: a canvas under its own name, whose
// child panels are its cells, each read by its name. Called once the board is
// set up; what a reader was told of them before is made anew.
void readAsBoard(QWidget *board);

// The object name of the line that a window tells as it opens (tellWithWindow),
// which the accessible widgets make a label.
inline const QLatin1String ToldLineName("ToldWithWindow");
// The object name of each line that the announcer shows, which the accessible
// widgets make a notification.
inline const QLatin1String AnnouncedLineName("AnnouncedLine");

// The property of a read-only text field that a screen reader hears by its name
// alone: the name says all that the field shows, and the field offers no text of
// its own, which a reader would say after a pause, as a line of its own.
inline constexpr char HeardByNameProperty[] = "heardByName";

// What a screen reader is given of a text: each NUL, which the accessibility bus
// cannot carry and would cut the text at, as the symbol that shows a NUL.
QString accessibleText(const QString &text);

// Menu items whose status tip says what they do: screen readers find the tip
// as the item's description.
void describeMenuItemsByStatusTip();
