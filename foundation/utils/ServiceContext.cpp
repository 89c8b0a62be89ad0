#include "foundation/utils/ServiceContext.h"

#include "engine/core/Runtime.h"

namespace TarvoUtils {
namespace {

// A service of the Runtime during which the context was used: it ends the context's run with the
// Runtime's own services, after the scene (components may use the facades in OnDestroy).
struct RunBinding {
  ~RunBinding() { ServiceContext::Reset(); }
};

}  // namespace

ServiceContext& ServiceContext::Instance() {
  static ServiceContext context;
  return context;
}

ServiceContext& ServiceContext::Current() {
  if (engine::Runtime::Exists()) engine::Runtime::Current().Service<RunBinding>();
  return Instance();
}

void ServiceContext::Reset() { Instance()._parts.DestroyAll(); }

}  // namespace TarvoUtils
