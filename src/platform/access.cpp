#include "platform/access.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace {
// The clock as a label whose text a screen reader reads on request, under the
// name that the layout gives it. It tells of no change of its text: a clock
// would be announced ten times a second.
class ClockAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ClockAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return clockText();
        return QAccessibleWidget::text(t);
    }

    // The text, read-only and without a caret or a selection.
    QString text(int startOffset, int endOffset) const override
    {
        return clockText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(clockText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Where a character is drawn, on the screen: the text stands at the label's
    // left edge, centred from top to bottom, and is cut at the label's edges.
    QRect characterRect(int offset) const override
    {
        const QString clock = clockText();
        if (offset < 0 || offset >= clock.size())
            return {};
        const QLabel *label = clockLabel();
        const QFontMetrics metrics(label->font());
        const QRect inside = label->contentsRect();
        const int top = inside.top() + (inside.height() - metrics.height()) / 2;
        const QRect rect = QRect(inside.left() + metrics.horizontalAdvance(clock.left(offset)), top,
                                 metrics.horizontalAdvance(clock.at(offset)), metrics.height())
                               .intersected(inside);
        return QRect(label->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }

private:
    const QLabel *clockLabel() const { return static_cast<const QLabel *>(widget()); }
    QString clockText() const { return clockLabel()->text(); }
};

QAccessibleInterface *clockFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClockLabel"))
        if (auto *label = qobject_cast<ClockLabel *>(object))
            return new ClockAccessible(label);
    return nullptr;
}
} // namespace

// A label with an accessible name of its own announces no change of its text;
// the name stays as the layout sets it.
ClockLabel::ClockLabel(QWidget *parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(clockFactory);
        return true;
    }();
    (void)installed;
}
