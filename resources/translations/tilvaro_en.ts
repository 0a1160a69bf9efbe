<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
