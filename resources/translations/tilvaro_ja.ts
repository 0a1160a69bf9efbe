<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Start</name>
    <message>
        <source>cannot open the display: %1 is not set</source>
        <translation>ディスプレイを開けません: %1 が設定されていません</translation>
    </message>
    <message>
        <source>cannot open the display &apos;%1&apos;</source>
        <translation>ディスプレイ &apos;%1&apos; を開けません</translation>
    </message>
    <message>
        <source>cannot start: %1; install the package %2</source>
        <translation>起動できません: %1。%2 パッケージをインストールしてください</translation>
    </message>
    <message>
        <source>cannot start: %1 (platforms available: %2)</source>
        <translation>起動できません: %1 (使えるプラットフォーム: %2)</translation>
    </message>
    <message>
        <source>cannot start: %1</source>
        <translation>起動できません: %1</translation>
    </message>
    <message>
        <source>no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>ゲームを表示するディスプレイがありません: DISPLAY も WAYLAND_DISPLAY も設定されていません</translation>
    </message>
</context>
<context>
    <name>WindowFrame</name>
    <message>
        <source>Minimise</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
</TS>
