// The names that screen readers give the controls: their own, or the captions.

#include "access/readername.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace {
// What the control shows as its name: a window's title, a button's or menu item's text.
QString captionOf(const QObject *control)
{
    if (const auto *action = qobject_cast<const QAction *>(control))
        return QString(action->text()).remove(QLatin1Char('&'));
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return QString(button->text()).remove(QLatin1Char('&'));
    if (const auto *widget = qobject_cast<const QWidget *>(control); widget && widget->isWindow())
        return widget->windowTitle();
    return {};
}

// Whether the player's screen reader reads the captions as they stand, and the
// menu items' descriptions after them: the translation says so for its language,
// as Japanese does.
bool readersHearCaptions()
{
    return ReaderName::tr("names of their own",
                                       "how a screen reader hears the controls: \"captions\" where it reads "
                                       "the captions as they stand, with the menu items' descriptions")
           == QLatin1String("captions");
}
} // namespace

void nameForScreenReaders(QObject *control, const QString &name)
{
    // Read as the captions, the controls are told as the toolkit tells them.
    if (readersHearCaptions() && name == captionOf(control))
        return;
    if (auto *widget = qobject_cast<QWidget *>(control))
        widget->setAccessibleName(name);
    else
        control->setProperty(ReaderNameProperty, name);
}
