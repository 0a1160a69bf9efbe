// The forms' fonts: layout fonts in pixels, substitute fonts, texts fitted to their controls.

#include "platform/form.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <QtMath>

#include <fontconfig/fontconfig.h>

namespace {
// The window and those of its widgets that its layout gives a font of their own.
QList<QWidget *> widgetsWithOwnFont(QWidget *form)
{
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    widgets.prepend(form);
    widgets.removeIf([](const QWidget *w) { return !w->testAttribute(Qt::WA_SetFont); });
    return widgets;
}

// The name under which the toolkit lists the installed font that `name`, in
// any of the font's languages, names; nothing when no installed font bears it.
// The toolkit lists a font under one name alone, that of the player's language
// where the font has one: under Japanese "IPAPGothic" is listed as "IPA Pゴシック"
// and "RocknRoll One" as "ロックンロール One". The font configuration keeps every
// name of every font, and lists the fonts that bear one without running its
// rules. A family has styles only when it is listed, and listing them costs
// nothing beyond loading it, where hasFamily() would run those rules.
QString listedFamily(const QString &name)
{
    if (!QFontDatabase::styles(name).isEmpty())
        return name;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.toUtf8().constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    QString listed;
    for (int f = 0; fonts && f < fonts->nfont && listed.isEmpty(); ++f) {
        FcChar8 *value = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[f], FC_FAMILY, n, &value) == FcResultMatch; ++n) {
            const QString other = QString::fromUtf8(reinterpret_cast<const char *>(value));
            if (!QFontDatabase::styles(other).isEmpty()) {
                listed = other;
                break;
            }
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return listed;
}

// The first installed substitute of a layout's font family, by the name the
// toolkit lists it under, or nothing.
QString installedSubstitute(const QString &family)
{
    for (const QString &substitute : QFont::substitutes(family))
        if (QString listed = listedFamily(substitute); !listed.isEmpty())
            return listed;
    return {};
}
} // namespace

bool substituteInstalled(const QString &family)
{
    return !installedSubstitute(family).isEmpty();
}

void setLayoutFontsInPixels(QWidget *form)
{
    for (QWidget *w : widgetsWithOwnFont(form)) {
        QFont font = w->font();
        if (font.pointSizeF() <= 0)
            continue;
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
        w->setFont(font);
    }
}

void useSubstituteFontsAlone(QWidget *form)
{
    QHash<QString, QString> substituteOf;
    for (QWidget *w : widgetsWithOwnFont(form)) {
        QFont font = w->font();
        const QString family = font.family();
        if (!substituteOf.contains(family))
            substituteOf.insert(family, installedSubstitute(family));
        // Only an installed substitute is sure to hold every character: without
        // one, the font keeps its fallbacks. The layout's own family is left out,
        // as asking for it would start the search all the same.
        const QString substitute = substituteOf.value(family);
        if (substitute.isEmpty())
            continue;
        font.setFamily(substitute);
        font.setStyleStrategy(QFont::NoFontMerging);
        w->setFont(font);
    }
}

namespace {
// The narrowest stretch, down to half, at which `text` fits `room` pixels.
void condenseFont(QWidget *widget, const QString &text, qreal room)
{
    QFont font = widget->font();
    const auto width = [&] { return QFontMetricsF(font).horizontalAdvance(text); };
    if (width() <= room)
        return;
    int stretch = int(100 * room / width());
    do {
        font.setStretch(stretch--);
    } while (width() > room && stretch > 50);
    widget->setFont(font);
}
} // namespace

void condenseToFit(QLabel *label)
{
    condenseFont(label, label->text(), label->contentsRect().width());
}

void condenseToFit(QLineEdit *field, const QString &sample)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // The field keeps a margin of two pixels on each side, and room for the cursor.
    condenseFont(field, sample, contents.width() - 2 * 2 - 1);
}

void widenToText(QLabel *label)
{
    const int needed = qCeil(QFontMetricsF(label->font()).horizontalAdvance(label->text()));
    if (needed > label->contentsRect().width())
        label->resize(label->width() + needed - label->contentsRect().width(), label->height());
}
