#pragma once

// The program's start on the platform, around the making of the application
// object: the display server chosen, the plugins' search kept to the toolkit's own
// folders and the player's, and one line in the player's language that says why
// the toolkit could not start, in place of its own messages and core dump.

#include <QString>

// First of all, before any path is decoded: the character type in UTF-8, which the
// toolkit works in, whatever the locale's character set; the player's language stays.
void useUtf8Characters();

// Before the application object: `folder` is the executable's (executableFolder()).
// Ends the program with its line when there is no display to show the game on.
void prepareToolkitStart(const QString &folder);

// Once the application object is made: the toolkit's messages go to its own
// handler again, those of its start are printed, and no plugin is loaded from
// the executable's folder later either; with no font for the Japanese texts, a
// line names the package that brings one.
void finishToolkitStart(const QString &folder);
