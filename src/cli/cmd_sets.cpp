#include <cerrno>
#include <cstring>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/sets_json.h"
#include "core/objects/object_set_file.h"
#include "core/util/file_access.h"

namespace tarnwick::cli {

namespace {

// An open file as a stream, read a piece at a time. A failed read ends the stream and is kept,
// so that it is not taken for JSON that ends too early.
class FileStreamBuffer : public std::streambuf {
 public:
  explicit FileStreamBuffer(int fd) : fd_(fd), piece_(64 * 1024) {}

  const Result& Status() const { return status_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = 0;
    do {
      got = ::read(fd_, piece_.data(), piece_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) status_ = Result::Failure(std::strerror(errno));
    if (got <= 0) return traits_type::eof();
    setg(piece_.data(), piece_.data(), piece_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  std::vector<char> piece_;
  Result status_ = Result::Success();
};

// One reading of a JSON file: whether the file could be read, and what is wrong with its form.
struct JsonReading {
  Result read = Result::Success();
  std::string problem;
};

JsonReading ReadJsonFile(const std::string& path, ObjectSetWriter* writer) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(path, file); !opened) return {opened, {}};
  FileStreamBuffer buffer(file.Get());
  std::istream stream(&buffer);
  std::string problem = ReadSetsJson(stream, writer);
  return {buffer.Status(), std::move(problem)};
}

// For a reading that went wrong: reports it and answers the exit code.
std::optional<int> ReadingFailure(const JsonReading& reading, const std::string& path, std::ostream& err) {
  if (!reading.read) return FileError(err, path, reading.read.Reason());
  if (reading.problem.empty()) return std::nullopt;
  Report(err, path, reading.problem);
  return ExitUsage;
}

int PrintSets(const std::string& path, std::ostream& out, std::ostream& err) {
  SetsJsonPrinter printer(out);
  if (const Result read = ReadObjectSetFile(path, printer); !read) return FileError(err, path, read.Reason());
  if (!printer.Finish()) return FileError(err, "standard output", "write failed");
  return ExitOk;
}

int SetsFromJson(const std::string& in, const std::string& outPath, std::ostream& err) {
  // The form is checked through the whole file before anything is written, so that JSON of
  // another form leaves no output, not even part of it in a pipe. Neither reading holds the
  // sets: the second one writes them as it meets them.
  if (const auto failed = ReadingFailure(ReadJsonFile(in, nullptr), in, err)) return *failed;

  JsonReading reading;
  const Result saved = WriteFileAtomically(outPath, [&](const ByteSink& sink) {
    try {
      ObjectSetWriter writer(sink);
      reading = ReadJsonFile(in, &writer);
      // The file may have changed since it was checked.
      if (!reading.read || !reading.problem.empty()) return Result::Failure("the input changed");
      return writer.Finish();
    } catch (const std::bad_alloc&) {
      return Result::Failure("out of memory");
    }
  }, SpecialTarget::WriteThrough);
  if (const auto failed = ReadingFailure(reading, in, err)) return *failed;
  if (!saved) return FileError(err, outPath, saved.Reason());
  return ExitOk;
}

}  // namespace

int RunSets(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {"--json"}, {"--from-json", "-o"}, parsed); !problem.empty())
    return UsageError(err, "sets", problem);
  if (parsed.Values.count("--from-json")) {
    if (parsed.Has("--json") || !parsed.Positional.empty())
      return UsageError(err, "sets", "--from-json takes no set file and no --json");
    const std::string outPath = parsed.ValueOr("-o", "");
    if (outPath.empty()) return UsageError(err, "sets", "no output set file given (-o OUT.set)");
    return SetsFromJson(parsed.Values["--from-json"], outPath, err);
  }
  if (parsed.Values.count("-o")) return UsageError(err, "sets", "-o goes with --from-json");
  if (parsed.Positional.size() != 1)
    return UsageError(err, "sets", parsed.Positional.empty() ? "no set file given" : "takes one set file");
  if (!parsed.Has("--json")) return UsageError(err, "sets", "give --json to print the sets");
  return PrintSets(parsed.Positional.front(), out, err);
}

}  // namespace tarnwick::cli
