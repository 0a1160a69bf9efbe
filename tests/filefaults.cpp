// The hooks of the ranking file's steps in the tests' build of the save.

#include "filefaults.h"
#include "rankfile/steps.h"

RankFileFault InjectedRankFileFault;

namespace {
const QString InjectedReason = QStringLiteral("injected fault");
} // namespace

std::optional<QString> faultAtSaveStep(int step)
{
    if (InjectedRankFileFault.atSaveStep)
        InjectedRankFileFault.atSaveStep(step);
    if (InjectedRankFileFault.saveStep == step)
        return InjectedReason;
    return std::nullopt;
}

std::optional<QString> faultAtReadStep(int step)
{
    if (InjectedRankFileFault.atReadStep)
        InjectedRankFileFault.atReadStep(step);
    if (InjectedRankFileFault.readStep == step)
        return InjectedReason;
    return std::nullopt;
}

void beforeLocking()
{
    if (InjectedRankFileFault.atLocking)
        InjectedRankFileFault.atLocking();
}
