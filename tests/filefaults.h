#pragma once

// The ranking file's file steps as the tests drive them (see rankfile/steps.h): the
// step named here fails with the reason "injected fault", -1 meaning none; `atSaveStep`
// and `atReadStep`, when set, run at each step first, and `atLocking` each time a file
// to lock has been opened, so that a test can change the files in between.

#include <functional>

struct RankFileFault
{
    int saveStep = -1;
    int readStep = -1;
    std::function<void(int step)> atSaveStep;
    std::function<void(int step)> atReadStep;
    std::function<void()> atLocking;
};
extern RankFileFault InjectedRankFileFault;
