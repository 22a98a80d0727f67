// The one instance of a dialog of the editor folder: made on first use, owned by the main
// window when there is one (and freed with it), else freed by Release.
#pragma once

#include "mainwindow/MainForm.h"

#include <QPointer>

template <typename Form> class TFormInstance
{
public:
    Form &Get()
    {
        if (!m_form)
            m_form = new Form(MainWindow());
        return *m_form;
    }
    Form *IfMade() const { return m_form.data(); }
    void Release() { delete m_form.data(); }

private:
    QPointer<Form> m_form;
};
