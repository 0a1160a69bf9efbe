<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Error</name>
    <message>
        <source>Cannot read &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; を読み込めません: %2</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>アクセスが許可されていません</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>ファイルまたはフォルダがありません</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>ディスクの使用量が上限に達しています</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>ディスクが読み取り専用です</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>フォルダです</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>パスの途中にフォルダではないものがあります</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>ディスクの読み書きに失敗しました</translation>
    </message>
    <message>
        <source>too many links on the way</source>
        <translation>途中のリンクが多すぎます</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>名前が長すぎます</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>メモリが足りません</translation>
    </message>
    <message>
        <source>too many files are open</source>
        <translation>開いているファイルが多すぎます</translation>
    </message>
    <message>
        <source>An unknown error occurred</source>
        <translation>不明なエラーが発生しました</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>CMYK pictures are not supported</source>
        <translation>CMYK の画像には対応していません</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>画像が大きすぎます</translation>
    </message>
    <message>
        <source>Cannot read the picture: %1</source>
        <translation>画像を読み込めません: %1</translation>
    </message>
</context>
<context>
    <name>RankFile</name>
    <message>
        <source>&apos;%1&apos; is too long to be kept</source>
        <translation>&apos;%1&apos; は長すぎて記録できません</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds the character &apos;%2&apos;, which cannot be kept</source>
        <translation>&apos;%1&apos; には記録できない文字 &apos;%2&apos; があります</translation>
    </message>
    <message>
        <source>Cannot convert text to CP932: %1</source>
        <translation>文字コード CP932 に変換できません: %1</translation>
    </message>
    <message>
        <source>neither XDG_DATA_HOME nor HOME is an absolute path</source>
        <translation>XDG_DATA_HOME も HOME も絶対パスではありません</translation>
    </message>
    <message>
        <source>the program&apos;s own folder is not known</source>
        <translation>実行ファイルのフォルダがわかりません</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a UTF-8 path</source>
        <translation>%1 &apos;%2&apos; は UTF-8 のパスではありません</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>名前付きパイプ</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ソケット</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>特殊ファイル</translation>
    </message>
    <message>
        <source>it is not a regular file but %1</source>
        <translation>通常のファイルではなく%1です</translation>
    </message>
    <message>
        <source>it is a link of %1&apos;s, who is neither you nor the owner of its folder, so it is not followed</source>
        <translation>持ち主（%1）があなたでもフォルダの持ち主でもないリンクなので、たどりません</translation>
    </message>
    <message>
        <source>the link &apos;%1&apos; belongs to %2, who is neither you nor the owner of its folder, so it is not followed</source>
        <translation>リンク &apos;%1&apos; の持ち主（%2）はあなたでもフォルダの持ち主でもないので、たどりません</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be made</source>
        <translation>&apos;%1&apos; を作れません</translation>
    </message>
    <message>
        <source>the folder &apos;%1&apos; belongs to %2, not to you</source>
        <translation>フォルダ &apos;%1&apos; の持ち主（%2）はあなたではありません</translation>
    </message>
    <message>
        <source>other users may write in the folder &apos;%1&apos;</source>
        <translation>フォルダ &apos;%1&apos; にはほかのユーザーも書き込めます</translation>
    </message>
    <message>
        <source>Saved to &apos;%1&apos;, but the disk could not confirm it: %2</source>
        <translation>&apos;%1&apos; に保存しましたが、ディスクへの書き込みを確かめられませんでした: %2</translation>
    </message>
    <message>
        <source>Cannot save &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; を保存できません: %2</translation>
    </message>
    <message>
        <source>There is no place to save the Top 10: %1</source>
        <translation>TOP 10 を保存する場所がありません: %1</translation>
    </message>
    <message>
        <source>another copy of Tilvaro is saving it</source>
        <translation>別に起動しているゲームが保存中です</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is locked by another copy of Tilvaro, which is saving</source>
        <translation>別に起動しているゲームが保存中のため、&apos;%1&apos; がロックされています</translation>
    </message>
    <message>
        <source>you may not write to the file</source>
        <translation>ファイルへの書き込みが許可されていません</translation>
    </message>
    <message>
        <source>the file has another name too (a hard link), so it is not written</source>
        <translation>ほかの名前（ハードリンク）もあるファイルなので、書き込みません</translation>
    </message>
    <message>
        <source>the file holds no Top 10, so it is not written over</source>
        <translation>TOP 10 の表ではないファイルなので、書き換えません</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be replaced whole here, so it was written over in place; should the system stop while it is written, the table can be damaged</source>
        <translation>&apos;%1&apos; はここでは丸ごと置き換えられないため、その場で書き換えて保存しました。書き換えの途中でシステムが止まると、表が壊れることがあります</translation>
    </message>
    <message>
        <source>&apos;%1&apos; held no Top 10, so it was kept as &apos;%2&apos;</source>
        <translation>&apos;%1&apos; は TOP 10 の表ではなかったため、&apos;%2&apos; として残しました</translation>
    </message>
