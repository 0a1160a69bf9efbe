#pragma once

// The application object: title, look, translations, the end of the program, the error report.

#include <QApplication>
#include <QTranslator>

#include <functional>
#include <optional>

// The application object: its title, its look (fonts, colours, style), the end
// of the program, and the general error report. Errors are caught where each
// handler is connected (platform/handler.h), never inside the toolkit.
class Application : public QApplication
{
    Q_OBJECT

public:
    // `folder` is the executable's folder when the caller has found it already
    // (executableFolder()); else the application finds it from argv[0].
    Application(int &argc, char **argv, const std::optional<QString> &folder = std::nullopt);

    static QString title();

    // The folder of the running executable, as found once when the application
    // object was made; empty when the program cannot tell.
    static QString folder();

    // The general error report: a box titled with the application title.
    static void showException(const QString &message);

    // Asks the program to end once the current event has been handled.
    // Tests replace what it does through setTerminateHandler.
    static void terminate();
    static std::function<void()> setTerminateHandler(std::function<void()> handler);
};

// The error report's text: the message ended as a sentence (asSentence).
QString errorReportText(const QString &message);

// The folder of the running executable: where the kernel says the program is,
// or else where `argv0`, the name it was started by, finds it; empty when
// neither tells. Found once, by main() before the plugins' search, and kept by
// the application object for the ranking file's place (Application::folder()).
QString executableFolder(const QString &argv0);

// Maps the layout's font families to installed fonts with Japanese glyphs.
void installFontSubstitutes();

// Whether each of the layouts' font families has one of its substitutes installed.
bool layoutFontsInstalled();

// The Debian package that brings a substitute for every layout font.
QString layoutFontsPackage();

// The program's own texts (what a screen reader says, the names of the controls
// the program adds, its messages) in the player's language: Japanese where the
// system's languages put it before English, English (the texts' own language)
// otherwise. The design's texts are the same in every language and are not
// translated. Loaded once, from the translations built into the program, before
// the application object exists (the lines that say why it cannot start use it)
// and installed by it.
QTranslator &playerTranslation();

// Loads into translator the program's translation for locale's languages, the
// first of them that has one; false, and translator left empty, when none has.
bool loadTranslation(QTranslator &translator, const QLocale &locale);
