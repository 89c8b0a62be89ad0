// Arbitrary saved inventory text: reading it may refuse it but never crash, and whatever it
// accepts must be written and read back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/room/InventoryText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Game::Scripts::InventoryText;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto records = InventoryText::Parse(text, &error);
  if (!records) return 0;
  const auto again = InventoryText::Parse(InventoryText::Format(*records));
  if (!again || *again != *records) std::abort();
  return 0;
}
