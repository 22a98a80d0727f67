// The program's application object: gives the windows the program's look, delivers events like
// QApplication and shows every exception that reaches the event loop in a message box instead
// of ending the program.
#pragma once

#include <QApplication>

#include <exception>

class TWurzelhainApplication : public QApplication
{
    Q_OBJECT
public:
    TWurzelhainApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    /// Shows the exception in an error box (the exception's own text; a general text for
    /// exceptions that carry none). Exceptions raised while one is being shown are only logged.
    static void ReportException(std::exception_ptr exception);
};
