// The modal form: made for one showing, shown while its owner waits, released.

#include "platform/modalform.h"

#include "platform/centring.h"

ModalForm::ModalForm(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
}

void ModalForm::ShowModal()
{
    setFixedSize(size());
    if (const QWidget *owner = parentWidget())
        centreFrameOn(this, owner->window()->frameGeometry().center());
    show();
    // The player types into the form at once; it takes the keyboard from its owner.
    activateWindow();
    exec();
}

void ModalForm::Close()
{
    done(QDialog::Accepted);
}

void ModalForm::Release()
{
    hide();
    deleteLater();
}

// Esc, and a close request from the window manager, end here.
void ModalForm::reject()
{
    if (escapeCloses_)
        QDialog::reject();
}
