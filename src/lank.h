#pragma once

// The Top-10 dialog and the ranking file.

#include "rankfile.h"
#include "platform/modalform.h"
#include "ui_lank.h"

#include <QList>
#include <QPointer>

#include <array>
#include <optional>

class Edit;

class TForm2 : public ModalForm, public Ui::TForm2
{
    Q_OBJECT

public:
    // The dialog with the default table ("Nothing", "9:59:59:9"), every field read-only;
    // the command that shows it fills it. Its OK saves to `savePlace` when it holds a
    // new entry, at `entryRank` (1 to 10); 0 makes a dialog to look at, which saves nothing.
    TForm2(QWidget *owner, RankFilePlace savePlace, int entryRank = 0);

    // The dialog's components in the order of their creation; the time field of
    // rank k stands at index 17 + 2k.
    const QList<QObject *> &Components() const { return components_; }
    // Field n, 1 to 20: the name of rank k is field 2k - 1, its time field 2k.
    Edit *field(int n) const { return fields_.at(n - 1); }

    // The twenty field texts, field n at index n - 1.
    RankTable fieldTexts() const;
    void setFieldTexts(const RankTable &table);

    // OK: writes the table when it holds a new entry, then closes the dialog.
    void Button1Click();

    // What a screen reader tells with each name field: its rank and time in
    // words, and for the new entry's field that it is the player's new record.
    // Set by the constructor and setFieldTexts(), which read newEntryRank.
    void describeRanks();

    // Where OK saves, and the rank of the new entry, 0 for none.
    const RankFilePlace place;
    const int newEntryRank;
    // Whether the dialog holds a new entry, which its OK saves.
    bool holdsNewEntry() const { return newEntryRank != 0; }

    // Set by the command that fills the dialog: the ranking file's bytes as read
    // (nothing: there was no file).
    std::optional<QByteArray> loadedFile;

    // After OK saved the new entry, the line that tells it, "Saved: Ann, rank 2.";
    // empty while nothing was saved.
    QString savedLine;

private:
    std::optional<int> saveRanking();

    QList<QObject *> components_;
    std::array<Edit *, 20> fields_{};
};

// The dialog in use, if one is.
extern QPointer<TForm2> Form2;
