// The announcer: the status bar whose lines a screen reader speaks as they show.

#include "access/announcer.h"

#include "access/interfaces.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTimer>

namespace {
// A line for a screen reader alone: named before it joins its window, since the
// toolkit may make its accessible object, by the name, as soon as it is a child
// there; a pixel in size, and no target for the mouse or the keyboard.
QWidget *newSpokenLine(QWidget *parent, const QString &objectName, const QString &line)
{
    auto *spoken = new QWidget;
    spoken->setObjectName(objectName);
    spoken->setAccessibleName(line);
    spoken->setGeometry(0, 0, 1, 1);
    spoken->setFocusPolicy(Qt::NoFocus);
    spoken->setAttribute(Qt::WA_TransparentForMouseEvents);
    spoken->setParent(parent);
    return spoken;
}

// How long the status bar keeps the lines said before the last, after it.
constexpr int QuietMilliseconds = 3000;
// The most lines it keeps, the last included, while lines come without a pause:
// enough for a reader still reading the lines before the last, and a long game
// played without pausing does not keep a line for every move.
constexpr qsizetype KeptLines = 8;
} // namespace

Announcer::Announcer(QWidget *window) : QWidget(window), quiet_(new QTimer(this))
{
    installAccessibleWidgets();
    setObjectName(QStringLiteral("Announcer"));
    setGeometry(0, 0, 1, 1);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    quiet_->setSingleShot(true);
    quiet_->setInterval(QuietMilliseconds);
    connect(quiet_, &QTimer::timeout, this, &Announcer::dropSaidLines);
}

// A screen reader speaks a notification as it shows, and reads the status bar
// as the lines that show: the line said before hides.
void Announcer::announce(const QString &line)
{
    if (!lines_.isEmpty())
        lines_.last()->hide();
    QWidget *said = newSpokenLine(this, AnnouncedLineName, line);
    said->show();
    lines_.append(said);
    while (lines_.size() > KeptLines)
        delete lines_.takeFirst();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent spoken(said, line);
    QAccessible::updateAccessibility(&spoken);
#endif
    quiet_->start();
}

// Hidden lines go while nothing is said, each a change that a reader is told of.
void Announcer::dropSaidLines()
{
    while (lines_.size() > 1)
        delete lines_.takeFirst();
}

namespace {
// A reader says a window's lone label only when it has three words or more
// (Orca counts the words between spaces), and Japanese is written without
// spaces: the line gets one after each ideographic comma and full stop, where
// a voice pauses anyway; a line still shorter ends in zero-width spaces, which
// no voice says.
QString inWords(const QString &line)
{
    static const QRegularExpression unspaced(QStringLiteral("([、。])(?=\\S)"));
    QString spaced = QString(line).replace(unspaced, QStringLiteral("\\1 "));
    for (qsizetype words = spaced.split(u' ', Qt::SkipEmptyParts).size(); words < 3; ++words)
        spaced += QStringLiteral(" \u200B");
    return spaced;
}
} // namespace

void tellWithWindow(QWidget *window, const QString &line)
{
    installAccessibleWidgets();
    const QString words = inWords(line);
    auto *told = window->findChild<QWidget *>(ToldLineName, Qt::FindDirectChildrenOnly);
    if (told)
        told->setAccessibleName(words);
    else
        told = newSpokenLine(window, ToldLineName, words);
    told->show();
}

QString toldWithWindow(const QWidget *window)
{
    const auto *told = window->findChild<QWidget *>(ToldLineName, Qt::FindDirectChildrenOnly);
    return told ? told->accessibleName() : QString();
}

Announcer *announcerFor(QWidget *window)
{
    if (QWidget *owner = window->parentWidget())
        if (auto *ownersOwn = owner->window()->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly))
            return ownersOwn;
    return new Announcer(window);
}

QString Announcer::lastLine() const
{
    return lines_.isEmpty() ? QString() : lines_.last()->accessibleName();
}
