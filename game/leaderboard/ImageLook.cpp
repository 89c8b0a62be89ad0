/*
 * Reads an image's colour and sprite path from authored fields, then hands both to the image, even
 * when the path is empty.
 */
#include "game/leaderboard/ImageLook.h"

#include "engine/core/FieldReader.h"
#include "engine/ui/Image.h"

namespace Protokit::TarvoFakeLeaderboard::UI {

void ImageLook::ApplyTo(engine::Image& image) const {
  image.SetColor(Color);
  image.SetSprite(Sprite);
}

void ImageLook::ReadFields(engine::FieldReader& fields) {
  fields.Field("color", Color);
  fields.Field("sprite", Sprite);
}

}  // namespace Protokit::TarvoFakeLeaderboard::UI
