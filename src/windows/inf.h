#pragma once

// The information dialog: the title, the version, the maker's logo and lines.

#include "platform/modalform.h"
#include "ui_inf.h"

#include <QList>

class Announcer;

class TForm3 : public ModalForm, public Ui::TForm3
{
    Q_OBJECT

public:
    // The dialog as the layout draws it, its lines fitted to the substitute fonts.
    explicit TForm3(QWidget *owner);

    // The dialog's components in the order of their creation.
    const QList<QObject *> &Components() const { return components_; }

    // "×": closes the dialog.
    void SpeedButton1Click();

protected:
    void reject() override;
    bool focusNextPrevChild(bool next) override;

private:
    QList<QObject *> components_;
    Announcer *announcer_;
    bool hintDue_ = false;
};