</context>
<context>
    <name>ReaderName</name>
    <message>
        <source>Information</source>
        <comment>the dialog</comment>
        <translation>情報</translation>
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
        <translation>TOP 10表示</translation>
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
        <translation>TOP 10</translation>
    </message>
    <message>
        <source>Information</source>
        <comment>the button</comment>
        <translation>Information</translation>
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
        <source>Tilvaro</source>
        <comment>the game&apos;s name, as a voice says it</comment>
        <translation>ティルバロ</translation>
    </message>
    <message>
        <source>Copyright (C) %1 %2 developers</source>
        <translation>著作権 %1年 %2開発者</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン%1</translation>
    </message>
    <message>
        <source>Email %1</source>
        <translation>メール %1</translation>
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
        <translation>スペースキーで閉じます。</translation>
    </message>
    <message>
        <source>Your new record.</source>
        <translation>新記録です。</translation>
    </message>
    <message>
        <source>New game. %1</source>
        <translation>新しいゲーム。%1</translation>
    </message>
    <message>
        <source>Solved. Start deals a new game.</source>
        <translation>完成しました。スタートで新しいゲームを始めます。</translation>
    </message>
    <message>
        <source>Time: %1.</source>
        <translation>タイムは%1です。</translation>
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
        <translation>%1行目、%2。</translation>
    </message>
    <message>
        <source>%1 right.</source>
        <translation>%1を右へ。</translation>
    </message>
    <message>
        <source>%1 left.</source>
        <translation>%1を左へ。</translation>
    </message>
    <message>
        <source>%1 down.</source>
        <translation>%1を下へ。</translation>
    </message>
    <message>
        <source>%1 up.</source>
        <translation>%1を上へ。</translation>
    </message>
    <message>
        <source>Gap at row %1, column %2.</source>
        <translation>空きは%1行目、%2列目です。</translation>
    </message>
    <message>
        <source>%1.%2 seconds</source>
        <translation>%1.%2秒</translation>
    </message>
    <message>
        <source>1 minute %1</source>
        <translation>1分%1</translation>
    </message>
    <message>
        <source>%1 minutes %2</source>
        <translation>%1分%2</translation>
    </message>
    <message>
        <source>1 hour %1</source>
        <translation>1時間%1</translation>
    </message>
    <message>
        <source>%1 hours %2</source>
        <translation>%1時間%2</translation>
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
        <translation>%1位は%2、%3。</translation>
    </message>
    <message>
        <source>no name</source>
        <translation>名前なし</translation>
    </message>
    <message>
        <source>Rank %1: free.</source>
        <translation>%1位は空きです。</translation>
    </message>
    <message>
        <source>Ranks %1 to %2: free.</source>
        <translation>%1位から%2位は空きです。</translation>
    </message>
    <message>
        <source>%1.</source>
        <comment>a sentence</comment>
        <translation>%1。</translation>
    </message>
    <message>
        <source>Solved in %1. No rank in the Top 10.</source>
        <translation>%1で完成。TOP 10には入りませんでした。</translation>
    </message>
    <message>
        <source>Saved: %1, rank %2.</source>
        <translation>%1を%2位で保存しました。</translation>
    </message>
    <message>
        <source>Press Space to save.</source>
        <translation>スペースキーで保存します。</translation>
    </message>
    <message>
        <source>Press Enter to save.</source>
        <translation>エンターキーで保存します。</translation>
    </message>
    <message>
        <source>Tab to OK, then press Space to save.</source>
        <translation>タブでOKへ進み、スペースキーで保存します。</translation>
    </message>
    <message>
        <source>Tab to OK, then press Space to close.</source>
        <translation>タブでOKへ進み、スペースキーで閉じます。</translation>
    </message>
    <message>
        <source>%1.%2</source>
        <comment>the seconds after the minutes</comment>
        <translation>%1秒%2</translation>
    </message>
    <message>
        <source>Your entry.</source>
        <translation>今回の記録です。</translation>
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
        <translation>%1で1位。名前を入れてエンター。</translation>
    </message>
    <message>
        <source>Rank %1 in %2, Tab to it, name then Enter.</source>
        <translation>%2で%1位。タブでそこへ進み、名前を入れてエンター。</translation>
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
    <message>
        <source>no font found for the game&apos;s Japanese texts: install the package %1</source>
        <translation>ゲームの日本語を表示するフォントが見つかりません: %1 パッケージをインストールしてください</translation>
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
        <translation>1行目、1列目</translation>
    </message>
    <message>
        <source>Row 1, column 2</source>
        <translation>1行目、2列目</translation>
    </message>
    <message>
        <source>Row 1, column 3</source>
        <translation>1行目、3列目</translation>
    </message>
    <message>
        <source>Row 1, column 4</source>
        <translation>1行目、4列目</translation>
    </message>
    <message>
        <source>Row 2, column 1</source>
        <translation>2行目、1列目</translation>
    </message>
    <message>
        <source>Row 2, column 2</source>
        <translation>2行目、2列目</translation>
    </message>
    <message>
        <source>Row 2, column 3</source>
        <translation>2行目、3列目</translation>
    </message>
    <message>
        <source>Row 2, column 4</source>
        <translation>2行目、4列目</translation>
    </message>
    <message>
        <source>Row 3, column 1</source>
        <translation>3行目、1列目</translation>
    </message>
    <message>
        <source>Row 3, column 2</source>
        <translation>3行目、2列目</translation>
    </message>
    <message>
        <source>Row 3, column 3</source>
        <translation>3行目、3列目</translation>
    </message>
    <message>
        <source>Row 3, column 4</source>
        <translation>3行目、4列目</translation>
    </message>
    <message>
        <source>Row 4, column 1</source>
        <translation>4行目、1列目</translation>
    </message>
    <message>
        <source>Row 4, column 2</source>
        <translation>4行目、2列目</translation>
    </message>
    <message>
        <source>Row 4, column 3</source>
        <translation>4行目、3列目</translation>
    </message>
    <message>
        <source>Row 4, column 4</source>
        <translation>4行目、4列目</translation>
    </message>
    <message>
        <source>Start a new game</source>
        <translation>新しいゲームを始めます</translation>
    </message>
    <message>
        <source>Show the Top 10</source>
        <translation>TOP 10を表示します</translation>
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
        <translation>1位の名前</translation>
    </message>
    <message>
        <source>Time, rank 1</source>
        <translation>1位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 2</source>
        <translation>2位の名前</translation>
    </message>
    <message>
        <source>Time, rank 2</source>
        <translation>2位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 3</source>
        <translation>3位の名前</translation>
    </message>
    <message>
        <source>Time, rank 3</source>
        <translation>3位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 4</source>
        <translation>4位の名前</translation>
    </message>
    <message>
        <source>Time, rank 4</source>
        <translation>4位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 5</source>
        <translation>5位の名前</translation>
    </message>
    <message>
        <source>Time, rank 5</source>
        <translation>5位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 6</source>
        <translation>6位の名前</translation>
    </message>
    <message>
        <source>Time, rank 6</source>
        <translation>6位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 7</source>
        <translation>7位の名前</translation>
    </message>
    <message>
        <source>Time, rank 7</source>
        <translation>7位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 8</source>
        <translation>8位の名前</translation>
    </message>
    <message>
        <source>Time, rank 8</source>
        <translation>8位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 9</source>
        <translation>9位の名前</translation>
    </message>
    <message>
        <source>Time, rank 9</source>
        <translation>9位のタイム</translation>
    </message>
    <message>
        <source>Name, rank 10</source>
        <translation>10位の名前</translation>
    </message>
    <message>
        <source>Time, rank 10</source>
        <translation>10位のタイム</translation>
    </message>
    <message>
        <source>Press Esc to close without saving</source>
        <translation>保存しないで閉じるには Esc キーを押してください</translation>
    </message>
    <message>
        <source>the Top 10 is too long to be written back</source>
        <translation>TOP 10 の記録が長すぎて書き戻せません</translation>
    </message>
    <message>
        <source>A name can hold letters without accents, digits, signs, kana and kanji</source>
        <translation>名前に使えるのは、アクセントのない英字、数字、記号、かな、漢字です</translation>
    </message>
    <message>
        <source>Correct the name, then press OK</source>
        <translation>名前を直してから OK を押してください</translation>
    </message>
    <message>
        <source>Press OK to try again</source>
        <translation>もう一度保存するには OK を押してください</translation>
    </message>
    <message>
        <source>Meanwhile another copy of Tilvaro changed the Top 10, and the time %1 no longer makes it. The record is not saved.</source>
        <translation>この間に、別に起動しているゲームが TOP 10 を書き換えたため、タイム %1 は10位以内に入らなくなりました。記録は保存されません。</translation>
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
        <translation>ティルバロ開発者のロゴ</translation>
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
