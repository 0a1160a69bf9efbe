// The accessible interfaces of the program's own widgets, and the one factory and
// update handler through which screen readers are told of them.

#include "access/interfaces.h"

#include "access/readername.h"
#include "platform/edit.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace {
// The clock as a label whose text a screen reader reads on request, under the
// name that the layout gives it. It tells of no change of its text: a clock
// would be announced ten times a second.
class ClockAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ClockAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return clockText();
        return QAccessibleWidget::text(t);
    }

    // The text, read-only and without a caret or a selection.
    QString text(int startOffset, int endOffset) const override
    {
        return clockText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(clockText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Where a character is drawn, on the screen: the text stands at the label's
    // left edge, centred from top to bottom, and is cut at the label's edges.
    QRect characterRect(int offset) const override
    {
        const QString clock = clockText();
        if (offset < 0 || offset >= clock.size())
            return {};
        const QLabel *label = clockLabel();
        const QFontMetrics metrics(label->font());
        const QRect inside = label->contentsRect();
        const int top = inside.top() + (inside.height() - metrics.height()) / 2;
        const QRect rect = QRect(inside.left() + metrics.horizontalAdvance(clock.left(offset)), top,
                                 metrics.horizontalAdvance(clock.at(offset)), metrics.height())
                               .intersected(inside);
        return QRect(label->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }

private:
    const QLabel *clockLabel() const { return static_cast<const QLabel *>(widget()); }
    QString clockText() const { return clockLabel()->text(); }
};

bool isDrawnForTheEye(const QObject *object)
{
    return object && (object->inherits("ShadowLabel") || object->inherits("FocusFrame"));
}

// A shadow, or a focus frame: drawn for the eye alone, never on the screen for a
// screen reader, and without a name.
class ShadowAccessible : public QAccessibleWidget
{
public:
    explicit ShadowAccessible(QWidget *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

constexpr char BoardProperty[] = "readAsBoard";

bool isBoard(const QObject *object)
{
    return object && object->property(BoardProperty).toBool();
}

// Whether the widget is a cell of the board: a panel on it.
bool isBoardCell(const QObject *object)
{
    const auto *cell = qobject_cast<const QWidget *>(object);
    return cell && cell->inherits("Panel") && isBoard(cell->parentWidget());
}

// A cell of the board, read by its name: a tile's number, or the gap. On the
// screen the gap's cell hides; for a reader it is a place on the board as the
// others are, and shows while the board shows. A move thus changes two names
// and no state.
class CellAccessible : public QAccessibleWidget
{
public:
    explicit CellAccessible(QWidget *cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->parentWidget()->isVisible())
            s.invisible = false;
        return s;
    }
};

QMenu *menuOf(const QAction *action)
{
    for (QObject *owner : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            return menu;
    return nullptr;
}

// An item of a popup menu, as the toolkit tells it, with the action's status tip
// as its description.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItemAccessible(QMenu *menu, QAction *action) : menu_(menu), action_(action) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isValid() const override { return menu_ && action_; }
    QObject *object() const override { return action_; }
    QWindow *window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            // A name of its own says what the item does: it needs no description.
            const QString name = action_->property(ReaderNameProperty).toString();
            return name.isEmpty() ? QString(action_->text()).remove(QLatin1Char('&')) : name;
        }
        case QAccessible::Description:
            return action_->property(ReaderNameProperty).toString().isEmpty() ? action_->statusTip() : QString();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override
    {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!menu_->isVisible() || !action_->isVisible())
            s.invisible = true;
        if (menu_->activeAction() == action_)
            s.focused = true;
        s.focusable = !action_->isSeparator();
        if (action_->isSeparator() || !action_->isEnabled())
            s.disabled = true;
        return s;
    }
    QRect rect() const override
    {
        const QRect inMenu = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(inMenu.topLeft()), inMenu.size());
    }

    QStringList actionNames() const override
    {
        return action_->isSeparator() ? QStringList() : QStringList{pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !action_->isEnabled())
            return;
        menu_->hide();
        action_->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// A text field, for a screen reader: its text (a NUL made visible), caret and
// selection. Only a writable field can be edited through the accessibility bus,
// and a read-only one says that it is read-only: a screen reader must not change
// what the player cannot. A read-only field heard by its name alone
// (HeardByNameProperty) offers no text at all.
// The whole text is one stretch of style: the toolkit's own account tells it
// as empty stretches, and a reader that speaks stretch by stretch drops the last
// character.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit EditAccessible(Edit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return heardByName() ? nullptr : static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return edit()->isReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = !heardByName();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    // The whole text is one stretch, with no style of its own.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return {};
    }
    QRect characterRect(int offset) const override { return edit()->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inside = edit()->mapFromGlobal(point);
        return edit()->rect().contains(inside) ? edit()->cursorPositionAt(inside) : -1;
    }

    // An edit is made as typing makes it, with the field's own checks.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (edit()->isReadOnly() || !edit()->isEnabled())
            return;
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }

