// A label for one line of data text that may be longer than the room it gets (a file name, a
// folder, a person's name): it shows what fits with an ellipsis and the whole text as its hint.
#pragma once

#include <QLabel>

class TEllipsisLabel : public QLabel
{
public:
    /// `mode` says where the ellipsis goes: Qt::ElideRight for names, Qt::ElideMiddle for paths.
    explicit TEllipsisLabel(QWidget *parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);

    /// The text as it is drawn in the label's present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    /// Draws what fits; the whole text becomes the hint only when it does not fit.
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::TextElideMode m_mode;
};
