// The program's own texts in the player's language: the translations built into
// the program load for Japanese and for English, a language without one keeps the
// texts' own English, and a control the program adds is named from them. That the
// program's start finds them before its application object exists is a test of
// tests/CMakeLists.txt; that they are complete, translations_complete.py.

#include "testmain.h"

#include "platform/windowframe.h"

#include <QAbstractButton>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void framesButtonsAreNamedInTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("minimise");
        QTest::newRow("Japanese") << "ja_JP" << true << QStringLiteral("閉じる") << QStringLiteral("最小化");
        QTest::newRow("English") << "en_US" << true << "Close" << "Minimise";
        QTest::newRow("German, no translation") << "de_DE" << false << "Close" << "Minimise";
        QTest::newRow("C, no translation") << "C" << false << "Close" << "Minimise";
    }

    void framesButtonsAreNamedInTheLocalesLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, loads);
        QTranslator translator;
        QCOMPARE(loadTranslation(translator, QLocale(locale)), loads);
        QCOMPARE(translator.isEmpty(), !loads);
        QCoreApplication::installTranslator(&translator);

        QWidget window(nullptr, Qt::Window | Qt::WindowMinimizeButtonHint);
        window.resize(120, 40);
        drawOwnFrame(&window);
        QStringList names;
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
            names << button->accessibleName();
        names.sort();
        QFETCH(QString, close);
        QFETCH(QString, minimise);
        QStringList expected{close, minimise};
        expected.sort();
        QCOMPARE(names, expected);
        QCoreApplication::removeTranslator(&translator);
    }
};

TILVARO_TEST_MAIN(TestTranslation)
#include "test_translation.moc"
