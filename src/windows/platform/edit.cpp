// The one-line text field of the forms.

#include "platform/edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>

#include <limits>

Edit::Edit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    colourForReadOnly();
}

// Measured from the caret, which the field places wherever its text has scrolled.
QRect Edit::characterRect(int offset) const
{
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(font());
    const QRect caret = cursorRect();
    const int x = caret.left() + caret.width() / 2 + metrics.horizontalAdvance(shown.left(offset))
                  - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const QRect rect(x, caret.top(), metrics.horizontalAdvance(shown.at(offset)), caret.height());
    return QRect(mapToGlobal(rect.topLeft()), rect.size());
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
    if (event->type() == QEvent::ReadOnlyChange)
        colourForReadOnly();
}

void Edit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Tab, or the window's first focus, would select the whole text: it stays
    // unselected, with the cursor at the end of a text being typed and at the
    // beginning of one only read, so that a name longer than the field shows
    // its beginning.
    if (hasSelectedText()) {
        deselect();
        if (isReadOnly())
            setCursorPosition(0);
    }
}
