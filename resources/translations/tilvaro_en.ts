<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Error</name>
    <message>
        <source>Cannot read &apos;%1&apos;: %2</source>
        <translation>Cannot read &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>your disk quota is used up</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>the disk could not be read or written</translation>
    </message>
    <message>
        <source>too many links on the way</source>
        <translation>too many links on the way</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>too many files are open</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>An unknown error occurred</source>
        <translation>An unknown error occurred</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>CMYK pictures are not supported</source>
        <translation>CMYK pictures are not supported</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>the picture is too large</translation>
    </message>
    <message>
        <source>Cannot read the picture: %1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
</context>
<context>
    <name>RankFile</name>
    <message>
        <source>&apos;%1&apos; is too long to be kept</source>
        <translation>&apos;%1&apos; is too long to be kept</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds the character &apos;%2&apos;, which cannot be kept</source>
        <translation>&apos;%1&apos; holds the character &apos;%2&apos;, which cannot be kept</translation>
    </message>
    <message>
        <source>Cannot convert text to CP932: %1</source>
        <translation>Cannot convert text to CP932: %1</translation>
    </message>
    <message>
        <source>neither XDG_DATA_HOME nor HOME is an absolute path</source>
        <translation>neither XDG_DATA_HOME nor HOME is an absolute path</translation>
    </message>
    <message>
        <source>the program&apos;s own folder is not known</source>
        <translation>the program&apos;s own folder is not known</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a UTF-8 path</source>
        <translation>%1 &apos;%2&apos; is not a UTF-8 path</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>it is not a regular file but %1</source>
        <translation>it is not a regular file but %1</translation>
    </message>
    <message>
        <source>it is a link of %1&apos;s, who is neither you nor the owner of its folder, so it is not followed</source>
        <translation>it is a link of %1&apos;s, who is neither you nor the owner of its folder, so it is not followed</translation>
    </message>
    <message>
        <source>the link &apos;%1&apos; belongs to %2, who is neither you nor the owner of its folder, so it is not followed</source>
        <translation>the link &apos;%1&apos; belongs to %2, who is neither you nor the owner of its folder, so it is not followed</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be made</source>
        <translation>&apos;%1&apos; cannot be made</translation>
    </message>
    <message>
        <source>the folder &apos;%1&apos; belongs to %2, not to you</source>
        <translation>the folder &apos;%1&apos; belongs to %2, not to you</translation>
    </message>
    <message>
        <source>other users may write in the folder &apos;%1&apos;</source>
        <translation>other users may write in the folder &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Saved to &apos;%1&apos;, but the disk could not confirm it: %2</source>
        <translation>Saved to &apos;%1&apos;, but the disk could not confirm it: %2</translation>
    </message>
    <message>
        <source>Cannot save &apos;%1&apos;: %2</source>
        <translation>Cannot save &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>There is no place to save the Top 10: %1</source>
        <translation>There is no place to save the Top 10: %1</translation>
    </message>
    <message>
        <source>another copy of Tilvaro is saving it</source>
        <translation>another copy of Tilvaro is saving it</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is locked by another copy of Tilvaro, which is saving</source>
        <translation>&apos;%1&apos; is locked by another copy of Tilvaro, which is saving</translation>
    </message>
    <message>
        <source>you may not write to the file</source>
        <translation>you may not write to the file</translation>
    </message>
    <message>
        <source>the file has another name too (a hard link), so it is not written</source>
        <translation>the file has another name too (a hard link), so it is not written</translation>
    </message>
    <message>
        <source>the file holds no Top 10, so it is not written over</source>
        <translation>the file holds no Top 10, so it is not written over</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be replaced whole here, so it was written over in place; should the system stop while it is written, the table can be damaged</source>
        <translation>&apos;%1&apos; cannot be replaced whole here, so it was written over in place; should the system stop while it is written, the table can be damaged</translation>
    </message>
    <message>
        <source>&apos;%1&apos; held no Top 10, so it was kept as &apos;%2&apos;</source>
        <translation>&apos;%1&apos; held no Top 10, so it was kept as &apos;%2&apos;</translation>
    </message>
