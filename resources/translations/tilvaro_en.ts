<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
        <source>names of their own</source>
        <comment>how a screen reader hears the controls: &quot;captions&quot; where it reads the captions as they stand, with the menu items&apos; descriptions</comment>
        <translation>names of their own</translation>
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
