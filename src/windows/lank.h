#pragma once

// The Top-10 dialog: the table shown, and a finish's entry typed and saved at OK
// (the ranking file itself is rankfile/'s).

#include "rankfile/finish.h"
#include "platform/modalform.h"
#include "ui_lank.h"

#include <QList>

#include <array>
#include <optional>

class Announcer;
class Edit;

class TForm2 : public ModalForm, public Ui::TForm2
{
    Q_OBJECT

public:
    // The dialog to look at a table: the default table ("Nothing", "9:59:59:9"),
    // every field read-only, which the command that shows it fills. Its OK saves
    // nothing.
    explicit TForm2(QWidget *owner);
    // The dialog for a finish: the entry's table, with the new entry's name field open
    // for typing, or with "Your Time" and the finish time under it when it makes no
    // rank. Its OK saves the entry (saveFinish).
    TForm2(QWidget *owner, FinishEntry entry);

    // The dialog's components in the order of their creation; the time field of
    // rank k stands at index 17 + 2k.
    const QList<QObject *> &Components() const { return components_; }
    // Field n, 1 to 20: the name of rank k is field 2k - 1, its time field 2k.
    Edit *field(int n) const { return fields_.at(n - 1); }

    // The twenty field texts, field n at index n - 1.
    RankTable fieldTexts() const;
    void setFieldTexts(const RankTable &table);

    // OK, and Enter in the new entry's name field: writes the table when it holds
    // a new entry and tells the save, then closes the dialog.
    void Button1Click();

    // What a screen reader tells of each name field: a read-only one its whole
    // entry as its name ("Rank 2: Ann, 1 minute 5.2."), the new entry's
    // its rank and the name typed, then that it is the player's new record (rank
    // 1) or entry.
    // Set by the constructor and setFieldTexts(), which read newEntryRank.
    void describeRanks();

    // The rank of the new entry, 0 for none.
    const int newEntryRank;
    // Whether the dialog holds a new entry, which its OK saves.
    bool holdsNewEntry() const { return newEntryRank != 0; }

    // After OK saved the new entry, the line told of it, "Saved: Ann, rank 2.";
    // empty while nothing was saved.
    QString savedLine;

    // The lines a screen reader speaks in the dialog as keys are pressed.
    const Announcer &announcer() const { return *announcer_; }

protected:
    // Esc closes the dialog only after a failed save; before that a screen
    // reader says how it closes.
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUp();
    // Says how the dialog saves or closes from the control that has the focus.
    void tellHowToClose();

    std::optional<FinishEntry> entry_;
    Announcer *announcer_ = nullptr;
    QList<QObject *> components_;
    std::array<Edit *, 20> fields_{};
};