</context>
<context>
    <name>ReaderName</name>
    <message>
        <source>Information</source>
        <comment>the dialog</comment>
        <translation>Information</translation>
    </message>
    <message>
        <source>Top 10</source>
        <comment>the dialog</comment>
        <translation>Top 10</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>the menu item</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Show the Top 10</source>
        <comment>the menu item</comment>
        <translation>Show the Top 10</translation>
    </message>
    <message>
        <source>Information</source>
        <comment>the menu item</comment>
        <translation>Information</translation>
    </message>
    <message>
        <source>Exit</source>
        <comment>the menu item</comment>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Top 10</source>
        <comment>the button</comment>
        <translation>Top 10</translation>
    </message>
    <message>
        <source>Information</source>
        <comment>the button</comment>
        <translation>Information</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Gap</source>
        <translation>Gap</translation>
    </message>
    <message>
        <source>Tilvaro</source>
        <comment>the game&apos;s name, as a voice says it</comment>
        <translation>Tilvaro</translation>
    </message>
    <message>
        <source>Copyright (C) %1 %2 developers</source>
        <translation>Copyright (C) %1 %2 developers</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Email %1</source>
        <translation>Email %1</translation>
    </message>
    <message>
        <source>URL %1</source>
        <translation>URL %1</translation>
    </message>
</context>
<context>
    <name>Spoken</name>
    <message>
        <source>Press Space to close.</source>
        <translation>Press Space to close.</translation>
    </message>
    <message>
        <source>Your new record.</source>
        <translation>Your new record.</translation>
    </message>
    <message>
        <source>New game. %1</source>
        <translation>New game. %1</translation>
    </message>
    <message>
        <source>Solved. Start deals a new game.</source>
        <translation>Solved. Start deals a new game.</translation>
    </message>
    <message>
        <source>Time: %1.</source>
        <translation>Time: %1.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>gap</translation>
    </message>
    <message>
        <source>Row %1: %2.</source>
        <translation>Row %1: %2.</translation>
    </message>
    <message>
        <source>%1 right.</source>
        <translation>%1 right.</translation>
    </message>
    <message>
        <source>%1 left.</source>
        <translation>%1 left.</translation>
    </message>
    <message>
        <source>%1 down.</source>
        <translation>%1 down.</translation>
    </message>
    <message>
        <source>%1 up.</source>
        <translation>%1 up.</translation>
    </message>
    <message>
        <source>Gap at row %1, column %2.</source>
        <translation>Gap at row %1, column %2.</translation>
    </message>
    <message>
        <source>%1.%2 seconds</source>
        <translation>%1.%2 seconds</translation>
    </message>
    <message>
        <source>1 minute %1</source>
        <translation>1 minute %1</translation>
    </message>
    <message>
        <source>%1 minutes %2</source>
        <translation>%1 minutes %2</translation>
    </message>
    <message>
        <source>1 hour %1</source>
        <translation>1 hour %1</translation>
    </message>
    <message>
        <source>%1 hours %2</source>
        <translation>%1 hours %2</translation>
    </message>
    <message>
        <source>no time</source>
        <translation>no time</translation>
    </message>
    <message>
        <source>No tile right of the gap. %1</source>
        <translation>No tile right of the gap. %1</translation>
    </message>
    <message>
        <source>No tile left of the gap. %1</source>
        <translation>No tile left of the gap. %1</translation>
    </message>
    <message>
        <source>No tile below the gap. %1</source>
        <translation>No tile below the gap. %1</translation>
    </message>
    <message>
        <source>No tile above the gap. %1</source>
        <translation>No tile above the gap. %1</translation>
    </message>
    <message>
        <source>Rank %1: %2, %3.</source>
        <translation>Rank %1: %2, %3.</translation>
    </message>
    <message>
        <source>no name</source>
        <translation>no name</translation>
    </message>
    <message>
        <source>Rank %1: free.</source>
        <translation>Rank %1: free.</translation>
    </message>
    <message>
        <source>Ranks %1 to %2: free.</source>
        <translation>Ranks %1 to %2: free.</translation>
    </message>
    <message>
        <source>%1.</source>
        <comment>a sentence</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>Solved in %1. No rank in the Top 10.</source>
        <translation>Solved in %1. No rank in the Top 10.</translation>
    </message>
    <message>
        <source>Saved: %1, rank %2.</source>
        <translation>Saved: %1, rank %2.</translation>
    </message>
    <message>
        <source>Press Space to save.</source>
        <translation>Press Space to save.</translation>
    </message>
    <message>
        <source>Press Enter to save.</source>
        <translation>Press Enter to save.</translation>
    </message>
    <message>
        <source>Tab to OK, then press Space to save.</source>
        <translation>Tab to OK, then press Space to save.</translation>
    </message>
    <message>
        <source>Tab to OK, then press Space to close.</source>
        <translation>Tab to OK, then press Space to close.</translation>
    </message>
    <message>
        <source>%1.%2</source>
        <comment>the seconds after the minutes</comment>
        <translation>%1.%2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>tiles that one key slid, one after the other</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 moves. %2</source>
        <comment>more than one</comment>
        <translation>%1 moves. %2</translation>
    </message>
    <message>
        <source>%1 moves</source>
        <comment>the moves of a burst that solved the board</comment>
        <translation>%1 moves</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>the winning move, then the finish</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Rank 1 in %1, name then Enter.</source>
        <translation>Rank 1 in %1, name then Enter.</translation>
    </message>
    <message>
        <source>Rank %1 in %2, Tab to it, name then Enter.</source>
        <translation>Rank %1 in %2, Tab to it, name then Enter.</translation>
    </message>
    <message>
        <source>Your entry.</source>
        <translation>Your entry.</translation>
    </message>
