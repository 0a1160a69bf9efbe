// A desktop's workaround: the window frame that the toolkit draws itself on Wayland.

#include "platform/windowframe.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <qdrawutil.h>

namespace {

constexpr int Border = 4;       // the raised border around the window
constexpr int TitleHeight = 18; // the title bar, inside the border
constexpr int ButtonWidth = 16, ButtonHeight = 14;

// The title bar's rectangle in a window of `width` pixels.
QRect titleBarRect(int width)
{
    return {Border, Border, width - 2 * Border, TitleHeight};
}

// A raised button of the title bar that draws its glyph in black pixels.
class TitleButton : public QAbstractButton
{
public:
    enum Glyph { Minimise, Close };

    TitleButton(Glyph glyph, QWidget *parent) : QAbstractButton(parent), glyph_(glyph)
    {
        setFocusPolicy(Qt::NoFocus); // the window's tab order stays its own
        setAccessibleName(glyph == Minimise ? QCoreApplication::translate("WindowFrame", "Minimise")
                                            : QCoreApplication::translate("WindowFrame", "Close"));
        resize(ButtonWidth, ButtonHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        qDrawWinButton(&p, rect(), palette(), isDown(), &palette().brush(QPalette::Button));
        const QPoint at = isDown() ? QPoint(1, 1) : QPoint();
        const auto dot = [&](int x, int y, int w, int h) { p.fillRect(QRect(at + QPoint(x, y), QSize(w, h)), Qt::black); };
        if (glyph_ == Minimise) {
            dot(4, 9, 6, 2);
            return;
        }
        for (int i = 0; i < 7; ++i) { // a cross of two-pixel strokes, 8 wide and 7 high
            dot(4 + i, 3 + i, 2, 1);
            dot(10 - i, 3 + i, 2, 1);
        }
    }

private:
    Glyph glyph_;
};

// Drawn behind the window's contents, over the whole window: the border, and the
// title bar that holds the buttons and moves the window when dragged.
class WindowFrame : public QWidget
{
public:
    WindowFrame(QWidget *window, bool minimiseButton) : QWidget(window), window_(window)
    {
        setFocusPolicy(Qt::NoFocus);
        close_ = new TitleButton(TitleButton::Close, this);
        connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
        if (minimiseButton) {
            minimise_ = new TitleButton(TitleButton::Minimise, this);
            connect(minimise_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
        }
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(window_->rect());
            break;
        case QEvent::ActivationChange:
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
            update();
            break;
        default:
            break;
        }
        return false;
    }

    void resizeEvent(QResizeEvent *) override
    {
        const QRect bar = titleBarRect(width());
        close_->move(bar.right() - 1 - ButtonWidth, bar.top() + 2);
        if (minimise_)
            minimise_->move(close_->x() - 2 - ButtonWidth, close_->y());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().brush(QPalette::Button));
        qDrawWinPanel(&p, rect(), palette(), false);

        const bool active = window_->isActiveWindow();
        const QRect bar = titleBarRect(width());
        QLinearGradient shade(bar.topLeft(), bar.topRight());
        shade.setColorAt(0, active ? palette().color(QPalette::Active, QPalette::Highlight) : QColor(128, 128, 128));
        shade.setColorAt(1, active ? QColor(166, 202, 240) : QColor(192, 192, 192));
        p.fillRect(bar, shade);

        const QRect icon(bar.left() + 2, bar.top() + 1, 16, 16);
        window_->windowIcon().paint(&p, icon);

        QFont font = window_->font();
        font.setBold(true);
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(active ? QColor(Qt::white) : palette().color(QPalette::Button));
        const int textRight = (minimise_ ? minimise_ : close_)->x() - 4;
        const QRect text(icon.right() + 4, bar.top(), textRight - icon.right() - 4, bar.height());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(window_->windowTitle(), Qt::ElideRight, text.width()));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && titleBarRect(width()).contains(event->position().toPoint())
            && window_->windowHandle()) {
            window_->windowHandle()->startSystemMove();
            event->accept();
            return;
        }
        event->ignore();
    }

private:
    QWidget *window_;
    TitleButton *close_ = nullptr;
    TitleButton *minimise_ = nullptr;
};

} // namespace

bool programDrawsFrames()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void drawOwnFrame(QWidget *window)
{
    const QMargins frame(Border, Border + TitleHeight + 1, Border, Border);
    if (window->layout()) {
        // A window that its layout sizes: the layout keeps clear of the margins.
        window->setContentsMargins(frame);
    } else {
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow())
                child->move(child->pos() + QPoint(frame.left(), frame.top()));
        }
        window->setFixedSize(window->size().grownBy(frame));
    }
    const bool minimiseButton = window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
    // The frame's buttons take the place of the hints for the desktop's; kept, a
    // minimise button hint would turn the frameless hint off again.
    window->setWindowFlags(window->windowType() | Qt::FramelessWindowHint);
    (new WindowFrame(window, minimiseButton))->lower();
}
