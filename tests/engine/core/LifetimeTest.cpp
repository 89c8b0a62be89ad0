// Alive tokens: a callback that outlives its owner must be able to tell, whatever happened to the
// owner in between (destroyed, copied from, moved from, reset for reuse).
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"

namespace {

struct Owner {
  engine::Lifetime life;
};

TEST(LifetimeTest, ATokenReadsAliveExactlyWhileTheLifeItWasTakenFromLasts) {
  EXPECT_FALSE(engine::AliveToken().IsAlive()) << "a default token names nobody";

  auto owner = std::make_unique<Owner>();
  const engine::AliveToken token = owner->life.Token();
  const engine::AliveToken copyOfToken = token;
  EXPECT_TRUE(token.IsAlive());
  owner.reset();
  EXPECT_FALSE(token.IsAlive());
  EXPECT_FALSE(copyOfToken.IsAlive());
}

TEST(LifetimeTest, ACopyOrAMoveIsANewLifeAndEndOnlyEndsTheTokensTakenSoFar) {
  Owner original;
  const engine::AliveToken ofOriginal = original.life.Token();
  {
    Owner copy = original;
    Owner moved = std::move(copy);
    const engine::AliveToken ofMoved = moved.life.Token();
    EXPECT_TRUE(ofMoved.IsAlive());
  }
  // The copies went; callbacks that point at the original still run.
  EXPECT_TRUE(ofOriginal.IsAlive());

  {
    Owner moved = std::move(original);
    static_cast<void>(moved);
  }
  // A moved-from owner is still the object its callbacks captured.
  EXPECT_TRUE(ofOriginal.IsAlive());

  original.life.End();
  EXPECT_FALSE(ofOriginal.IsAlive());
  EXPECT_TRUE(original.life.Token().IsAlive()) << "the reused owner hands out live tokens again";
}

}  // namespace
