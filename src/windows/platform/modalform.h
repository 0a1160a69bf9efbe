#pragma once

// The modal form: made for one showing, shown while its owner waits, released.

#include <QDialog>

// A form that a window owns, made for one showing: created, shown modally while
// its owner takes no input, then released. It has no border, and no key closes
// it: it closes only when its own code calls Close(), unless AllowEscape() has
// been called.
class ModalForm : public QDialog
{
    Q_OBJECT

public:
    explicit ModalForm(QWidget *owner);

    // Centres the form on its owner and runs it until it closes.
    void ShowModal();
    // Ends the modal showing.
    void Close();
    // Destroys the form once the events still pending for it have been handled.
    void Release();

    // From now on Esc closes the form as well.
    void AllowEscape() { escapeCloses_ = true; }

    // Releases a form when it goes out of scope, also when a handler ends early.
    struct Releaser
    {
        void operator()(ModalForm *form) const { form->Release(); }
    };

protected:
    void reject() override;
    // Whether Esc closes the form now.
    bool escapeCloses() const { return escapeCloses_; }

private:
    bool escapeCloses_ = false;
};
