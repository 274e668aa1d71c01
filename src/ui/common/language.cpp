/*
 * Chooses, installs and remembers the interface language, and keeps the texts of widgets in step
 * with it. The switcher installs or removes a single translator, Qt then sends LanguageChange
 * events to the widgets, and a follower on each registered widget runs its callback, which looks
 * the text up again. At start the language comes from the caller's argument, else the stored
 * choice, else the environment's locale. A text without a translation is shown as it stands.
 */
#include "ui/common/language.h"

#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QWidget>

#include "ui/common/settings_keys.h"

namespace tarnwick {

namespace {

const QString LanguageKey = settings_keys::Language();

// Texts of the core, shown by the windows; listed so that lupdate finds them.
[[maybe_unused]] constexpr const char* CoreTexts[] = {
    QT_TRANSLATE_NOOP("Tarnwick", "먼저 Segment Project를 저장하십시오"),
    QT_TRANSLATE_NOOP("Tarnwick", "취소 되었습니다"),
};

// Its translation names the language in force.
struct CommentedText {
  const char* source;
  const char* comment;
};
// The English translation of this entry has to differ from "Original": LanguageInForce compares
// the looked-up text with the source and takes equality to mean that the original texts are in
// force.
constexpr CommentedText LanguageProbe = QT_TRANSLATE_NOOP3("Tarnwick", "Original", "the name of the language in force");

// The languages the original texts are written in, besides English.
bool IsOriginalsLanguage(const QString& language) {
  return language == QStringLiteral("zh") || language == QStringLiteral("ko");
}

// Runs its work again when the widget hears of a language change.
class LanguageFollower : public QObject {
 public:
  // The owner is also the QObject parent and deletes the follower, so a callback may keep a plain
  // pointer to the owner.
  LanguageFollower(QWidget* owner, std::function<void()> follow) : QObject(owner), follow_(std::move(follow)) {
    owner->installEventFilter(this);
    follow_();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) follow_();
    // The event is passed on, not consumed, so several followers can sit on one widget and the
    // widget still handles the change itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> follow_;
};

}  // namespace

QString KeyOf(Language language) {
  return language == Language::English ? QStringLiteral("english") : QStringLiteral("original");
}

// The match is exact: "English" or the empty text of a setting never written gives nothing.
std::optional<Language> LanguageNamed(const QString& key) {
  for (const Language language : {Language::Original, Language::English})
    if (key == KeyOf(language)) return language;
  return std::nullopt;
}

QString Translated(const char* text) { return QCoreApplication::translate(TranslationContext, text); }

Language LanguageInForce() {
  return QCoreApplication::translate(TranslationContext, LanguageProbe.source, LanguageProbe.comment) ==
                 QLatin1String(LanguageProbe.source)
             ? Language::Original
             : Language::English;
}

// "de_DE.UTF-8" is cut to "de_DE", then "de", and gives English; "zh_TW" gives "zh" and "C.UTF-8"
// gives "c", both Original.
Language LanguageOfLocale(const QString& locale) {
  // language[_territory][.codeset][@modifier]
  const QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
  const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
  if (language.isEmpty() || language == QStringLiteral("c") || language == QStringLiteral("posix") ||
      IsOriginalsLanguage(language))
    return Language::Original;
  return Language::English;
}

// With LANG=de_DE.UTF-8 and LANGUAGE=ko:en the result is "ko"; with LANG=C it stays "C" and
// LANGUAGE is ignored.
QString MessagesLocale(const std::function<QString(const char* name)>& variable) {
  QString locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = variable(name);
    if (!locale.isEmpty()) break;
  }
  // LANGUAGE's list of preferences counts only where the locale names a language at all.
  const QString preferred = variable("LANGUAGE").section(QLatin1Char(':'), 0, 0);
  // The codeset is cut for this test only, so that "C.UTF-8" too counts as naming no language; a
  // returned locale keeps it.
  const QString name = locale.section(QLatin1Char('.'), 0, 0);
  const bool namesALanguage = !name.isEmpty() && name != QStringLiteral("C") && name != QStringLiteral("POSIX");
  return namesALanguage && !preferred.isEmpty() ? preferred : locale;
}

QString MessagesLocale() {
  return MessagesLocale([](const char* name) { return qEnvironmentVariable(name); });
}

void FollowLanguage(QWidget* owner, std::function<void()> follow) { new LanguageFollower(owner, std::move(follow)); }

void KeepTranslated(QWidget* owner, const char* text, std::function<void(const QString&)> show) {
  // Only the pointer to the text is captured, so the text must live as long as the owner.
  FollowLanguage(owner, [text, show = std::move(show)] { show(Translated(text)); });
}

void KeepCaptionTranslated(QWidget* widget, const char* text) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    KeepTranslated(widget, text, [button](const QString& caption) { button->setText(caption); });
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    KeepTranslated(widget, text, [label](const QString& caption) { label->setText(caption); });
  } else {
    KeepTranslated(widget, text, [widget](const QString& caption) { widget->setWindowTitle(caption); });
  }
}

LanguageSwitcher::LanguageSwitcher(QObject* parent) : QObject(parent) {}

std::optional<Language> LanguageSwitcher::Remembered() {
  return LanguageNamed(QSettings().value(LanguageKey).toString());
}

Language LanguageSwitcher::AtStart(std::optional<Language> forThisRun) {
  if (forThisRun) return *forThisRun;
  if (const std::optional<Language> remembered = Remembered()) return *remembered;
  return LanguageOfLocale(MessagesLocale());
}

void LanguageSwitcher::Choose(Language language) {
  // Stored before Use, which returns at once for the language already in force: picking that one
  // still records it as the user's choice.
  QSettings().setValue(LanguageKey, KeyOf(language));
  Use(language);
}

void LanguageSwitcher::Use(Language language) {
  if (language == current_) return;
  if (language == Language::English) {
    // The translations are loaded at the first switch to English and kept for later ones. When
    // loading fails, current_ stays as it was and no signal is sent.
    if (translator_.isEmpty() && !translator_.load(QStringLiteral(":/i18n/tarnwick_en.qm"))) return;
    QCoreApplication::installTranslator(&translator_);
  } else {
    QCoreApplication::removeTranslator(&translator_);
  }
  current_ = language;
  emit languageChanged(language);
}

void AddLanguageMenu(QMenu& options, LanguageSwitcher& switcher) {
  QMenu* menu = options.addMenu(QStringLiteral("&Language"));
  menu->setObjectName(QStringLiteral("Language1"));
  auto* group = new QActionGroup(menu);
  const struct {
    const char* caption;
    const char* name;
    Language language;
  } entries[] = {{"&Original", "LanguageOriginal1", Language::Original},
                 {"&English", "LanguageEnglish1", Language::English}};
  for (const auto& entry : entries) {
    QAction* item = menu->addAction(QString::fromLatin1(entry.caption));
    item->setObjectName(QString::fromLatin1(entry.name));
    item->setCheckable(true);
    item->setChecked(switcher.Current() == entry.language);
    // An action group is exclusive by default, so checking one language unchecks the other.
    group->addAction(item);
    // The connection outlives the entries array, hence the copy. With the switcher as its context
    // object, the connection ends when the switcher is destroyed, and the captured reference is
    // not used after that.
    const Language language = entry.language;
    QObject::connect(item, &QAction::triggered, &switcher, [&switcher, language] { switcher.Choose(language); });
  }
}

}  // namespace tarnwick
