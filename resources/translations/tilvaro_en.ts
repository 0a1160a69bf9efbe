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
        <source>Rank 1 in %1. Type a name then Shift+Tab to OK.</source>
        <translation>Rank 1 in %1. Type a name then Shift+Tab to OK.</translation>
    </message>
    <message>
        <source>Rank %1 in %2. Tab to rank %1, type a name, then Tab to OK.</source>
        <translation>Rank %1 in %2. Tab to rank %1, type a name, then Tab to OK.</translation>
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
