// The error message box.

#include "platform/messagebox.h"

#include "platform/windowframe.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

namespace {
MessageBoxHandler &handler()
{
    static MessageBoxHandler current;
    return current;
}

// A message box whose text is plain text, with its lines where the message breaks
// them. The toolkit wraps every text wider than half the screen, which breaks a
// Japanese line anywhere on a screen of few pixels (or many, at twice the
// density); the box wraps only a text that would not fit on the screen at all.
class ErrorBox : public QMessageBox
{
public:
    ErrorBox(const QString &title, const QString &text)
        : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, nullptr) // centred on the screen
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    // The toolkit decides the wrap again at every layout request.
    bool event(QEvent *event) override
    {
        const bool result = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
            keepLinesWhole();
        return result;
    }

private:
    void keepLinesWhole()
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label || !label->wordWrap() || !layout())
            return;
        label->setWordWrap(false);
        const QSize whole = layout()->totalMinimumSize();
        if (whole.width() > screen()->availableGeometry().width())
            label->setWordWrap(true);
        else
            setFixedSize(whole);
        // As the toolkit does after its own sizing: the sizing asks for no new one.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};
} // namespace

void showErrorBox(const QString &title, const QString &text)
{
    if (handler()) {
        handler()(title, text);
        return;
    }
    ErrorBox box(title, text);
    if (programDrawsFrames())
        drawOwnFrame(&box);
    box.exec();
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler next)
{
    return std::exchange(handler(), std::move(next));
}
