/*
 * A line edit that takes its background from its read-only state, keeps no selection when focus
 * arrives, and derives a character's rectangle from where the caret is drawn.
 */
#include "platform/edit.h"

#include "platform/access.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>

#include <limits>

Edit::Edit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    colourForReadOnly();
    installAccessibleWidgets();
}

// The text scrolls inside the field: the caret's place tells how far.
QRect Edit::characterRect(int offset) const
{
    const QString shown = text();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(font());
    const int caret = cursorPosition();
    // Where the text's first character would start, negative once scrolled: a caret at x 90 after
    // 120 pixels of text gives -30, so a character 40 pixels in starts at 10.
    const int origin = cursorRect().center().x() - metrics.horizontalAdvance(shown.left(caret));
    const int top = (height() - metrics.height()) / 2;
    return QRect(origin + metrics.horizontalAdvance(shown.left(offset)), top,
                 metrics.horizontalAdvance(shown.at(offset)), metrics.height())
        .intersected(rect());
}

void Edit::colourForReadOnly()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, isReadOnly() ? p.color(QPalette::Button) : QColor(Qt::white));
    setPalette(p);
}

void Edit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // colourForReadOnly() itself causes a palette change event, which must not call it again.
    if (event->type() == QEvent::ReadOnlyChange)
        colourForReadOnly();
}

void Edit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Tab would select the whole text; the cursor stays at the end instead.
    if (hasSelectedText())
        deselect();
}
