#pragma once

// The file steps of a save and a read, numbered, where a build for the tests can fail
// one on purpose or change the files in between, as another program could: the tests
// run as root, who passes every permission check. In the program each is nothing and
// compiles away; the tests build save.cpp again with TILVARO_FILE_STEP_HOOKS against
// hooks of their own (tests/filefaults.h).
//
// Saving: 0 opening, 1 to 20 writing value n (in place, 1 is the one write of the
// whole table), 21 putting the new file in place (in place, cutting the file to
// size), 22 syncing it. Reading: 0 opening, 1 reading. beforeLocking runs each time a
// file to lock (the lock file, the table) has been opened, before it is locked.

#include <QString>

#include <optional>

#ifdef TILVARO_FILE_STEP_HOOKS
// The reason the step fails for, or nothing.
std::optional<QString> faultAtSaveStep(int step);
std::optional<QString> faultAtReadStep(int step);
void beforeLocking();
#else
inline std::optional<QString> faultAtSaveStep(int) { return std::nullopt; }
inline std::optional<QString> faultAtReadStep(int) { return std::nullopt; }
inline void beforeLocking() {}
#endif
