<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>ReaderName</name>
    <message>
        <source>Information</source>
        <comment>the dialog</comment>
        <translation>Inf...</translation>
    </message>
    <message>
        <source>Top 10</source>
        <comment>the dialog</comment>
        <translation>TOP 10</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>the menu item</comment>
        <translation>スタート</translation>
    </message>
    <message>
        <source>Show the Top 10</source>
        <comment>the menu item</comment>
        <translation>Top10を表示</translation>
    </message>
    <message>
        <source>Information</source>
        <comment>the menu item</comment>
        <translation>Information</translation>
    </message>
    <message>
        <source>Exit</source>
        <comment>the menu item</comment>
        <translation>終了</translation>
    </message>
    <message>
        <source>Top 10</source>
        <comment>the button</comment>
        <translation>Top10</translation>
    </message>
    <message>
        <source>Information</source>
        <comment>the button</comment>
        <translation>Inf</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>盤面</translation>
    </message>
    <message>
        <source>Gap</source>
        <translation>空き</translation>
    </message>
    <message>
        <source>names of their own</source>
        <comment>how a screen reader hears the controls: &quot;captions&quot; where it reads the captions as they stand, with the menu items&apos; descriptions</comment>
        <translation>captions</translation>
    </message>
</context>
<context>
    <name>Spoken</name>
    <message>
        <source>Press Space to close.</source>
        <translation>Space キーで閉じます。</translation>
    </message>
    <message>
        <source>Your new record.</source>
        <translation>今回の新記録です。</translation>
    </message>
    <message>
        <source>New game. %1</source>
        <translation>新しいゲーム。%1</translation>
    </message>
    <message>
        <source>Solved. Start deals a new game.</source>
        <translation>完成しました。Start で新しいゲームを始めます。</translation>
    </message>
    <message>
        <source>Time: %1.</source>
        <translation>タイム: %1。</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>空き</translation>
    </message>
    <message>
        <source>Row %1: %2.</source>
        <translation>%1 行目: %2。</translation>
    </message>
    <message>
        <source>%1 right.</source>
        <translation>%1 を右へ。</translation>
    </message>
    <message>
        <source>%1 left.</source>
        <translation>%1 を左へ。</translation>
    </message>
    <message>
        <source>%1 down.</source>
        <translation>%1 を下へ。</translation>
    </message>
    <message>
        <source>%1 up.</source>
        <translation>%1 を上へ。</translation>
    </message>
    <message>
        <source>Gap at row %1, column %2.</source>
        <translation>空きは %1 行目、%2 列目。</translation>
    </message>
    <message>
        <source>%1.%2 seconds</source>
        <translation>%1.%2 秒</translation>
    </message>
    <message>
        <source>1 minute %1</source>
        <translation>1 分 %1</translation>
    </message>
    <message>
        <source>%1 minutes %2</source>
        <translation>%1 分 %2</translation>
    </message>
    <message>
        <source>1 hour %1</source>
        <translation>1 時間 %1</translation>
    </message>
    <message>
        <source>%1 hours %2</source>
        <translation>%1 時間 %2</translation>
    </message>
    <message>
        <source>no time</source>
        <translation>タイムなし</translation>
    </message>
    <message>
        <source>No tile right of the gap. %1</source>
        <translation>空きの右にタイルはありません。%1</translation>
    </message>
    <message>
        <source>No tile left of the gap. %1</source>
        <translation>空きの左にタイルはありません。%1</translation>
    </message>
    <message>
        <source>No tile below the gap. %1</source>
        <translation>空きの下にタイルはありません。%1</translation>
    </message>
    <message>
        <source>No tile above the gap. %1</source>
        <translation>空きの上にタイルはありません。%1</translation>
    </message>
    <message>
        <source>Rank %1: %2, %3.</source>
        <translation>%1 位: %2、%3。</translation>
    </message>
    <message>
        <source>no name</source>
        <translation>名前なし</translation>
    </message>
    <message>
        <source>Rank %1: free.</source>
        <translation>%1 位: 空き。</translation>
    </message>
    <message>
        <source>Ranks %1 to %2: free.</source>
        <translation>%1 位から %2 位: 空き。</translation>
    </message>
    <message>
        <source>%1.</source>
        <comment>a sentence</comment>
        <translation>%1。</translation>
    </message>
    <message>
        <source>Solved in %1. No rank in the Top 10.</source>
        <translation>%1 で完成。Top 10 には入りませんでした。</translation>
    </message>
    <message>
        <source>Saved: %1, rank %2.</source>
        <translation>保存しました: %1、%2 位。</translation>
    </message>
    <message>
        <source>Press Space to save.</source>
        <translation>Space キーで保存します。</translation>
    </message>
    <message>
        <source>Press Enter to save.</source>
        <translation>エンターキーで保存します。</translation>
    </message>
    <message>
        <source>Tab to OK, then press Space to save.</source>
        <translation>Tab で OK へ進み、Space キーで保存します。</translation>
    </message>
    <message>
        <source>Tab to OK, then press Space to close.</source>
        <translation>Tab で OK へ進み、Space キーで閉じます。</translation>
    </message>
    <message>
        <source>%1.%2</source>
        <comment>the seconds after the minutes</comment>
        <translation>%1.%2 秒</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>tiles that one key slid, one after the other</comment>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 moves. %2</source>
        <comment>more than one</comment>
        <translation>%1手。%2</translation>
    </message>
    <message>
        <source>%1 moves</source>
        <comment>the moves of a burst that solved the board</comment>
        <translation>%1手</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>the winning move, then the finish</comment>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>Rank 1 in %1, name then Enter.</source>
        <translation>%1で1位です。名前を入力して、エンターを押してください。</translation>
    </message>
    <message>
        <source>Rank %1 in %2, Tab to it, name then Enter.</source>
        <translation>%2で%1位です。タブでそこへ進み、名前を入力して、エンターを押してください。</translation>
    </message>
