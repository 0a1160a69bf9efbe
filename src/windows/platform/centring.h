#pragma once

// A window centred on its screen, frame included.

class QPoint;
class QWidget;

// Moves a window so that the middle of its frame lies on `point`.
void centreFrameOn(QWidget *window, const QPoint &point);

// Shows a top-level window centred on its screen, frame included. The frame is
// known only once the window manager has put it around the window: the window is
// centred again then, once.
void showCentred(QWidget *window);
