#pragma once

#include <functional>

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

// Shows `text` (a literal) through `show` now and again whenever the language changes, for as
// long as `owner` lives.
void KeepTranslated(QWidget* owner, const char* text, std::function<void(const QString&)> show);
// The same for the caption of a button, a label, or a window's title.
void KeepCaptionTranslated(QWidget* widget, const char* text);

// Installs the chosen language and remembers it in the settings. Installing or removing the
// translator makes Qt send every widget a LanguageChange event; windows with translatable
// captions set them again there.
class LanguageSwitcher : public QObject {
  Q_OBJECT

 public:
  explicit LanguageSwitcher(QObject* parent = nullptr);

  Language Current() const { return current_; }
  // The language of the last run, "Original" when none was chosen.
  static Language Remembered();

 public slots:
  void Apply(Language language);

 signals:
  void languageChanged(Language language);

 private:
  QTranslator translator_;
  Language current_ = Language::Original;
};

// Options > Language: "Original" and "English", the one in force checked.
void AddLanguageMenu(QMenu& options, LanguageSwitcher& switcher);

}  // namespace tarnwick
