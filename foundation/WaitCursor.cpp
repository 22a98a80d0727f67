#include "foundation/WaitCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

TWaitCursor::TWaitCursor()
    : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TWaitCursor::~TWaitCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}
