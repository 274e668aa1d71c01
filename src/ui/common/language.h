#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QTranslator>

class QMenu;
class QWidget;

namespace tarnwick {

// The interface's languages: "Original" shows every text as it stands, Chinese, Korean and
// garbled captions included; "English" translates those.
enum class Language { Original, English };

// A text that "English" translates is marked QT_TRANSLATE_NOOP("Tarnwick", text), where lupdate
// finds it; Translated looks it up in that context.
inline constexpr const char* TranslationContext = "Tarnwick";

// A translatable text in the language in force.
QString Translated(const char* text);
// The language whose translations are installed now.
Language LanguageInForce();

// What a locale name asks for ("de_DE.UTF-8", "zh_TW", "C", as the environment holds it):
// "Original" for Chinese and Korean, the languages of the original texts, and for a locale that
// names no language (C, POSIX, empty); "English" for every other language.
Language LanguageOfLocale(const QString& locale);
// The locale the system's messages follow, looked up by `variable` as gettext does: LC_ALL,
// else LC_MESSAGES, else LANG; when that names a language, the first of LANGUAGE's list goes
// before it. Empty when none is set.
QString MessagesLocale(const std::function<QString(const char* name)>& variable);
// The same from this process's environment.
QString MessagesLocale();
// "original" or "english", as the command line and the settings name them.
QString KeyOf(Language language);
std::optional<Language> LanguageNamed(const QString& key);

// Runs `follow` now and again whenever the language changes, for as long as `owner` lives.
void FollowLanguage(QWidget* owner, std::function<void()> follow);
// Shows `text` (a literal) through `show` now and again whenever the language changes, for as
// long as `owner` lives.
void KeepTranslated(QWidget* owner, const char* text, std::function<void(const QString&)> show);
// The same for the caption of a button, a label, or a window's title.
void KeepCaptionTranslated(QWidget* widget, const char* text);

// Installs a language. Installing or removing the translator makes Qt send every widget a
// LanguageChange event; windows with translatable captions set them again there.
class LanguageSwitcher : public QObject {
  Q_OBJECT

 public:
  explicit LanguageSwitcher(QObject* parent = nullptr);

  Language Current() const { return current_; }
  // The language the user last chose from the menu, if ever.
  static std::optional<Language> Remembered();
  // The language to start in: `forThisRun` (the command line's) when given, else the one the
  // user last chose, else the system's.
  static Language AtStart(std::optional<Language> forThisRun);

 public slots:
  // For this run only: the next start decides afresh.
  void Use(Language language);
  // The user's choice: used now and remembered for the next starts.
  void Choose(Language language);

 signals:
  void languageChanged(Language language);

 private:
  QTranslator translator_;
  Language current_ = Language::Original;
};

// Options > Language: "Original" and "English", the one in force checked.
void AddLanguageMenu(QMenu& options, LanguageSwitcher& switcher);

}  // namespace tarnwick
