#pragma once

// The names that screen readers give the controls, in the player's language.

#include <QCoreApplication>

// The translations' context of the names that screen readers give the controls.
class ReaderName
{
    Q_DECLARE_TR_FUNCTIONS(ReaderName)
};

// The property of a menu item that holds its name for screen readers, when it is
// not the caption.
inline constexpr char ReaderNameProperty[] = "readerName";

// Screen readers name `control` (a widget or a menu item) `name`, in the player's
// language, a name a voice says right; its caption on the screen stays as it is.
void nameForScreenReaders(QObject *control, const QString &name);
