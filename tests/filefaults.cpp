// The hooks of the ranking file's steps in the tests' build of the save.

#include "filefaults.h"
#include "rankfile/steps.h"

RankFileFault InjectedRankFileFault;

namespace {
// Runs the test's own code at the step first, then fails the step it names.
std::optional<QString> faultAt(int step, const std::function<void(int)> &first, int failing)
{
    if (first)
        first(step);
    if (failing == step)
        return QStringLiteral("injected fault");
    return std::nullopt;
}
} // namespace

std::optional<QString> faultAtSaveStep(int step)
{
    return faultAt(step, InjectedRankFileFault.atSaveStep, InjectedRankFileFault.saveStep);
}

std::optional<QString> faultAtReadStep(int step)
{
    return faultAt(step, InjectedRankFileFault.atReadStep, InjectedRankFileFault.readStep);
}

void beforeLocking()
{
    if (InjectedRankFileFault.atLocking)
        InjectedRankFileFault.atLocking();
}
