/*
 * Checks which of two interface languages the editor picks, and that its windows show their
 * captions in it. The first two tests call LanguageOfLocale and MessagesLocale directly with
 * made-up locales; the later ones start a whole editor through the fixture, trigger the language
 * actions of its menu and read captions back from the widgets. A chosen language is stored in
 * QSettings under "language", which outlives the running editor, so a second Start within a test
 * plays the next run. The locale is read while the editor starts, so a test has to set its
 * environment variables before Start.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "editor_fixture.h"

namespace tarnwick::testing {
namespace {

// Sets an environment variable for as long as it lives, then puts back what was there.
class ScopedVariable {
 public:
  // had_ is kept apart from before_ because an unset variable and one set to nothing would both
  // leave an empty QByteArray, and the destructor has to know whether to write a value back or
  // remove the name.
  ScopedVariable(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
    if (had_) before_ = qgetenv(name);
    qputenv(name, value);
  }
  ~ScopedVariable() {
    if (had_) {
      qputenv(name_, before_);
    } else {
      qunsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps after another object had changed
  // the variable.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // The pointer is kept and the text is not copied, so the name has to outlive the object; the
  // string literals used here do.
  const char* name_;
  bool had_;
  QByteArray before_;
};

TEST(LanguageOfLocaleTest, ChineseKoreanAndNoLanguageGetTheOriginalEveryOtherLanguageEnglish) {
  struct Case {
    const char* locale;
    Language language;
  };
  // The code in front of the country decides, compared as a whole and without regard to case:
  // "kok_IN" does not count as "ko", while "ZH_cn" counts as "zh". "C" and "POSIX" name no
  // language and so get the original.
  const Case table[] = {
      {"en_US.UTF-8", Language::English},  {"de_DE", Language::English},
      {"fr_FR@euro", Language::English},   {"sr_RS.UTF-8@latin", Language::English},
      {"pt", Language::English},           {"kok_IN", Language::English},  // Konkani, not Korean
      {"zu_ZA.UTF-8", Language::English},  {"zh_CN.GB18030", Language::Original},
      {"zh_TW.UTF-8", Language::Original}, {"zh", Language::Original},
      {"ZH_cn", Language::Original},       {"ko_KR.EUC-KR", Language::Original},
      {"ko", Language::Original},          {"C", Language::Original},
      {"POSIX", Language::Original},       {"C.UTF-8", Language::Original},
      {"", Language::Original},
  };
  for (const Case& c : table) EXPECT_EQ(LanguageOfLocale(QString::fromLatin1(c.locale)), c.language) << c.locale;
}

TEST(LanguageOfLocaleTest, TheMessagesLocaleIsLookedUpAsGettextDoes) {
  struct Case {
    std::map<std::string, std::string> variables;
    const char* locale;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG. LANGUAGE is a list that overrides the
  // result with its first entry, so "zh_CN:en_US:en" beside LANG=en_US.UTF-8 gives "zh_CN".
  const Case table[] = {
      {{}, ""},
      {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ko_KR"}}, "ko_KR"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ko_KR"}, {"LC_ALL", "C"}}, "C"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en_US:en"}}, "zh_CN"},
      // A locale that names no language leaves LANGUAGE unread.
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, "C.UTF-8"},
      {{{"LANGUAGE", "de"}}, ""},
  };
  for (const Case& c : table) {
    const QString locale = MessagesLocale([&](const char* name) {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? QString() : QString::fromStdString(found->second);
    });
    EXPECT_EQ(locale, QString::fromLatin1(c.locale)) << c.locale;
  }
}

class LanguageTest : public EditorTest {
 protected:
  // Takes the stored choice away after each test; left behind, it would decide the language of a
  // later test's first start.
  ~LanguageTest() override { QSettings().remove(QStringLiteral("language")); }

  // Qt tells the windows of a new language by a posted event: wait for it to arrive.
  void Choose(const char* item) {
    QAction* action = MainNamed<QAction>(item);
    // A failed ASSERT leaves Choose alone and not the test that called it, so the test's later
    // expectations still run and may fail as well.
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    const QString english = QStringLiteral("Segment Plan");
    const bool toEnglish = std::string_view(item) == "LanguageEnglish1";
    // Compares two truths: for English it waits until the title is "Segment Plan", for the other
    // item until it is something else. If the language was in force already, the wait ends at
    // once.
    ASSERT_TRUE(WaitUntil([&] { return (Caption("TFrmSegment", nullptr) == english) == toEnglish; }));
  }
  QString Caption(const char* window, const char* control) {
    QWidget* owner = MainNamed<QWidget>(window);
    // A missing window or control comes back as a text such as "<no Label9>", so the comparison
    // fails with the name in its message instead of the test crashing on a null pointer.
    if (owner == nullptr) return QStringLiteral("<no %1>").arg(QString::fromLatin1(window));
    if (control == nullptr) return owner->windowTitle();
    auto* widget = Named<QWidget>(*owner, control);
    // Check boxes and push buttons both derive from QAbstractButton, so one cast serves them.
    // qobject_cast of a null widget gives null, which lets a control that was not found fall
    // through to the last return.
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

const CaptionCase Captions[] = {
    {"TFrmSegment", nullptr, "Map方案设置", "Segment Plan"},
    {"TFrmSegment", "Label1", "识别号", "&Identifier"},
    {"TFrmSegment", "Label2", "列数目", "&Columns"},
    {"TFrmSegment", "Label3", "行数目", "&Rows"},
    {"TFrmSegment", "BtnNew", "新建", "&New"},
    {"TFrmSegment", "BtnOpen", "打开", "&Open"},
    {"TFrmSegment", "BtnSave", "保存", "&Save"},
    {"TFrmSegment", "BtnEdit", "进行编辑", "&Edit"},
    {"TFrmSegment", "BtnSaveSegs", "保存编辑方案", "Save Se&gments"},
    {"TFrmSegment", "BtnCancel", "取消数据编辑", "S&top Editing"},
    {"TFrmDoorDlg", nullptr, "FrmDoorDlg", "Door"},
    {"TFrmDoorDlg", "CkDoor", "巩娄", "&Door Core"},
    {"TFrmDoorDlg", "BitBtn1", "确定(&O)", "&OK"},
    {"TFrmObjEdit", nullptr, "???????     (+[Ctrl] ???\?)", "Object Editor     (+[Ctrl] Delete)"},
    {"TFrmObjEdit", "BLight", "Li&gght", "Li&ght"},
    {"TFrmObjEdit", "CkAlpha", "Al&pha??", "Al&pha"},
    {"TFrmObjEdit", "CkViewMark", "&View Mask (atributes)", "&View Marks (attributes)"},
    {"TFrmObjEdit", "BitBtn1", "E&xit", "C&ancel"},
    // Texts that are English already stay as they are in both.
    {"TFrmObjEdit", "BTile", "Til&e", "Til&e"},
    {"TFrmDoorDlg", "Label1", "&Index", "&Index"},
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

  // The first editor's choice reaches this one through QSettings. The title is compared without
  // waiting, so the windows must have their language by the time Start returns.
  Start();  // a new editor in the same settings
  EXPECT_TRUE(MainNamed<QAction>("LanguageEnglish1")->isChecked());
  EXPECT_EQ(Caption("TFrmSegment", nullptr), QStringLiteral("Segment Plan"));
}

TEST_F(LanguageTest, AFirstStartFollowsTheSystemsLocaleWithoutRememberingIt) {
  struct Case {
    const char* locale;
    bool english;
  };
  const Case table[] = {{"en_US.UTF-8", true}, {"de_DE.UTF-8", true}, {"fr_FR", true},
                        {"zh_CN.UTF-8", false}, {"ko_KR.UTF-8", false}, {"C", false}, {"POSIX", false}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.locale);
    // Set before Start and put back at the end of the round, so one row's locale cannot leak into
    // the next.
    const ScopedVariable locale("LC_ALL", c.locale);
    Start();
    ExpectCaptions(c.english);
    EXPECT_TRUE(MainNamed<QAction>(c.english ? "LanguageEnglish1" : "LanguageOriginal1")->isChecked());
    EXPECT_EQ(App().Languages().Current(), c.english ? Language::English : Language::Original);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("language"))) << "the next start follows the system again";
  }
  {
    const ScopedVariable unset("LC_ALL", "");
    const ScopedVariable noLanguage("LANG", "");
    Start();
    EXPECT_EQ(App().Languages().Current(), Language::Original) << "no locale at all";
  }
}

TEST_F(LanguageTest, AChoiceFromTheMenuGoesBeforeTheSystemsLocale) {
  // This locale alone would give English, so the original language after the second Start can only
  // come from the stored choice.
  const ScopedVariable locale("LC_ALL", "de_DE.UTF-8");
  Start();
  Choose("LanguageOriginal1");
  Start();
  EXPECT_EQ(App().Languages().Current(), Language::Original);
  ExpectCaptions(false);
}

TEST_F(LanguageTest, TheCommandLinesLanguageHoldsForOneRun) {
  Start();
  Choose("LanguageOriginal1");
  // The language passed to Start outranks the stored "original" but must not replace it; the plain
  // Start below shows that the stored word still counts.
  Start(QString(), Language::English);
  ExpectCaptions(true);
  EXPECT_TRUE(MainNamed<QAction>("LanguageEnglish1")->isChecked());
  EXPECT_EQ(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("original"));
  Start();
  EXPECT_EQ(App().Languages().Current(), Language::Original) << "the next run without it";
}

TEST_F(LanguageTest, MessagesOfTheCoreAreShownInTheLanguageInForce) {
  Start();
  Choose("LanguageEnglish1");
  // "进行编辑" before any plan was saved or opened.
  auto* edit = Named<QPushButton>(*MainNamed<QWidget>("TFrmSegment"), "BtnEdit");
  ASSERT_NE(edit, nullptr);
  edit->click();
  ASSERT_FALSE(prompter.notices.empty());
  EXPECT_EQ(prompter.notices.back(), QStringLiteral("Save or open a segment plan first."));
}

TEST_F(LanguageTest, ButtonAndLabelCaptionsFitInBothLanguages) {
  Start();
  for (const char* item : {"LanguageOriginal1", "LanguageEnglish1"}) {
    Choose(item);
    for (const char* window : {"TFrmSegment", "TFrmDoorDlg"}) {
      for (const QPushButton* button : MainNamed<QWidget>(window)->findChildren<QPushButton*>()) {
        // The & marks the shortcut letter and is not drawn, so it is taken out before measuring;
        // text() returns a copy, so the button keeps its own. At least 8 pixels must stay free: a
        // button 75 wide takes a caption of up to 67.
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
