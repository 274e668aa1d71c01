<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Tarnwick</name>
    <message>
        <source>文件以被更新，是否保存?</source>
        <translation>The map has unsaved changes. Save them?</translation>
    </message>
    <message>
        <source>转换完成!!</source>
        <translation>Conversion finished.</translation>
    </message>
    <message>
        <source>Map方案设置</source>
        <translation>Segment Plan</translation>
    </message>
    <message>
        <source>识别号</source>
        <translation>&amp;Identifier</translation>
    </message>
    <message>
        <source>列数目</source>
        <translation>&amp;Columns</translation>
    </message>
    <message>
        <source>行数目</source>
        <translation>&amp;Rows</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>进行编辑</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>保存编辑方案</source>
        <translation>Save Se&amp;gments</translation>
    </message>
    <message>
        <source>取消数据编辑</source>
        <translation>S&amp;top Editing</translation>
    </message>
    <message>
        <source>작업중인 맵을 저장하시겠습니까?</source>
        <translation>Save the map you are working on?</translation>
    </message>
    <message>
        <source>먼저 Segment Project를 저장하십시오</source>
        <translation>Save or open a segment plan first.</translation>
    </message>
    <message>
        <source>취소 되었습니다</source>
        <translation>Cancelled: there is no segment plan.</translation>
    </message>
    <message>
        <source>FrmDoorDlg</source>
        <translation>Door</translation>
    </message>
    <message>
        <source>巩娄</source>
        <translation>&amp;Door Core</translation>
    </message>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>???????     (+[Ctrl] ????)</source>
        <translation>Object Editor     (+[Ctrl] Delete)</translation>
    </message>
    <message>
        <source>Original</source>
        <comment>the name of the language in force</comment>
        <translation>English</translation>
    </message>
    <message>
        <source>Li&amp;gght</source>
        <translation>Li&amp;ght</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>C&amp;ancel</translation>
    </message>
    <message>
        <source>Al&amp;pha??</source>
        <translation>Al&amp;pha</translation>
    </message>
    <message>
        <source>&amp;View Mask (atributes)</source>
        <translation>&amp;View Marks (attributes)</translation>
    </message>
    <message>
        <source>This map cannot be compared with &quot;%1&quot;.</source>
        <translation>This map cannot be compared with &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The conflict list &quot;%1&quot; cannot be used; nothing changed.</source>
        <translation>The conflict list &quot;%1&quot; cannot be used; nothing changed.</translation>
    </message>
    <message>
        <source>Compare With...</source>
        <translation>Compare With...</translation>
    </message>
    <message>
        <source>Open Conflicts...</source>
        <translation>Open Conflicts...</translation>
    </message>
    <message>
        <source>Close Comparison</source>
        <translation>Close Comparison</translation>
    </message>
    <message>
        <source>Next Difference</source>
        <translation>Next Difference</translation>
    </message>
    <message>
        <source>Previous Difference</source>
        <translation>Previous Difference</translation>
    </message>
    <message>
        <source>This map</source>
        <translation>This map</translation>
    </message>
    <message>
        <source>Other map</source>
        <translation>Other map</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>Ours</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Theirs</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Cell</source>
        <translation>Cell</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Take Other</source>
        <translation>Take Other</translation>
    </message>
    <message>
        <source>Take Ours</source>
        <translation>Take Ours</translation>
    </message>
    <message>
        <source>Take Theirs</source>
        <translation>Take Theirs</translation>
    </message>
    <message>
        <source>Nothing is compared. File &gt; Compare With... holds this map against another one; File &gt; Open Conflicts... shows the conflicts a merge left in it.</source>
        <translation>Nothing is compared. File &gt; Compare With... holds this map against another one; File &gt; Open Conflicts... shows the conflicts a merge left in it.</translation>
    </message>
    <message>
        <source>The same as %1.</source>
        <translation>The same as %1.</translation>
    </message>
    <message>
        <source>%1 cells differ from %2.</source>
        <translation>%1 cells differ from %2.</translation>
    </message>
    <message>
        <source>Every conflict of %1 is resolved.</source>
        <translation>Every conflict of %1 is resolved.</translation>
    </message>
    <message>
        <source>%1 cells with conflicts left, from %2.</source>
        <translation>%1 cells with conflicts left, from %2.</translation>
    </message>
    <message>
        <source>Nothing was pasted: the clipboard holds no copied cells.</source>
        <translation>Nothing was pasted: the clipboard holds no copied cells.</translation>
    </message>
    <message>
        <source>Selection %1</source>
        <translation>Selection %1</translation>
    </message>
    <message>
        <source>Pasting %1 x %2: click to put down, Esc to stop</source>
        <translation>Pasting %1 x %2: click to put down, Esc to stop</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Tiles</source>
        <translation>Tiles</translation>
    </message>
    <message>
        <source>Small Tiles</source>
        <translation>Small Tiles</translation>
    </message>
    <message>
        <source>Objects</source>
        <translation>Objects</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Lights</source>
        <translation>Lights</translation>
    </message>
    <message>
        <source>Doors</source>
        <translation>Doors</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>Select None</translation>
    </message>
    <message>
        <source>Paste Layers</source>
        <translation>Paste Layers</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>&amp;Select</translation>
    </message>
</context>
</TS>
