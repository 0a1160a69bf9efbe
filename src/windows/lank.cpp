// The Top-10 dialog: the table shown, the new entry typed and its save at OK.

#include "lank.h"

#include "access/announcer.h"
#include "access/interfaces.h"
#include "access/readername.h"
#include "platform/application.h"
#include "base/error.h"
#include "platform/messagebox.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/handler.h"
#include "rankfile/bytes.h"
#include "rankfile/save.h"
#include "spoken.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>


#include <utility>


namespace {
// The end of every box after a failed OK: Esc leaves the dialog unsaved.
QString escapeLeaves()
{
    return TForm2::tr("Press Esc to close without saving");
}

// A box's text of several sentences, one a line, each with its full stop.
QString sentenceLines(const QStringList &sentences)
{
    QStringList lines;
    for (const QString &sentence : sentences)
        lines << asSentence(sentence);
    return lines.join(u'\n');
}
} // namespace

TForm2::TForm2(QWidget *owner) : ModalForm(owner), newEntryRank(0)
{
    setUp();
}

TForm2::TForm2(QWidget *owner, FinishEntry entry)
    : ModalForm(owner), newEntryRank(entry.rank), entry_(std::move(entry))
{
    setUp();
    setFieldTexts(entry_->table);
    if (holdsNewEntry()) {
        field(2 * newEntryRank - 1)->setReadOnly(false);
        Label13->hide();
        Label14->hide();
    } else {
        Label13->show();
        Label14->setText(entry_->clockText);
        Label14->show();
    }
}

void TForm2::setUp()
{
    installAccessibleWidgets();
    setupUi(this);
    setLayoutFontsInPixels(this);
    // The substitute font is wider than the layout's: labels grow to their text,
    // and the time fields narrow their digits to show a whole clock text.
    for (QLabel *label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10,
                          Label11, Label12, Label13, Label14})
        widenToText(label);

    fields_ = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10,
               Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20};
    components_ = {Panel1, Image1, Bevel1, Label1, Label2, Label3, Label4, Label5, Label6, Label7,
                   Label8, Label9, Label10, Label11, Label12, Label14, Label13, SpeedButton1};
    components_.append(QList<QObject *>(fields_.begin(), fields_.end()));
    for (int n = 2; n <= 20; n += 2)
        condenseToFit(field(n), FreeTime);

    // Names are stored in CP932: the few characters that input methods type under
    // other code points than CP932's become CP932's own as they are typed, so the
    // field shows what will be stored.
    for (int n = 1; n <= 19; n += 2) {
        Edit *name = field(n);
        connect(name, &QLineEdit::textEdited, name, [name](const QString &text) {
            const QString stored = toCp932Forms(text);
            if (stored != text) {
                const int cursor = name->cursorPosition();
                name->setText(stored);
                name->setCursorPosition(cursor);
            }
        });
    }
    connectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm2::Button1Click);
    nameForScreenReaders(this, ReaderName::tr("Top 10", "the dialog"));
    describeRanks();
    Edit1->setFocus();
    announcer_ = announcerFor(this);
}

void TForm2::reject()
{
    if (!escapeCloses())
        tellHowToClose();
    ModalForm::reject();
}

// Enter, the key a player tries first to confirm a name, does what OK does in the
// new entry's name field, once the input method has given the field what it was
// composing; elsewhere it presses nothing, and a screen reader says what saves or
// closes.
void TForm2::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (event->isAutoRepeat())
            return;
        if (holdsNewEntry() && focusWidget() == field(2 * newEntryRank - 1)) {
            QGuiApplication::inputMethod()->commit();
            SpeedButton1->click();
        } else {
            tellHowToClose();
        }
        return;
    }
    ModalForm::keyPressEvent(event);
}

