// Notes the caption of the program's progress window each time it shows, for tests of the
// commands that work under it.
#pragma once

#include "foundation/ui/Progress.h"

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

namespace wzhtest
{

class TCaptionRecorder : public QObject
{
public:
    TCaptionRecorder() { ProgressForm().installEventFilter(this); }
    ~TCaptionRecorder() override { ProgressForm().removeEventFilter(this); }
    QStringList Captions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            Captions << static_cast<QWidget *>(watched)->windowTitle();
        return false;
    }
};

} // namespace wzhtest
