#pragma once
// The engine log is made for the main thread; the server answers on one thread per connection,
// so its lines go through one lock.
#include <string_view>

namespace gmdev::synclog {

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);

}  // namespace gmdev::synclog
