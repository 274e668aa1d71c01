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

#include "ui/common/settings_keys.h"
#include <QWidget>

namespace tarnwick {

namespace {

const QString LanguageKey = settings_keys::Language();

// Texts of the core, shown by the windows; listed so that lupdate finds them.
[[maybe_unused]] constexpr const char* CoreTexts[] = {
    QT_TRANSLATE_NOOP("Tarnwick", "먼저 Segment Project를 저장하십시오"),
    QT_TRANSLATE_NOOP("Tarnwick", "취소 되었습니다"),
};

// Sets a caption again when the widget hears of a language change.
class CaptionFollower : public QObject {
 public:
  CaptionFollower(QWidget* owner, const char* text, std::function<void(const QString&)> show)
      : QObject(owner), text_(text), show_(std::move(show)) {
    owner->installEventFilter(this);
    show_(Translated(text_));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) show_(Translated(text_));
    return QObject::eventFilter(watched, event);
  }

 private:
  const char* text_;
  std::function<void(const QString&)> show_;
};

QString KeyOf(Language language) {
  return language == Language::English ? QStringLiteral("english") : QStringLiteral("original");
}

}  // namespace

QString Translated(const char* text) { return QCoreApplication::translate(TranslationContext, text); }

void KeepTranslated(QWidget* owner, const char* text, std::function<void(const QString&)> show) {
  new CaptionFollower(owner, text, std::move(show));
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

Language LanguageSwitcher::Remembered() {
  return QSettings().value(LanguageKey).toString() == KeyOf(Language::English) ? Language::English
                                                                              : Language::Original;
}

void LanguageSwitcher::Apply(Language language) {
  QSettings().setValue(LanguageKey, KeyOf(language));
  if (language == current_) return;
  if (language == Language::English) {
    if (translator_.isEmpty() && !translator_.load(QStringLiteral(":/i18n/tarnwick_en.qm"))) return;
    QCoreApplication::installTranslator(&translator_);
  } else {
    QCoreApplication::removeTranslator(&translator_);
  }
  current_ = language;
  emit languageChanged(language);
}

void AddLanguageMenu(QMenu& options, LanguageSwitcher& switcher) {
  QMenu* menu = options.addMenu(QStringLiteral("Language"));
  menu->setObjectName(QStringLiteral("Language1"));
  auto* group = new QActionGroup(menu);
  const struct {
    const char* caption;
    const char* name;
    Language language;
  } entries[] = {{"Original", "LanguageOriginal1", Language::Original},
                 {"English", "LanguageEnglish1", Language::English}};
  for (const auto& entry : entries) {
    QAction* item = menu->addAction(QString::fromLatin1(entry.caption));
    item->setObjectName(QString::fromLatin1(entry.name));
    item->setCheckable(true);
    item->setChecked(switcher.Current() == entry.language);
    group->addAction(item);
    const Language language = entry.language;
    QObject::connect(item, &QAction::triggered, &switcher, [&switcher, language] { switcher.Apply(language); });
  }
}

}  // namespace tarnwick
