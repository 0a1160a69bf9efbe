#pragma once

// The panel: a bevelled, coloured area with a caption that reports clicks.

#include <QLabel>

// A panel with a caption: a bevelled, coloured area that reports left clicks.
// Board cells and the window's two panels are panels. A hidden or disabled panel
// delivers no clicks.
class Panel : public QLabel
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);

    // Background colour, as the caption's owner sets it.
    void setColor(const QColor &color);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};
