/*
 * Turns the list of owned records into one line of text and back. Format writes each record with a
 * closing comma; Parse drops one such comma, cuts the rest at commas and each part at colons. One
 * bad id rejects the whole text, so the caller gets all records or none.
 */
#include "game/room/InventoryText.h"

#include <charconv>

#include <fmt/format.h>

namespace Game::Scripts {
namespace {

// The whole piece must be the number: "12a" stops before the end and "99999999999" overflows, so
// both give nullopt, as does an empty piece.
std::optional<int> ParseId(std::string_view piece) {
  int id = 0;
  const char* end = piece.data() + piece.size();
  const auto [ptr, ec] = std::from_chars(piece.data(), end, id);
  if (piece.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return id;
}

// Saved text may be anything; keep a log line to one short line of plain characters.
std::string Printable(std::string_view piece) {
  std::string shown(piece.substr(0, 40));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return shown;
}

}  // namespace

std::string InventoryText::Format(const std::vector<Inventory>& records) {
  std::string text;
  for (const Inventory& record : records) text += fmt::format("{}:{},", record.ItemId, record.IsContainer ? 1 : 0);
  return text;
}

std::optional<std::vector<Inventory>> InventoryText::Parse(std::string_view text, std::string* error) {
  // Only the closing separator is dropped: text without one loses no digit of its last id.
  if (!text.empty() && text.back() == ',') text.remove_suffix(1);
  std::vector<Inventory> records;
  if (text.empty()) return records;
  std::size_t start = 0;
  // The <= lets an empty last part be parsed and rejected: "3:1,," loses one comma, and the second
  // part then starts at 4, the text's size.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = text.substr(start, comma - start);
    const std::size_t colon = part.find(':');
    const std::string_view idPiece = part.substr(0, colon);
    const std::optional<int> id = ParseId(idPiece);
    if (!id) {
      if (error) *error = fmt::format("\"{}\" is not an item id", Printable(idPiece));
      return std::nullopt;
    }
    bool isContainer = false;
    if (colon != std::string_view::npos) {
      const std::string_view rest = part.substr(colon + 1);
      isContainer = rest.substr(0, rest.find(':')) == "1";
    }
    records.push_back(Inventory{*id, isContainer});
    start = comma + 1;
  }
  return records;
}

}  // namespace Game::Scripts
