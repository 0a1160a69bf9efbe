#pragma once

// The error message box.

#include <QString>

#include <functional>

class QWidget;

// The error message box: a modal box with the error icon and one OK button.
// Tests replace what it does through setMessageBoxHandler.
using MessageBoxHandler = std::function<void(const QString &title, const QString &text)>;

void showErrorBox(const QString &title, const QString &text);

// Installs a replacement (an empty handler restores the real box); returns the old one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler next);
