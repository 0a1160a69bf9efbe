#include "platform/form.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace {
// The window and those of its widgets that its layout gives a font of their own.
QList<QWidget *> widgetsWithOwnFont(QWidget *form)
{
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    widgets.prepend(form);
    widgets.removeIf([](const QWidget *w) { return !w->testAttribute(Qt::WA_SetFont); });
    return widgets;
}

// The first installed substitute of a layout's font family, or nothing. A family
// has styles only when it is installed, and listing them costs nothing beyond
// loading it, where hasFamily() would run the font configuration's rules.
QString installedSubstitute(const QString &family)
{
    const QStringList substitutes = QFont::substitutes(family);
    const auto found = std::find_if(substitutes.begin(), substitutes.end(), [](const QString &substitute) {
        return !QFontDatabase::styles(substitute).isEmpty();
    });
    return found == substitutes.end() ? QString() : *found;
}
} // namespace

void setLayoutFontsInPixels(QWidget *form)
{
    for (QWidget *w : widgetsWithOwnFont(form)) {
        QFont font = w->font();
        if (font.pointSizeF() <= 0)
            continue;
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
        w->setFont(font);
    }
}

void useSubstituteFontsAlone(QWidget *form)
{
    QHash<QString, QString> substituteOf;
    for (QWidget *w : widgetsWithOwnFont(form)) {
        QFont font = w->font();
        const QString family = font.family();
        if (!substituteOf.contains(family))
            substituteOf.insert(family, installedSubstitute(family));
        // Only an installed substitute is sure to hold every character: without
        // one, the font keeps its fallbacks. The layout's own family is left out,
        // as asking for it would start the search all the same.
        const QString substitute = substituteOf.value(family);
        if (substitute.isEmpty())
            continue;
        font.setFamily(substitute);
        font.setStyleStrategy(QFont::NoFontMerging);
        w->setFont(font);
    }
}

namespace {
// The narrowest stretch, down to half, at which `text` fits `room` pixels.
void condenseFont(QWidget *widget, const QString &text, qreal room)
{
    QFont font = widget->font();
    const auto width = [&] { return QFontMetricsF(font).horizontalAdvance(text); };
    if (width() <= room)
        return;
    int stretch = int(100 * room / width());
    do {
        font.setStretch(stretch--);
    } while (width() > room && stretch > 50);
    widget->setFont(font);
}
} // namespace

void condenseToFit(QLabel *label)
{
    condenseFont(label, label->text(), label->contentsRect().width());
}

void condenseToFit(QLineEdit *field, const QString &sample)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // The field keeps a margin of two pixels on each side, and room for the cursor.
    condenseFont(field, sample, contents.width() - 2 * 2 - 1);
}

void widenToText(QLabel *label)
{
    const int needed = qCeil(QFontMetricsF(label->font()).horizontalAdvance(label->text()));
    if (needed > label->contentsRect().width())
        label->resize(label->width() + needed - label->contentsRect().width(), label->height());
}

void centreFrameOn(QWidget *window, const QPoint &point)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(point);
    window->move(frame.topLeft());
}

namespace {

void centre(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        centreFrameOn(window, screen->availableGeometry().center());
}

// Centres the window again when its frame first shows up, then goes away.
class CentreOnceFramed : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (!done_ && (event->type() == QEvent::Move || event->type() == QEvent::Show)
            && window->frameGeometry().size() != window->size()) {
            done_ = true;
            centre(window);
            deleteLater();
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

void showCentred(QWidget *window)
{
    centre(window);
    window->installEventFilter(new CentreOnceFramed(window));
    window->show();
}
