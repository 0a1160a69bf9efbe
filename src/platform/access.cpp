#include "platform/access.h"

#include <QAccessibleWidget>

namespace {
class ClockAccessible : public QAccessibleWidget
{
public:
    explicit ClockAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::Clock) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *clockFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClockLabel"))
        if (auto *label = qobject_cast<ClockLabel *>(object))
            return new ClockAccessible(label);
    return nullptr;
}
} // namespace

// A label with an accessible name of its own announces no change of its text;
// the name stays as the layout sets it.
ClockLabel::ClockLabel(QWidget *parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(clockFactory);
        return true;
    }();
    (void)installed;
}
