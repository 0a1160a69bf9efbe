#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "main.h"
#include "platform/messagebox.h"

#include <functional>
#include <memory>

// Runs `command`, which may open a modal dialog of type Dialog; once it shows,
// the dialog is made the active window (a window manager does that; the offscreen
// platform needs telling) and `act` gets it. Returns whether the dialog showed and
// `act` closed it; one left open is closed here.
template <typename Dialog>
bool withModalDialog(QObject *context, const std::function<void()> &command,
                     const std::function<void(Dialog *)> &act)
{
    bool shown = false;
    bool leftOpen = false;
    QTimer::singleShot(0, context, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->activateWindow();
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            qWarning("the dialog did not become active");
        act(dialog);
        if (dialog->isVisible()) {
            leftOpen = true;
            qWarning("the dialog was left open");
            dialog->Close();
        }
    });
    command();
    QCoreApplication::processEvents();
    return shown && !leftOpen;
}

// The main window shown for a test, with the error boxes it raises caught as
// "title|text": open() in a test's init(), close() in its cleanup().
struct ShownMainWindow
{
    std::unique_ptr<TForm1> form;
    QStringList boxes;

    void open()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        boxes.clear();
        setMessageBoxHandler([this](const QString &title, const QString &text) { boxes << title + QLatin1Char('|') + text; });
    }

    void close()
    {
        setMessageBoxHandler({});
        form.reset();
    }
};
