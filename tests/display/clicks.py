"""Clicks in a batch, each sent once the one before it has reached the program.

A window manager that focuses a window on a click (openbox does) grabs the button on
it synchronously: the server freezes pointer input at the press until the window
manager has focused and raised the window and sends the click on. The server then
hands out the events frozen meanwhile at the pointer's position of that moment, not
where they were made: clicks sent in one go behind a late answer all land where the
last of them points (xdotool's warps and XTest motion alike). On a busy machine the
window manager answers late, and a batch of clicks ends on one cell. So each click
goes only once no client holds the pointer any more: the one before it has been
handed to the program where it was made."""

import ctypes
import time

from checks import check

_XLIB = None
_GRAB_SUCCESS, _GRAB_MODE_ASYNC = 0, 1


def _xlib():
    global _XLIB
    if _XLIB is None:
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst = ctypes.CDLL("libXtst.so.6")
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _XLIB = (x11, xtst)
    return _XLIB


def _window_under_pointer(x11, dpy):
    window = x11.XDefaultRootWindow(dpy)
    child, ignored, number = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_int()
    while x11.XQueryPointer(dpy, window, ctypes.byref(ignored), ctypes.byref(child), ctypes.byref(number),
                            ctypes.byref(number), ctypes.byref(number), ctypes.byref(number),
                            ctypes.byref(ctypes.c_uint())) and child.value:
        window = child.value
    return window


def _wait_pointer_free(x11, dpy, timeout):
    """Waits until no client holds the pointer: a grab of our own succeeds, and ends at
    once. It grabs the window under the pointer, so that no window sees the pointer
    leave and come back."""
    deadline = time.monotonic() + timeout
    while x11.XGrabPointer(dpy, _window_under_pointer(x11, dpy), 0, 0, _GRAB_MODE_ASYNC, _GRAB_MODE_ASYNC,
                           0, 0, 0) != _GRAB_SUCCESS:
        check(time.monotonic() < deadline, f"the pointer was still held by a client after {timeout} s")
        time.sleep(0.005)
    x11.XUngrabPointer(dpy, 0)


def pointer_clicks(display, points, button=1, timeout=15):
    """Clicks at each point in turn as a mouse does (a motion there, a press, a release),
    each once the click before it has reached its window; returns when the last has."""
    x11, xtst = _xlib()
    dpy = x11.XOpenDisplay(display.encode())
    check(dpy, f"cannot open the display {display}")
    try:
        for x, y in points:
            _wait_pointer_free(x11, dpy, timeout)
            xtst.XTestFakeMotionEvent(dpy, -1, x, y, 0)
            xtst.XTestFakeButtonEvent(dpy, button, 1, 0)
            x11.XSync(dpy, 0)
            time.sleep(0.01)
            xtst.XTestFakeButtonEvent(dpy, button, 0, 0)
        _wait_pointer_free(x11, dpy, timeout)
        x11.XSync(dpy, 0)
    finally:
        x11.XCloseDisplay(dpy)


def key_chord(display, *keys):
    """Presses the keys (keysym names: "Shift_L", "F10") in turn and releases them
    in the other order, as a hand does: the keys' own keycodes, with no modifier
    added. (xdotool key shift+F10 looks up the keycode and modifiers that give the
    keysym F10 under Shift, which some keymaps give with Alt as well.)"""
    x11, xtst = _xlib()
    dpy = x11.XOpenDisplay(display.encode())
    check(dpy, f"cannot open the display {display}")
    try:
        codes = [x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(key.encode())) for key in keys]
        check(all(codes), f"no keycode for each of {keys} on the display: {codes}")
        for code in codes:
            xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
        for code in reversed(codes):
            xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
        x11.XSync(dpy, 0)
    finally:
        x11.XCloseDisplay(dpy)
