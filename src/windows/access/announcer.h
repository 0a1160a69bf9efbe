#pragma once

// The lines spoken to the player by a screen reader: a status bar that only
// assistive technology sees.

#include <QList>
#include <QWidget>

class QTimer;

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
    void dropSaidLines();

    // Each line is a notification of its own, named before it joins the status
    // bar and shown once: a screen reader hears it from that one change, and
    // never finds a line that it read before under another name. The lines said
    // before the last hide, and go once the status bar is quiet, not while moves
    // come fast; past the last few the oldest goes as the next line comes.
    QList<QWidget *> lines_;
    QTimer *quiet_;
};

// The announcer that speaks for `window`: a dialog's is its owner's, the main
// window's status bar, which shows behind it. A reader may tell a status line
// of a dialog with the dialog's name and opening line first, as context (Orca
// 43 does, for every line); the owner's line it tells alone. A window with no
// owner that has one gets its own.
Announcer *announcerFor(QWidget *window);
