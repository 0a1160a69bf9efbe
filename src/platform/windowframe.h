#pragma once

class QWidget;

// Whether the desktop leaves each window's frame to the program, as a Wayland
// compositor does: the toolkit then draws its own title bar, and that one offers
// to maximise every window, whatever its size hints say.
bool programDrawsFrames();

// Puts a frame of the program's own around a fixed-size top-level window, before
// it is shown: a border and a title bar with the window's icon, its title, and a
// minimise and a close button, no maximise. Dragging the title bar moves the
// window. The window grows by the frame (4 pixels at the sides and the bottom,
// 23 at the top) and its contents move in by as much; it draws no other frame.
void drawOwnFrame(QWidget *window);
