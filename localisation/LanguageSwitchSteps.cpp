#include "localisation/LanguageSwitchSteps.h"

#include <QList>

#include <utility>

namespace
{

struct Registered {
    int handle;
    TLanguageSwitchStep step;
};

struct StepState {
    QList<Registered> steps;
    int nextHandle = 1;
};

StepState &languageSwitchStepsState()
{
    static StepState s;
    return s;
}

// A copy, so that a step may register or remove steps while they run.
QList<Registered> snapshot()
{
    return languageSwitchStepsState().steps;
}

} // namespace

int AddLanguageSwitchStep(TLanguageSwitchStep step)
{
    const int handle = languageSwitchStepsState().nextHandle++;
    languageSwitchStepsState().steps.append({handle, std::move(step)});
    return handle;
}

void RemoveLanguageSwitchStep(int handle)
{
    languageSwitchStepsState().steps.removeIf([handle](const Registered &r) { return r.handle == handle; });
}

void RunLanguageSwitchStepsBefore(const QString &newLanguage)
{
    for (const Registered &r : snapshot()) {
        if (r.step.before)
            r.step.before(newLanguage);
    }
}

void RunLanguageSwitchStepsAfter(const QString &oldLanguage)
{
    for (const Registered &r : snapshot()) {
        if (r.step.after)
            r.step.after(oldLanguage);
    }
}