</context>
<context>
    <name>Start</name>
    <message>
        <source>cannot open the display: %1 is not set</source>
        <translation>cannot open the display: %1 is not set</translation>
    </message>
    <message>
        <source>cannot open the display &apos;%1&apos;</source>
        <translation>cannot open the display &apos;%1&apos;</translation>
    </message>
    <message>
        <source>cannot start: %1; install the package %2</source>
        <translation>cannot start: %1; install the package %2</translation>
    </message>
    <message>
        <source>cannot start: %1 (platforms available: %2)</source>
        <translation>cannot start: %1 (platforms available: %2)</translation>
    </message>
    <message>
        <source>cannot start: %1</source>
        <translation>cannot start: %1</translation>
    </message>
    <message>
        <source>no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
    </message>
    <message>
        <source>no font found for the game&apos;s Japanese texts: install the package %1</source>
        <translation>no font found for the game&apos;s Japanese texts: install the package %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Row 1, column 1</source>
        <translation>Row 1, column 1</translation>
    </message>
    <message>
        <source>Row 1, column 2</source>
        <translation>Row 1, column 2</translation>
    </message>
    <message>
        <source>Row 1, column 3</source>
        <translation>Row 1, column 3</translation>
    </message>
    <message>
        <source>Row 1, column 4</source>
        <translation>Row 1, column 4</translation>
    </message>
    <message>
        <source>Row 2, column 1</source>
        <translation>Row 2, column 1</translation>
    </message>
    <message>
        <source>Row 2, column 2</source>
        <translation>Row 2, column 2</translation>
    </message>
    <message>
        <source>Row 2, column 3</source>
        <translation>Row 2, column 3</translation>
    </message>
    <message>
        <source>Row 2, column 4</source>
        <translation>Row 2, column 4</translation>
    </message>
    <message>
        <source>Row 3, column 1</source>
        <translation>Row 3, column 1</translation>
    </message>
    <message>
        <source>Row 3, column 2</source>
        <translation>Row 3, column 2</translation>
    </message>
    <message>
        <source>Row 3, column 3</source>
        <translation>Row 3, column 3</translation>
    </message>
    <message>
        <source>Row 3, column 4</source>
        <translation>Row 3, column 4</translation>
    </message>
    <message>
        <source>Row 4, column 1</source>
        <translation>Row 4, column 1</translation>
    </message>
    <message>
        <source>Row 4, column 2</source>
        <translation>Row 4, column 2</translation>
    </message>
    <message>
        <source>Row 4, column 3</source>
        <translation>Row 4, column 3</translation>
    </message>
    <message>
        <source>Row 4, column 4</source>
        <translation>Row 4, column 4</translation>
    </message>
    <message>
        <source>Start a new game</source>
        <translation>Start a new game</translation>
    </message>
    <message>
        <source>Show the Top 10</source>
        <translation>Show the Top 10</translation>
    </message>
    <message>
        <source>Show information about the game</source>
        <translation>Show information about the game</translation>
    </message>
    <message>
        <source>Exit the game</source>
        <translation>Exit the game</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Name, rank 1</source>
        <translation>Name, rank 1</translation>
    </message>
    <message>
        <source>Time, rank 1</source>
        <translation>Time, rank 1</translation>
    </message>
    <message>
        <source>Name, rank 2</source>
        <translation>Name, rank 2</translation>
    </message>
    <message>
        <source>Time, rank 2</source>
        <translation>Time, rank 2</translation>
    </message>
    <message>
        <source>Name, rank 3</source>
        <translation>Name, rank 3</translation>
    </message>
    <message>
        <source>Time, rank 3</source>
        <translation>Time, rank 3</translation>
    </message>
    <message>
        <source>Name, rank 4</source>
        <translation>Name, rank 4</translation>
    </message>
    <message>
        <source>Time, rank 4</source>
        <translation>Time, rank 4</translation>
    </message>
    <message>
        <source>Name, rank 5</source>
        <translation>Name, rank 5</translation>
    </message>
    <message>
        <source>Time, rank 5</source>
        <translation>Time, rank 5</translation>
    </message>
    <message>
        <source>Name, rank 6</source>
        <translation>Name, rank 6</translation>
    </message>
    <message>
        <source>Time, rank 6</source>
        <translation>Time, rank 6</translation>
    </message>
    <message>
        <source>Name, rank 7</source>
        <translation>Name, rank 7</translation>
    </message>
    <message>
        <source>Time, rank 7</source>
        <translation>Time, rank 7</translation>
    </message>
    <message>
        <source>Name, rank 8</source>
        <translation>Name, rank 8</translation>
    </message>
    <message>
        <source>Time, rank 8</source>
        <translation>Time, rank 8</translation>
    </message>
    <message>
        <source>Name, rank 9</source>
        <translation>Name, rank 9</translation>
    </message>
    <message>
        <source>Time, rank 9</source>
        <translation>Time, rank 9</translation>
    </message>
    <message>
        <source>Name, rank 10</source>
        <translation>Name, rank 10</translation>
    </message>
    <message>
        <source>Time, rank 10</source>
        <translation>Time, rank 10</translation>
    </message>
    <message>
        <source>Press Esc to close without saving</source>
        <translation>Press Esc to close without saving</translation>
    </message>
    <message>
        <source>the Top 10 is too long to be written back</source>
        <translation>the Top 10 is too long to be written back</translation>
    </message>
    <message>
        <source>A name can hold letters without accents, digits, signs, kana and kanji</source>
        <translation>A name can hold letters without accents, digits, signs, kana and kanji</translation>
    </message>
    <message>
        <source>Correct the name, then press OK</source>
        <translation>Correct the name, then press OK</translation>
    </message>
    <message>
        <source>Press OK to try again</source>
        <translation>Press OK to try again</translation>
    </message>
    <message>
        <source>Meanwhile another copy of Tilvaro changed the Top 10, and the time %1 no longer makes it. The record is not saved.</source>
        <translation>Meanwhile another copy of Tilvaro changed the Top 10, and the time %1 no longer makes it. The record is not saved.</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>The Tilvaro developers&apos; logo</source>
        <translation>The Tilvaro developers&apos; logo</translation>
    </message>
</context>
<context>
    <name>WindowFrame</name>
    <message>
        <source>Minimise</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
