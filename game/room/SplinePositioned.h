#pragma once
// game/room/SplinePositioned.h — a runner collectable that can put itself on the runner's path.
// The collectables implement it; MoneyPlacer, which must not know the runner, calls it.
namespace Game::Scripts {

class SplinePositioned {
 public:
  virtual ~SplinePositioned() = default;
  virtual void SetSplinePosition() = 0;
};

}  // namespace Game::Scripts