void TForm2::tellHowToClose()
{
    const bool onOk = focusWidget() == SpeedButton1;
    if (holdsNewEntry() && focusWidget() == field(2 * newEntryRank - 1))
        announcer_->announce(Spoken::tr("Press Enter to save."));
    else if (holdsNewEntry())
        announcer_->announce(onOk ? Spoken::tr("Press Space to save.") : Spoken::tr("Tab to OK, then press Space to save."));
    else
        announcer_->announce(onOk ? Spoken::tr("Press Space to close.") : Spoken::tr("Tab to OK, then press Space to close."));
}

void TForm2::describeRanks()
{
    // A screen reader says a field's name, then after a pause its text and its
    // description, each a line of its own. The new entry's field is typed in: its
    // name says the rank, its text the name typed, its description whose it is. A
    // read-only field is heard in one line: its name is its whole entry.
    const RankTable table = fieldTexts();
    for (int k = 1; k <= 10; ++k) {
        Edit *name = field(2 * k - 1);
        const bool typed = k == newEntryRank;
        name->setProperty(HeardByNameProperty, !typed);
        // Only the fastest time is a record; a place further down is the player's entry.
        if (typed)
            name->setAccessibleDescription(k == 1 ? Spoken::tr("Your new record.") : Spoken::tr("Your entry."));
        else
            name->setAccessibleName(accessibleText(spokenEntry(table, k)));
    }
}

RankTable TForm2::fieldTexts() const
{
    RankTable table;
    for (int n = 1; n <= 20; ++n)
        table[n - 1] = field(n)->text();
    return table;
}

void TForm2::setFieldTexts(const RankTable &table)
{
    for (int n = 1; n <= 20; ++n) {
        field(n)->setText(table[n - 1]);
        field(n)->setCursorPosition(0); // a long name shows its beginning
    }
    describeRanks();
}

void TForm2::Button1Click()
{
    // However OK was pressed (a click, a key, a screen reader's action), a name
    // still being composed in an input method reaches its field first: an input
    // method commits its composition as the focus leaves the field, where fcitx5's
    // frontend ignores QInputMethod::commit(), the toolkit's own request.
    SpeedButton1->setFocus(Qt::OtherFocusReason);
    if (holdsNewEntry()) {
        const QString name = field(2 * newEntryRank - 1)->text();
        try {
            rankFileBytesFromValues(entry_->tableWithName(name));
        } catch (const AppError &error) {
            // A name that can never be stored: OK saves once the player has changed it.
            AllowEscape();
            // Unless the table is too long without it: that is the file's fault.
            const RankTable stored = entry_->tableWithName(QString());
            if (!rankTableStorable(stored))
                throw AppError(sentenceLines({cannotSaveMessage(entry_->place, tr("the Top 10 is too long to be written back")),
                                              escapeLeaves()}));
            QStringList sentences{error.message()};
            if (cp932FromText(name).badIndex >= 0)
                sentences << tr("A name can hold letters without accents, digits, signs, kana and kanji");
            sentences << tr("Correct the name, then press OK") << escapeLeaves();
            throw AppError(sentenceLines(sentences));
        }
        SavedFinish saved;
        try {
            saved = saveFinish(*entry_, name);
        } catch (const AppError &error) {
            // When saving keeps failing the player is not held in the dialog: after
            // a failure Esc closes it, and the message says so.
            AllowEscape();
            throw AppError(sentenceLines({error.message(), tr("Press OK to try again"), escapeLeaves()}));
        }
        if (saved.rank) {
            savedLine = spokenSaved(name, *saved.rank);
            // Saved, though the disk may not have it yet: the player is told, and the
            // dialog closes as after any save.
            if (!saved.warning.isEmpty())
                showErrorBox(Application::title(), sentenceLines(saved.warning.split(u'\n')));
        } else {
            showErrorBox(Application::title(),
                         tr("Meanwhile another copy of Tilvaro changed the Top 10, and the time %1 no longer "
                            "makes it. The record is not saved.")
                             .arg(entry_->clockText));
        }
        // Told before the dialog closes: a reader says it first, and then the main
        // window that comes back, rather than the window first.
        if (!savedLine.isEmpty())
            announcer_->announce(savedLine);
    }
    Close();
}