private:
    Edit *edit() const { return static_cast<Edit *>(widget()); }
    bool heardByName() const { return edit()->isReadOnly() && edit()->property(HeardByNameProperty).toBool(); }
    QString shown() const { return accessibleText(edit()->text()); }
};

bool menuItemsDescribed = false;

// Where the toolkit sends announcements, the line that shows announces itself: a
// screen reader speaks the announcement as it stands, while a notification that
// shows would be spoken once more after the word "notification". There the lines
// are alerts, which a screen reader does not speak as they show, and whose events
// it never drops as a flood when moves come fast. Elsewhere the notification that
// shows is the line.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
constexpr QAccessible::Role announcedRole = QAccessible::AlertMessage;
#else
constexpr QAccessible::Role announcedRole = QAccessible::Notification;
#endif

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Edit"))
        if (auto *edit = qobject_cast<Edit *>(object))
            return new EditAccessible(edit);
    if (className == QLatin1String("ShadowLabel") || className == QLatin1String("FocusFrame"))
        if (auto *drawn = qobject_cast<QWidget *>(object))
            return new ShadowAccessible(drawn);
    if (menuItemsDescribed && className == QLatin1String("QAction"))
        if (auto *action = qobject_cast<QAction *>(object))
            if (QMenu *menu = menuOf(action))
                return new MenuItemAccessible(menu, action);
    // A picture with a name of its own is an image to read; the others are backgrounds.
    if (className == QLatin1String("Picture"))
        if (auto *picture = qobject_cast<QWidget *>(object); picture && !picture->accessibleName().isEmpty())
            return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (className == QLatin1String("ClockLabel"))
        if (auto *label = qobject_cast<QLabel *>(object))
            return new ClockAccessible(label);
    // The board: a screen reader says its name alone when it takes the focus,
    // not the cells on it.
    if (className == QLatin1String("Panel")) {
        if (isBoard(object))
            return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Canvas);
        if (isBoardCell(object))
            return new CellAccessible(static_cast<QWidget *>(object));
    }
    if (className == QLatin1String("Announcer"))
        if (auto *announcer = qobject_cast<QWidget *>(object))
            return new QAccessibleWidget(announcer, QAccessible::StatusBar);
    if (className == QLatin1String("QWidget")) {
        auto *widget = qobject_cast<QWidget *>(object);
        // The lines have no class of their own for Qt to name; their name tells them,
        // before they join the status bar.
        if (widget && widget->objectName() == AnnouncedLineName)
            return new QAccessibleWidget(widget, announcedRole);
        if (widget && widget->objectName() == ToldLineName)
            return new QAccessibleWidget(widget, QAccessible::StaticText);
        // A window of plain widgets is a frame, in which a screen reader finds
        // the title and the status bar; Qt would call it a filler.
        if (widget && widget->isWindow() && widget->windowType() == Qt::Window)
            return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

// Whether the event tells of a text that changed in a window that has not shown
// yet, such as a dialog's fields filled before it opens: a reader reads them as
// the window opens, and would take such a change for one made as it shows.
bool beforeItsWindowShows(const QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::ValueChanged: break;
    default: return false;
    }
    const auto *widget = qobject_cast<const QWidget *>(event->object());
    return widget && !widget->window()->isVisible();
}

// Every change told to screen readers passes here. While a popup menu is open
// its window stays the active one: the activation that the toolkit tells again
// as the menu takes the keyboard would make a reader leave the menu's item to
// say the window's name.
void tellReaders(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::StateChanged && QApplication::activePopupWidget()
        && static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().active)
        return;
    if (beforeItsWindowShows(event))
        return;
    // A line of the announcer is named once, before it shows for the first time:
    // no reader has read it, and its showing tells it.
    if (event->type() == QAccessible::NameChanged)
        if (const auto *line = qobject_cast<const QWidget *>(event->object());
            line && line->objectName() == AnnouncedLineName && !line->isVisible())
            return;
    // A cell shows to a reader whether the gap hides it or not; a shadow or a
    // focus frame never shows to one.
    if ((event->type() == QAccessible::ObjectShow || event->type() == QAccessible::ObjectHide)
        && (isBoardCell(event->object()) || isDrawnForTheEye(event->object())))
        return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(tellReaders);
}
} // namespace

void installAccessibleWidgets()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        QAccessible::installUpdateHandler(tellReaders);
        return true;
    }();
    (void)installed;
}

void readAsBoard(QWidget *board)
{
    installAccessibleWidgets();
    board->setProperty(BoardProperty, true);
    QList<QWidget *> made = board->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    made.prepend(board);
    for (QWidget *widget : made)
        if (QAccessibleInterface *told = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(told));
}

QString accessibleText(const QString &text)
{
    QString shown = text;
    shown.replace(QChar(0), QChar(0x2400));
    return shown;
}

void describeMenuItemsByStatusTip()
{
    installAccessibleWidgets();
    menuItemsDescribed = true;
}
