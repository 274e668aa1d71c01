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
</context>
</TS>
