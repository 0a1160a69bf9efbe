// The information dialog: the title, the version, the maker's lines, closed by its button.

#include "inf.h"

#include "access/announcer.h"
#include "access/readername.h"
#include "platform/form.h"
#include "spoken.h"
#include "platform/handler.h"

#include <QFontMetrics>
#include <QTimer>


namespace {
// The title's font is taller than its label: the label grows to the font's full
// height and moves so that the letters stand centred where the label was.
void fitTitle(QLabel *title)
{
    const QFontMetrics metrics(title->font());
    const QRect letters = metrics.tightBoundingRect(title->text());
    const int baseline = (title->height() - letters.height()) / 2 - letters.top();
    const int top = title->y() + baseline - metrics.ascent();
    title->setGeometry(title->x(), top, title->width(), metrics.height());
}

// A line grows about its middle, where its letters stay, until they fit it
// whole: a fallback font's letters stand taller than the layout's font, and the
// line would cut their descenders ("org" read "orq"). A pixel more each way
// keeps their smoothed edges.
void fitHeight(QLabel *line)
{
    const QFontMetrics metrics(line->font());
    const QRect room = line->contentsRect();
    const int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
    const QRect ink = metrics.tightBoundingRect(line->text()).translated(0, baseline).adjusted(0, -1, 0, 1);
    const int over = qMax(room.top() - ink.top(), ink.bottom() - room.bottom());
    if (over > 0)
        line->setGeometry(line->x(), line->y() - over, line->width(), line->height() + 2 * over);
}
} // namespace

TForm3::TForm3(QWidget *owner) : ModalForm(owner)
{
    setupUi(this);
    // The e-mail and web lines name the project's contact and home, which the
    // build sets in one place.
    Label2->setText(QStringLiteral("Email   " TILVARO_CONTACT));
    Label3->setText(QStringLiteral("URL     " TILVARO_HOME));
    setLayoutFontsInPixels(this);
    // The text lines size themselves to their text; the title keeps its size.
    for (QLabel *line : {Label1, Label2, Label3, Label4}) {
        line->resize(line->sizeHint().width(), line->height());
        fitHeight(line);
    }
    // A line wider than the frame around it narrows to fit inside.
    const int room = Bevel1->geometry().right() - 4 - Label1->x();
    if (Label1->width() > room) {
        Label1->resize(room, Label1->height());
        condenseToFit(Label1);
    }
    for (QLabel *title : {static_cast<QLabel *>(Label5), Label6}) {
        condenseToFit(title);
        fitTitle(title);
    }

    components_ = {Panel1, Image1, SpeedButton1, Bevel1, Image2, Bevel2,
                   Label1, Label2, Label3, Label4, Label5, Label6};
    connectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm3::SpeedButton1Click);
    // A screen reader reads every line as the dialog opens, then the one
    // control, the way out, which has the focus. The copyright line is left out
    // of the told line: a reader says it anyway, after that line, as a label of
    // several words among the dialog's children, and would say it twice.
    // The lines as a voice says them in the player's language: the game's name,
    // the words before the version and the addresses, and the copyright line,
    // which a reader reads from its label.
    nameForScreenReaders(this, ReaderName::tr("Information", "the dialog"));
    const QString name = ReaderName::tr("Tilvaro", "the game's name, as a voice says it");
    nameForScreenReaders(Label1, ReaderName::tr("Copyright (C) %1 %2 developers")
                                     .arg(Label1->text().section(u' ', 2, 2), name));
    tellWithWindow(this, spokenLines({name, ReaderName::tr("Version %1").arg(Label4->text().section(u' ', 1)),
                                      ReaderName::tr("Email %1").arg(QStringLiteral(TILVARO_CONTACT)),
                                      ReaderName::tr("URL %1").arg(QStringLiteral(TILVARO_HOME))}));
    SpeedButton1->setFocus();
    announcer_ = announcerFor(this);
}

// Esc and Tab do nothing here; a screen reader says what does.
void TForm3::reject()
{
    announcer_->announce(Spoken::tr("Press Space to close."));
    ModalForm::reject();
}

// The toolkit asks this more than once for one Tab: the hint is told once, when
// the key has been handled.
bool TForm3::focusNextPrevChild(bool next)
{
    const bool moved = ModalForm::focusNextPrevChild(next);
    if (!hintDue_) {
        hintDue_ = true;
        QTimer::singleShot(0, this, [this] {
            hintDue_ = false;
            announcer_->announce(Spoken::tr("Press Space to close."));
        });
    }
    return moved;
}

void TForm3::SpeedButton1Click()
{
    Close();
}
