/*
 * Reads a graphic's authored fields; the tint is not among them and keeps its value.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldReader.h"

namespace engine {

void Graphic::ReadFields(FieldReader& fields) {
  fields.Field("color", _color);
  fields.Field("raycastTarget", _raycastTarget);
  fields.Field("maskable", _maskable);
}

}  // namespace engine
