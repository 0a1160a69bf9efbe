#pragma once

// A desktop's workaround: the window frame that the toolkit draws itself on Wayland.

class QWidget;

// Whether the desktop leaves each window's frame to the program, as a Wayland
// compositor does: the toolkit then draws its own title bar, and that one offers
// to maximise every window, whatever its size hints say.
bool programDrawsFrames();

// Puts a frame of the program's own around a fixed-size top-level window, before
// it is shown: a border and a title bar with the window's icon, its title, a close
// button and, where the window's hints ask for one, a minimise button; never a
// maximise button. Dragging the title bar moves the window. The frame takes 4
// pixels at the sides and the bottom, 23 at the top: a window without a layout
// grows by as much and its contents move in, a window with a layout keeps its
// contents clear of it. The window draws no other frame.
void drawOwnFrame(QWidget *window);
