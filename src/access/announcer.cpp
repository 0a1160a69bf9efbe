// The announcer: the status bar whose lines a screen reader speaks as they show.

#include "access/announcer.h"

#include "access/interfaces.h"

#include <QAccessible>
#include <QRegularExpression>

namespace {
constexpr int AnnouncedLines = 4;
} // namespace

Announcer::Announcer(QWidget *window) : QWidget(window)
{
    installAccessibleWidgets();
    setObjectName(QStringLiteral("Announcer"));
    setGeometry(0, 0, 1, 1);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < AnnouncedLines; ++i) {
        auto *line = new QWidget(this);
        line->setGeometry(0, 0, 0, 0);
        line->hide();
        lines_.append(line);
    }
}

// The line shows in the next notification, the one before it hides: screen
// readers speak a notification that shows, and read the status bar as the
// lines that show. A hidden line also has no size, so that a reader that asks
// where it is knows that it is not on the screen.
void Announcer::announce(const QString &line)
{
    if (last_ >= 0) {
        lines_[last_]->hide();
        lines_[last_]->resize(0, 0);
    }
    last_ = (last_ + 1) % lines_.size();
    lines_[last_]->setAccessibleName(line);
    lines_[last_]->resize(1, 1);
    lines_[last_]->show();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent spoken(lines_[last_], line);
    QAccessible::updateAccessibility(&spoken);
#endif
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
    auto *told = window->findChild<QWidget *>(ToldLineName, Qt::FindDirectChildrenOnly);
    if (!told) {
        // Named before it joins the window: the toolkit may make its accessible
        // object, by the name, as soon as it is a child there.
        told = new QWidget;
        told->setObjectName(ToldLineName);
        told->setParent(window);
        told->setGeometry(0, 0, 1, 1);
        told->setFocusPolicy(Qt::NoFocus);
        told->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    told->setAccessibleName(inWords(line));
    told->show();
}

QString toldWithWindow(const QWidget *window)
{
    const auto *told = window->findChild<QWidget *>(ToldLineName, Qt::FindDirectChildrenOnly);
    return told ? told->accessibleName() : QString();
}

QString Announcer::lastLine() const
{
    return last_ >= 0 ? lines_[last_]->accessibleName() : QString();
}