</context>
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
    <name>TForm1</name>
    <message>
        <source>Time</source>
        <translation>タイム</translation>
    </message>
    <message>
        <source>Row 1, column 1</source>
        <translation>1 行目、1 列目</translation>
    </message>
    <message>
        <source>Row 1, column 2</source>
        <translation>1 行目、2 列目</translation>
    </message>
    <message>
        <source>Row 1, column 3</source>
        <translation>1 行目、3 列目</translation>
    </message>
    <message>
        <source>Row 1, column 4</source>
        <translation>1 行目、4 列目</translation>
    </message>
    <message>
        <source>Row 2, column 1</source>
        <translation>2 行目、1 列目</translation>
    </message>
    <message>
        <source>Row 2, column 2</source>
        <translation>2 行目、2 列目</translation>
    </message>
    <message>
        <source>Row 2, column 3</source>
        <translation>2 行目、3 列目</translation>
    </message>
    <message>
        <source>Row 2, column 4</source>
        <translation>2 行目、4 列目</translation>
    </message>
    <message>
        <source>Row 3, column 1</source>
        <translation>3 行目、1 列目</translation>
    </message>
    <message>
        <source>Row 3, column 2</source>
        <translation>3 行目、2 列目</translation>
    </message>
    <message>
        <source>Row 3, column 3</source>
        <translation>3 行目、3 列目</translation>
    </message>
    <message>
        <source>Row 3, column 4</source>
        <translation>3 行目、4 列目</translation>
    </message>
    <message>
        <source>Row 4, column 1</source>
        <translation>4 行目、1 列目</translation>
    </message>
    <message>
        <source>Row 4, column 2</source>
        <translation>4 行目、2 列目</translation>
    </message>
    <message>
        <source>Row 4, column 3</source>
        <translation>4 行目、3 列目</translation>
    </message>
    <message>
        <source>Row 4, column 4</source>
        <translation>4 行目、4 列目</translation>
    </message>
    <message>
        <source>Start a new game</source>
        <translation>新しいゲームを始めます</translation>
    </message>
    <message>
        <source>Show the Top 10</source>
        <translation>Top10 を表示します</translation>
    </message>
    <message>
        <source>Show information about the game</source>
        <translation>ゲームの情報を表示します</translation>
    </message>
    <message>
        <source>Exit the game</source>
        <translation>ゲームを終了します</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Name, rank 1</source>
        <translation>1 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 1</source>
        <translation>1 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 2</source>
        <translation>2 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 2</source>
        <translation>2 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 3</source>
        <translation>3 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 3</source>
        <translation>3 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 4</source>
        <translation>4 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 4</source>
        <translation>4 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 5</source>
        <translation>5 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 5</source>
        <translation>5 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 6</source>
        <translation>6 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 6</source>
        <translation>6 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 7</source>
        <translation>7 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 7</source>
        <translation>7 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 8</source>
        <translation>8 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 8</source>
        <translation>8 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 9</source>
        <translation>9 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 9</source>
        <translation>9 位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 10</source>
        <translation>10 位の名前</translation>
    </message>
    <message>
        <source>Time, rank 10</source>
        <translation>10 位のタイム</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>ロゴ</translation>
    </message>
    <message>
        <source>The Tilvaro developers&apos; logo</source>
        <translation>Tilvaro 開発者のロゴ</translation>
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
