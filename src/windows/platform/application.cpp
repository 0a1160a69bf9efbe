// The application object: title, look, translations, the end of the program, the error report.

#include "platform/application.h"

#include "base/error.h"
#include "platform/form.h"
#include "platform/messagebox.h"

#include "iconpixels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QPalette>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

static void initResources()
{
    Q_INIT_RESOURCE(tilvaro);
}

namespace {

std::function<void()> &terminateHandler()
{
    static std::function<void()> current;
    return current;
}

QString &programFolder()
{
    static QString folder;
    return folder;
}

// Classic desktop colours, so that raised and lowered bevels show clearly.
QPalette classicPalette()
{
    const QColor face(212, 208, 200);
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, face);
        p.setColor(group, QPalette::Button, face);
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::AlternateBase, face);
        p.setColor(group, QPalette::Light, Qt::white);
        p.setColor(group, QPalette::Midlight, QColor(236, 234, 230));
        p.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        p.setColor(group, QPalette::Dark, QColor(128, 128, 128));
        p.setColor(group, QPalette::Shadow, QColor(64, 64, 64));
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::ToolTipText, Qt::black);
        p.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        const QColor text = group == QPalette::Disabled ? QColor(128, 128, 128) : QColor(Qt::black);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, text);
    }
    return p;
}

// One of the icon's pictures, from the pixels the build took from its PNG file.
QPixmap iconPicture(const std::uint32_t *pixels, int width, int height)
{
    return QPixmap::fromImage(
        QImage(reinterpret_cast<const uchar *>(pixels), width, height, QImage::Format_ARGB32));
}

} // namespace

Application::Application(int &argc, char **argv, const std::optional<QString> &folder) : QApplication(argc, argv)
{
    programFolder() = folder ? *folder : executableFolder(argc > 0 ? QFile::decodeName(argv[0]) : QString());
    initResources();
    // No display name: the toolkit would append it to every window title, and the
    // clock's limit message is titled "エラー" alone.
    setApplicationName(title());
    // Lets a Wayland desktop match the window to the installed menu entry and its icon.
    setDesktopFileName(QStringLiteral(TILVARO_APP_ID));
    QIcon icon(iconPicture(windowIconSmall, windowIconSmallWidth, windowIconSmallHeight));
    // The 64-pixel picture is a size of its own, not the 32-pixel one at twice the
    // density: it serves both the 64-pixel slot and a 32-pixel one on a dense screen.
    icon.addPixmap(iconPicture(windowIconLarge, windowIconLargeWidth, windowIconLargeHeight));
    setWindowIcon(icon);
    installTranslator(&playerTranslation());
    installFontSubstitutes();
    // Most desktops already give the toolkit's own Fusion style: it is made once.
    if (style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            setStyle(fusion);
    setPalette(classicPalette());
}

QString Application::title()
{
    return QStringLiteral("Tilvaro");
}

QString Application::folder()
{
    return programFolder();
}

void Application::showException(const QString &message)
{
    showErrorBox(title(), errorReportText(message));
}

void Application::terminate()
{
    if (terminateHandler())
        terminateHandler()();
    else
        QCoreApplication::quit();
}

std::function<void()> Application::setTerminateHandler(std::function<void()> handler)
{
    return std::exchange(terminateHandler(), std::move(handler));
}

QString errorReportText(const QString &message)
{
    return asSentence(message);
}

void installFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("M PLUS 1")});
    QFont::insertSubstitutions(QStringLiteral("ＤＦＰPOP体"),
                               {QStringLiteral("RocknRoll One"), QStringLiteral("M PLUS 1"),
                                QStringLiteral("IPAPGothic")});
}

bool layoutFontsInstalled()
{
    return substituteInstalled(QStringLiteral("ＭＳ Ｐゴシック")) && substituteInstalled(QStringLiteral("ＤＦＰPOP体"));
}

QString layoutFontsPackage()
{
    return QStringLiteral("fonts-ipafont-gothic"); // IPAPGothic, a substitute of both
}

bool loadTranslation(QTranslator &translator, const QLocale &locale)
{
    return translator.load(locale, QStringLiteral("tilvaro"), QStringLiteral("_"), QStringLiteral(":/i18n"));
}

QTranslator &playerTranslation()
{
    static QTranslator translator;
    static const bool loaded [[maybe_unused]] = loadTranslation(translator, QLocale::system());
    return translator;
}

QString executableFolder(const QString &argv0)
{
    QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty() && !argv0.isEmpty())
        program = QFileInfo(argv0.contains(u'/') ? argv0 : QStandardPaths::findExecutable(argv0)).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).dir().canonicalPath();
}
