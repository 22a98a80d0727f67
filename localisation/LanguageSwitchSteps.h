// Work that other parts of the program do when the user switches the language:
// each registers a step with a part that runs while the old language is still in
// force and a part that runs once the new texts are loaded. The GEDCOM tag
// catalogues, the list and chart menus and the conversion of the open family's
// dates hang themselves in here.
#pragma once

#include <QString>

#include <functional>

struct TLanguageSwitchStep {
    /// Runs first, with the texts of the old language still loaded; gets the new language's name.
    std::function<void(const QString &newLanguage)> before;
    /// Runs last, after the windows are translated and the new texts loaded; gets the old language's name.
    std::function<void(const QString &oldLanguage)> after;
};

/// Registers a step; steps run in the order of registration. Returns its handle.
int AddLanguageSwitchStep(TLanguageSwitchStep step);
void RemoveLanguageSwitchStep(int handle);

/// Run by the language switch.
void RunLanguageSwitchStepsBefore(const QString &newLanguage);
void RunLanguageSwitchStepsAfter(const QString &oldLanguage);

/// Registers a step for the life of the object.
class TLanguageSwitchStepScope
{
public:
    explicit TLanguageSwitchStepScope(TLanguageSwitchStep step)
        : m_handle(AddLanguageSwitchStep(std::move(step)))
    {
    }
    ~TLanguageSwitchStepScope() { RemoveLanguageSwitchStep(m_handle); }
    TLanguageSwitchStepScope(const TLanguageSwitchStepScope &) = delete;
    TLanguageSwitchStepScope &operator=(const TLanguageSwitchStepScope &) = delete;

private:
    int m_handle;
};
