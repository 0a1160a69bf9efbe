// The program's start on the platform: the display server, the plugins' search and
// the line that says why the toolkit could not start.

#include "platform/startup.h"

#include "platform/application.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <langinfo.h>

namespace {

// The game's pixel layout and centring are made for X11: where an X server is
// there (Xwayland included) it is used; a Wayland desktop without one still runs it.
void choosePlatform()
{
    if (!qgetenv("QT_QPA_PLATFORM").isEmpty())
        return;
    if (!qgetenv("DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!qgetenv("WAYLAND_DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "wayland");
}

bool needsDisplayServer()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

// A line of the program's own, in the player's language: these come before the
// application object, which would install the translation, exists or has started.
QString said(const char *text)
{
    const QString translated = playerTranslation().translate("Start", text);
    return translated.isEmpty() ? QString::fromUtf8(text) : translated;
}

[[noreturn]] void cannotStart(const QString &why)
{
    std::fprintf(stderr, "tilvaro: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// What the toolkit says while the application object starts. Its messages wait
// here: when it cannot start it would print several lines and abort with a core
// dump; the player gets one line that says why instead.
struct StartMessage
{
    QByteArray category;
    QString text;
};

QList<StartMessage> &startMessages()
{
    static QList<StartMessage> messages;
    return messages;
}

// The package that holds a platform plugin the toolkit did not find, where the
// system's packages do not bring it along with the toolkit itself.
QString packageOfPlatform(QStringView platform)
{
    if (platform.startsWith(u"wayland"))
        return QStringLiteral("qt6-wayland");
    return {};
}

QString cannotOpen(const char *variable)
{
    const QString display = qEnvironmentVariable(variable);
    if (display.isEmpty())
        return said(QT_TRANSLATE_NOOP("Start", "cannot open the display: %1 is not set")).arg(QLatin1String(variable));
    return said(QT_TRANSLATE_NOOP("Start", "cannot open the display '%1'")).arg(display);
}

// The line that says why the toolkit could not start. The display is named only
// when the platform plugin was there and could not connect to it; otherwise the
// toolkit's own reason, and how to mend it where that is known. The toolkit tells
// these causes apart in the texts of its messages alone.
QString startFailure(const QString &fatal)
{
    static const QRegularExpression notFound(
        QStringLiteral(R"re(^Could not find the Qt platform plugin "([^"]*)")re"));
    QString reason;
    QString missing;
    for (const StartMessage &message : std::as_const(startMessages())) {
        if (message.category == "qt.qpa.xcb" && message.text.startsWith(u"could not connect to display"))
            return cannotOpen("DISPLAY");
        if (message.text.startsWith(u"Failed to create wl_display"))
            return cannotOpen("WAYLAND_DISPLAY");
        if (message.category == "qt.qpa.plugin" && reason.isEmpty()) {
            reason = message.text;
            if (const QRegularExpressionMatch match = notFound.match(reason); match.hasMatch())
                missing = match.captured(1);
        }
    }
    if (reason.isEmpty())
        reason = fatal.section(u'\n', 0, 0);
    // An empty folder only means the toolkit's own plugin folders.
    reason.remove(QStringLiteral(" in \"\""));
    if (reason.endsWith(u'.'))
        reason.chop(1);

    if (const QString package = packageOfPlatform(missing); !package.isEmpty())
        return said(QT_TRANSLATE_NOOP("Start", "cannot start: %1; install the package %2")).arg(reason, package);
    static const QRegularExpression available(QStringLiteral(R"(Available platform plugins are: ([^\n]*?)\.?\n)"));
    if (const QRegularExpressionMatch match = available.match(fatal); match.hasMatch())
        return said(QT_TRANSLATE_NOOP("Start", "cannot start: %1 (platforms available: %2)")).arg(reason, match.captured(1));
    return said(QT_TRANSLATE_NOOP("Start", "cannot start: %1")).arg(reason);
}

void startMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        cannotStart(startFailure(message));
    startMessages() << StartMessage{context.category, message};
}

// A newer at-spi (Debian unstable's 2.62) asks each application for a bus of
// its own by GetApplicationBusAddress, which the toolkit's accessibility bridge
// does not answer: the caller takes the error as "none" and goes on over the
// shared accessibility bus, as before, and the toolkit warns of the call each
// time the bus is up. That one warning tells the player of nothing wrong, so it
// alone is left out; every other message goes to the toolkit's own handler.
QtMessageHandler toolkitMessageHandler = nullptr;

void playMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "qt.accessibility.atspi") == 0
        && message.startsWith(
            QLatin1String(R"(AtSpiAdaptor::applicationInterface does not implement "GetApplicationBusAddress")")))
        return;
    toolkitMessageHandler(type, context, message);
}

// Plugins come from the toolkit's own folders, and from QT_PLUGIN_PATH, which is
// the player's own. The toolkit would also search the executable's folder, which
// is not always the player's (a copy in a folder that a group shares): a plugin
// planted there would run as the player. The program's built-in qt.conf keeps
// the toolkit from reading one beside the executable; the folder is taken out of
// the search here, before the application object loads the first plugin. The
// toolkit takes out, as it starts, only a folder that it searched before: the
// folder is named to it for that moment through QT_PLUGIN_PATH.
void searchNoPluginsBesideTheExecutable(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const bool wasSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray environment = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder));
    QStringList paths = QCoreApplication::libraryPaths();
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
    if (wasSet)
        qputenv("QT_PLUGIN_PATH", environment);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

} // namespace

// The toolkit works in UTF-8: under a locale of another character set, LANG
// unset included (a container, su -), it would switch the character type to
// UTF-8 itself and warn of it at every start. The program makes that switch
// first, in the environment that the toolkit reads: the locale's own UTF-8
// variant where it is installed, else C.UTF-8. The other categories stay, and
// with them the player's language.
void useUtf8Characters()
{
    std::setlocale(LC_ALL, "");
    const QByteArray codeset = nl_langinfo(CODESET);
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 || codeset.compare("utf8", Qt::CaseInsensitive) == 0) {
        std::setlocale(LC_ALL, "C");
        return;
    }
    QByteArray utf8 = std::setlocale(LC_CTYPE, nullptr);
    utf8.truncate(utf8.indexOf('.') < 0 ? utf8.size() : utf8.indexOf('.'));
    utf8.truncate(utf8.indexOf('@') < 0 ? utf8.size() : utf8.indexOf('@'));
    utf8 += ".UTF-8";
    if (std::setlocale(LC_CTYPE, utf8.constData()) == nullptr)
        utf8 = "C.UTF-8";
    std::setlocale(LC_ALL, "C");
    // LC_ALL would outweigh LC_CTYPE: every other category takes its value instead.
    if (const QByteArray all = qgetenv("LC_ALL"); !all.isEmpty()) {
        for (const char *category : {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME",
                                     "LC_ADDRESS", "LC_IDENTIFICATION", "LC_MEASUREMENT", "LC_NAME", "LC_PAPER",
                                     "LC_TELEPHONE"})
            qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_CTYPE", utf8);
}

void prepareToolkitStart(const QString &folder)
{
    searchNoPluginsBesideTheExecutable(folder);
    choosePlatform();
    if (needsDisplayServer() && qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty())
        cannotStart(said(QT_TRANSLATE_NOOP("Start", "no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set")));

    // Through shared memory, every repaint of the window ends in a completion event
    // that wakes the toolkit's X thread and then the main one: ten times a second
    // more while the clock runs. The window is small enough to go through the wire.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");

    qInstallMessageHandler(startMessageHandler);
}

void finishToolkitStart(const QString &folder)
{
    qInstallMessageHandler(nullptr);
    toolkitMessageHandler = qInstallMessageHandler(playMessageHandler);
    // Later plugins too, whatever the toolkit did at its start.
    if (!folder.isEmpty())
        QCoreApplication::removeLibraryPath(folder);
    for (const StartMessage &message : std::as_const(startMessages()))
        std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
    startMessages().clear();
    // Without them the menu and the ten-hour message would show empty boxes for
    // their Japanese letters: the player is told which package brings them.
    if (!layoutFontsInstalled())
        std::fprintf(stderr, "tilvaro: %s\n",
                     said(QT_TRANSLATE_NOOP("Start", "no font found for the game's Japanese texts: install the package %1"))
                         .arg(layoutFontsPackage())
                         .toLocal8Bit()
                         .constData());
}
