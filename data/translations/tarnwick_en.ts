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
        <translation>Identifier</translation>
    </message>
    <message>
        <source>列数目</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>行数目</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>进行编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>保存编辑方案</source>
        <translation>Save Segments</translation>
    </message>
    <message>
        <source>取消数据编辑</source>
        <translation>Stop Editing</translation>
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
        <translation>Door Core</translation>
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
        <source>Ligght</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Alpha??</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>View Mask (atributes)</source>
        <translation>View Marks (attributes)</translation>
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
</context>
</TS>
