#pragma once
// backend/reporting/models/UpdateSessionResponseDTO.h — the backend's answer to a session data
// request: the keys it accepted. The client does not read it (status 200 is the acceptance); it
// is declared so that tools and tests speak of the same shape.
#include <string>
#include <vector>

namespace TarvoGM::Models::UpdateSession {

struct UpdateSessionResponseDTO {
  std::vector<std::string> Keys;
};

}  // namespace TarvoGM::Models::UpdateSession
