#pragma once

#include <QCoreApplication>
#include <QLabel>

// Makes the classes below, and the text fields (platform/edit.h), known to screen
// readers as what they are. Their constructors call it.
void installAccessibleWidgets();

// What a screen reader is given of a text: each NUL, which the accessibility bus
// cannot carry and would cut the text at, as the symbol that shows a NUL.
QString accessibleText(const QString &text);

// A label whose text changes often, such as a clock. Screen readers find it as
// a label under its fixed accessible name, which the layout sets, and read its
// text when they ask for it; its changes are never announced.
class ClockLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClockLabel(QWidget *parent = nullptr);
};

// A label drawn only for its look, such as a title's shadow under the title:
// screen readers do not find it, so that they read the title once.
class ShadowLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ShadowLabel(QWidget *parent = nullptr);
};

// The translations' context of the names that screen readers give the controls.
class ReaderName
{
    Q_DECLARE_TR_FUNCTIONS(ReaderName)
};

// Screen readers name `control` (a widget or a menu item) `name`, in the player's
// language; its caption on the screen stays as it is. In a language whose
// readers hear the captions as they stand (Japanese: its names are the captions),
// the control is read as the toolkit reads it, a menu item with its description.
void nameForScreenReaders(QObject *control, const QString &name);

// Menu items whose status tip says what they do: screen readers find the tip
// as the item's description.
void describeMenuItemsByStatusTip();

// The line that a screen reader says with `window` as it opens, once, after the
// window's name and kind ("Top 10 dialog. Rank 1 in ..."). The line is a label of
// one transparent pixel in the window's corner, the only one of several words
// there: a reader that says a dialog's description with it says that twice
// (Orca 48 and later, as the dialog's own text and again as its description),
// while every reader says a dialog's lone label once.
void tellWithWindow(QWidget *window, const QString &line);
// The line told with `window`; empty where none is.
QString toldWithWindow(const QWidget *window);

// Lines spoken to the player by a screen reader, whatever control has the
// keyboard focus: the window's status line, which only assistive technology
// sees. Each line is a notification in that status bar; screen readers speak a
// notification when it shows, as they do a desktop's status messages.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    // A status bar of one transparent pixel in the corner of `window` that takes
    // no clicks: screen readers read only the status bar items they find on
    // the screen.
    explicit Announcer(QWidget *window);

    // Speaks `line`, also when it is the line spoken last.
    void announce(const QString &line);
    // The line spoken last; empty before the first.
    QString lastLine() const;

private:
    // A few notifications take the lines in turn, so that a screen reader that
    // comes late to one still finds its own line there.
    QList<QWidget *> lines_;
    qsizetype last_ = -1;
};
