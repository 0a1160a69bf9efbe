#include "platform/edit.h"

#include <QEvent>
#include <QFocusEvent>

#include <limits>

Edit::Edit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    colourForReadOnly();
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
    // Tab would select the whole text; the cursor stays at the end instead.
    if (hasSelectedText())
        deselect();
}
