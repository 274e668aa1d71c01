/*
 * Checks that the language menu changes the captions of the editor's windows, the messages from
 * the core and the setting kept for the next start. Choose triggers a menu item and waits until
 * the new texts have arrived; Caption then reads a window's or control's text, and ExpectCaptions
 * compares it row by row with the Captions table. The tests count on starting without a stored
 * language, so the stored choice is removed after each test.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include <string_view>

#include "editor_fixture.h"

namespace tarnwick::testing {
namespace {

class LanguageTest : public EditorTest {
 protected:
  // The choice lives in QSettings, beyond the editor's own life; left there, a later test with the
  // same settings would start in English.
  ~LanguageTest() override { QSettings().remove(QStringLiteral("language")); }

  // Qt tells the windows of a new language by a posted event: wait for it to arrive.
  void Choose(const char* item) {
    QAction* action = MainNamed<QAction>(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    const QString english = QStringLiteral("Segment Plan");
    // One condition serves both ways: for English it waits until the title is Segment Plan,
    // otherwise until it is not. Choosing the language already in force passes at once.
    const bool toEnglish = std::string_view(item) == "LanguageEnglish1";
    ASSERT_TRUE(WaitUntil([&] { return (Caption("TFrmSegment", nullptr) == english) == toEnglish; }));
  }
  // A window or control that is not found yields a placeholder with its name, which matches no
  // caption in the table, so the comparison fails readably and nothing null is used.
  // QAbstractButton covers push buttons and check boxes alike.
  QString Caption(const char* window, const char* control) {
    QWidget* owner = MainNamed<QWidget>(window);
    if (owner == nullptr) return QStringLiteral("<no %1>").arg(QString::fromLatin1(window));
    if (control == nullptr) return owner->windowTitle();
    auto* widget = Named<QWidget>(*owner, control);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(control));
  }
  void ExpectCaptions(bool english);
};

struct CaptionCase {
  const char* window;
  const char* control;  // null: the window's title
  const char* original;
  const char* english;
};

// The texts are compared exactly, so garbled ones must stay as they are, question marks and runs
// of spaces included. The escaped question mark keeps two question marks and a bracket from being
// read as a trigraph.
const CaptionCase Captions[] = {
    {"TFrmSegment", nullptr, "Map方案设置", "Segment Plan"},
    {"TFrmSegment", "Label1", "识别号", "Identifier"},
    {"TFrmSegment", "Label2", "列数目", "Columns"},
    {"TFrmSegment", "Label3", "行数目", "Rows"},
    {"TFrmSegment", "BtnNew", "新建", "New"},
    {"TFrmSegment", "BtnOpen", "打开", "Open"},
    {"TFrmSegment", "BtnSave", "保存", "Save"},
    {"TFrmSegment", "BtnEdit", "进行编辑", "Edit"},
    {"TFrmSegment", "BtnSaveSegs", "保存编辑方案", "Save Segments"},
    {"TFrmSegment", "BtnCancel", "取消数据编辑", "Stop Editing"},
    {"TFrmDoorDlg", nullptr, "FrmDoorDlg", "Door"},
    {"TFrmDoorDlg", "CkDoor", "巩娄", "Door Core"},
    {"TFrmDoorDlg", "BitBtn1", "确定(&O)", "&OK"},
    {"TFrmObjEdit", nullptr, "???????     (+[Ctrl] ???\?)", "Object Editor     (+[Ctrl] Delete)"},
    {"TFrmObjEdit", "BLight", "Ligght", "Light"},
    {"TFrmObjEdit", "CkAlpha", "Alpha??", "Alpha"},
    {"TFrmObjEdit", "CkViewMark", "View Mask (atributes)", "View Marks (attributes)"},
    // Texts that are English already stay as they are in both.
    {"TFrmObjEdit", "BTile", "Tile", "Tile"},
    {"TFrmDoorDlg", "Label1", "Index", "Index"},
};

void LanguageTest::ExpectCaptions(bool english) {
  for (const CaptionCase& row : Captions) {
    EXPECT_EQ(Caption(row.window, row.control), QString::fromUtf8(english ? row.english : row.original))
        << row.window << " " << (row.control != nullptr ? row.control : "title");
  }
}

TEST_F(LanguageTest, EnglishTranslatesTheForeignAndGarbledCaptionsAndOriginalBringsThemBack) {
  Start();
  ExpectCaptions(false);
  EXPECT_TRUE(MainNamed<QAction>("LanguageOriginal1")->isChecked());

  Choose("LanguageEnglish1");
  ExpectCaptions(true);
  EXPECT_TRUE(MainNamed<QAction>("LanguageEnglish1")->isChecked());

  Choose("LanguageOriginal1");
  ExpectCaptions(false);
}

TEST_F(LanguageTest, TheChoiceIsRememberedForTheNextStart) {
  Start();
  Choose("LanguageEnglish1");
  EXPECT_EQ(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("english"));

  Start();  // a new editor in the same settings
  EXPECT_TRUE(MainNamed<QAction>("LanguageEnglish1")->isChecked());
  EXPECT_EQ(Caption("TFrmSegment", nullptr), QStringLiteral("Segment Plan"));
}

TEST_F(LanguageTest, MessagesOfTheCoreAreShownInTheLanguageInForce) {
  Start();
  Choose("LanguageEnglish1");
  // "进行编辑" before any plan was saved or opened.
  auto* edit = Named<QPushButton>(*MainNamed<QWidget>("TFrmSegment"), "BtnEdit");
  ASSERT_NE(edit, nullptr);
  edit->click();
  ASSERT_FALSE(prompter.notices.empty());
  // The core's message reaches the prompter already translated.
  EXPECT_EQ(prompter.notices.back(), QStringLiteral("Save or open a segment plan first."));
}

TEST_F(LanguageTest, ButtonAndLabelCaptionsFitInBothLanguages) {
  Start();
  for (const char* item : {"LanguageOriginal1", "LanguageEnglish1"}) {
    Choose(item);
    for (const char* window : {"TFrmSegment", "TFrmDoorDlg"}) {
      for (const QPushButton* button : MainNamed<QWidget>(window)->findChildren<QPushButton*>()) {
        // The & marks the shortcut letter and is not drawn, so &OK is measured as OK; 8 pixels are
        // kept free beside the text.
        const int needed = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
        EXPECT_LE(needed, button->width() - 8) << item << " " << window << " " << button->objectName().toStdString();
      }
      for (const QLabel* label : MainNamed<QWidget>(window)->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        EXPECT_LE(label->sizeHint().width(), label->width()) << item << " " << window << " " << label->objectName().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick::testing
