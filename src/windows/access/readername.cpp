// The names that screen readers give the controls, in the player's language.

#include "access/readername.h"

#include <QWidget>

void nameForScreenReaders(QObject *control, const QString &name)
{
    // A menu item's own name says what it does: no description follows it, which
    // would double the time to hear each item.
    if (auto *widget = qobject_cast<QWidget *>(control))
        widget->setAccessibleName(name);
    else
        control->setProperty(ReaderNameProperty, name);
}
