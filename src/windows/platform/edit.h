#pragma once

// The one-line text field of the forms.

#include <QLineEdit>

// A one-line text field: white while writable and the button face while
// read-only, its text left unselected when it gets the focus (a read-only one
// then shows its beginning), of any length.
class Edit : public QLineEdit
{
    Q_OBJECT

public:
    explicit Edit(QWidget *parent = nullptr);

    // Where the character at `offset` is drawn, on the screen; empty past the text.
    QRect characterRect(int offset) const;

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void colourForReadOnly();
};
