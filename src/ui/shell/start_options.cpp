/*
 * Turns the program's arguments into a StartOptions and leaves printing and exiting to the caller.
 * Checks run in a fixed order, and the first that settles the matter returns: a parse error, then
 * help, then version, then the language and the number of files. Only a command line that passes
 * them fills in the language and the file to open.
 */
#include "ui/shell/start_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace tarnwick {

namespace {

// Tells a command line that was refused from --help and --version, which leave the code at 0.
constexpr int ExitUsage = 2;

}  // namespace

StartOptions ParseStartOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Tarnwick: the map editor.\n"
      "The image libraries, \"quorv.set\" and \"Tile.Atr\" are read from the workspace: the folder of FILE\n"
      "or the folder the editor is started in, when it holds the libraries; else the workspace used last."));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Prints this help and exits."));
  const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Prints the version and exits."));
  const QCommandLineOption language(
      QStringLiteral("language"),
      QStringLiteral("The interface's language for this run: \"original\" (the original texts, Chinese and Korean "
                     "included) or \"english\". Without it the editor starts in the language last chosen in "
                     "Options > Language, else in the system's: Original for a Chinese or Korean locale and "
                     "for one that names no language (C, POSIX), English for any other."),
      QStringLiteral("LANGUAGE"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(language);
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("A map to open, or a segment plan (*.mp) to open in the segment window."),
                               QStringLiteral("[MAP | PLAN.mp]"));

  StartOptions options;
  // Fills the shared options by reference and returns a copy, so each failing check can return in
  // one statement.
  const auto usageError = [&options](const QString& what) {
    options.exitNow = true;
    options.exitCode = ExitUsage;
    options.toStandardError = true;
    options.text = QStringLiteral("tarnwick: %1\nSee tarnwick --help.\n").arg(what);
    return options;
  };
  // parse() only reports a failure, where process() would print the message and end the program by
  // itself.
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  // Help comes before the checks on values, so "--help a.map b.map" prints the help rather than
  // complaining of two files.
  if (parser.isSet(help)) {
    options.exitNow = true;
    // The usage line names the program as it is installed, whatever path started it.
    const QString program = QCoreApplication::instance() != nullptr ? QCoreApplication::arguments().value(0)
                                                                    : QStringLiteral("<executable_name>");
    // The text searched for must match what the parser wrote: the first argument, or its
    // placeholder when no application object exists. Otherwise the replacement finds nothing.
    options.text = parser.helpText().replace(QStringLiteral("Usage: ") + program, QStringLiteral("Usage: tarnwick"));
    return options;
  }
  if (parser.isSet(version)) {
    options.exitNow = true;
    options.text = QStringLiteral("tarnwick %1\n").arg(QStringLiteral(TARNWICK_VERSION));
    return options;
  }
  if (parser.isSet(language)) {
    // An unknown name gives an empty optional, which is told apart here from the option not being
    // given at all.
    options.language = LanguageNamed(parser.value(language));
    if (!options.language)
      return usageError(QStringLiteral("--language takes \"original\" or \"english\", not \"%1\"").arg(parser.value(language)));
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return usageError(QStringLiteral("one file at most, not %1").arg(files.size()));
  // Resolved against the current folder now: "maps/a.map" given in /work becomes /work/maps/a.map.
  // Whether the file exists is not checked here.
  if (!files.isEmpty()) options.file = QFileInfo(files.constFirst()).absoluteFilePath();
  return options;
}

}  // namespace tarnwick
