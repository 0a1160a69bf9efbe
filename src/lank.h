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
    // the command that shows it fills it.
    explicit TForm2(QWidget *owner);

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

    // Set by the command that fills the dialog: the ranking file's bytes as read
    // (nothing: there was no file), and the rank of the new entry, 0 for none.
    std::optional<QByteArray> loadedFile;
    int newEntryRank = 0;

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
