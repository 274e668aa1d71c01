// Object-set files: any text gives a list of sets, the same whether it is read whole or in two
// pieces cut anywhere; the list saved and read again gives the same sets, empty ones included,
// except that an empty last set is dropped by the reader.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"

namespace {

using tarnwick::ObjectSet;

class Collector : public tarnwick::ObjectSetVisitor {
 public:
  void BeginSet() override { sets.emplace_back(); }
  void AddEntry(const tarnwick::ObjectSetEntry& entry) override { sets.back().Entries.push_back(entry); }
  std::vector<ObjectSet> sets;
};

std::vector<ObjectSet> ReadInTwoPieces(std::string_view text, std::size_t cut) {
  Collector collector;
  tarnwick::ObjectSetReader reader(collector);
  reader.Feed(text.substr(0, cut));
  reader.Feed(text.substr(cut));
  reader.Finish();
  return collector.sets;
}

std::vector<ObjectSet> WithoutEmptyLast(std::vector<ObjectSet> sets) {
  if (!sets.empty() && sets.back().Entries.empty()) sets.pop_back();
  return sets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<ObjectSet> sets = tarnwick::ParseObjectSets(text);
  const std::size_t cut = size == 0 ? 0 : data[0] * size / 256;
  if (ReadInTwoPieces(text, cut) != sets) std::abort();

  tarnwick::ObjectSetList list;
  list.ReplaceAllSets(sets);
  const std::string saved = tarnwick::FormatObjectSets(list);
  if (tarnwick::ParseObjectSets(saved) != WithoutEmptyLast(sets)) std::abort();

  // The set window's keys on the loaded list: rows from the input, some past the end.
  for (std::size_t i = 0; i + 1 < size && i < 32; i += 2) {
    const int row = static_cast<std::int8_t>(data[i + 1]) % (list.RowCount() + 2);
    switch (data[i] % 5) {
      case 0: list.CopyObjectSet(row); break;
      case 1: list.PasteObjectSet(row); break;
      case 2: list.InsertEmptySlot(row); break;
      case 3: list.DeleteSlot(row, data[i] & 0x80); break;
      default: list.ReplaceObjectSet(row, sets.empty() ? ObjectSet{} : sets.front()); break;
    }
  }
  if (tarnwick::ParseObjectSets(tarnwick::FormatObjectSets(list)).size() > static_cast<std::size_t>(list.Count()))
    std::abort();
  return 0;
}
