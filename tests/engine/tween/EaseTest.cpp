/*
 * Checks the easing function on plain numbers, without a runtime or a tween: where curves begin
 * and end, values at chosen times, and the effect of the two optional arguments. Those arguments
 * mean different things to different families: the first is the overshoot for Back, the amplitude
 * for Elastic and the number of flashes for Flash, while the second is a period or a fading
 * strength.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;
using engine::EvaluateEase;

// The Flash curves are left out because their end depends on the flash count: with an even count
// they finish back at 0 and would fail the check for 1.
constexpr Ease kAllButFlash[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce};

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (Ease ease : kAllButFlash) {
    SCOPED_TRACE(engine::EaseName(ease));
    // The tolerance leaves room for an exponential curve: 2 to the power of -10 is 0.00098, not
    // quite 0.
    EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-3f);
  }
}

TEST(Ease, ValuesAtChosenTimes) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values follow from the formulas. InExpo at 0.5 is 2 to the power of -5 = 0.03125;
  // InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875. An In curve mirrors its Out curve, so
  // InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},  {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},    {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},        {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::OutElastic, 0.5f, 0.9783662f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(Ease, OvershootSetsHowFarBackCurvesGoPastTheEnd) {
  // Finds the highest value over 1001 evenly spaced times, since the top of the curve lies
  // somewhere before the end.
  auto peak = [](float overshoot) {
    float highest = 0;
    for (int i = 0; i <= 1000; ++i)
      highest = std::max(highest, EvaluateEase(Ease::OutBack, static_cast<float>(i) / 1000.0f, overshoot));
    return highest;
  };
  EXPECT_NEAR(peak(1.70158f), 1.1f, 2e-3f);  // the customary 10 %
  EXPECT_NEAR(peak(0.0f), 1.0f, 1e-4f);      // no overshoot at all
  EXPECT_GT(peak(3.0f), peak(1.70158f));
}

TEST(Ease, ElasticAmplitudeBelowOneActsAsOneAndPeriodSetsTheWave) {
  for (float t : {0.1f, 0.35f, 0.7f}) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutElastic, t, 0.2f, 0.3f), EvaluateEase(Ease::OutElastic, t, 1.0f, 0.3f));
    // A period of 0 stands for the default of 0.3 here rather than dividing by zero.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutElastic, t, 1.0f, 0.0f), EvaluateEase(Ease::OutElastic, t, 1.0f, 0.3f));
  }
  // Without this check the equalities above would also hold for a function that ignored its
  // period.
  EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.35f, 1.0f, 0.6f), EvaluateEase(Ease::OutElastic, 0.35f, 1.0f, 0.3f));
}

TEST(Ease, FlashCountSetsWhereItEndsAndPeriodHowFlashesFade) {
  for (Ease ease : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
    SCOPED_TRACE(engine::EaseName(ease));
    EXPECT_NEAR(EvaluateEase(ease, 0.0f, 3.0f, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(ease, 1.0f, 3.0f, 0.0f), 1.0f, 1e-5f);  // odd count: on the end value
    EXPECT_NEAR(EvaluateEase(ease, 1.0f, 4.0f, 0.0f), 0.0f, 1e-5f);  // even count: back on the start
    EXPECT_NEAR(EvaluateEase(ease, 0.5f, 4.0f, 0.0f), 0.0f, 1e-5f);  // between two flashes
  }
  // Linear flashes: a triangle wave reaching full height at every odd quarter with period 0.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.25f, 4.0f, 0.0f), 1.0f, 1e-5f);
  // Time multiplied by the count gives the place in the wave: 0.125 * 4 = 0.5 is half way up the
  // first flash, and 0.75 * 4 = 3 is the peak of the second.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.125f, 4.0f, 0.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.75f, 4.0f, 0.0f), 1.0f, 1e-5f);
  // period 1: later flashes are weaker; period -1: stronger.
  const float firstFading = EvaluateEase(Ease::Flash, 0.25f, 4.0f, 1.0f);
  const float lastFading = EvaluateEase(Ease::Flash, 0.75f, 4.0f, 1.0f);
  EXPECT_GT(firstFading, lastFading);
  // Both times are peaks of the unfaded wave, so a difference between them comes from the period
  // alone.
  EXPECT_LT(EvaluateEase(Ease::Flash, 0.25f, 4.0f, -1.0f), EvaluateEase(Ease::Flash, 0.75f, 4.0f, -1.0f));
}

TEST(Ease, FlashWithoutAWholeFlashStaysFinite) {
  // None of these counts holds one whole flash, which invites a division by zero. Only a finite
  // result is required, not a particular value.
  for (float flashes : {0.0f, -2.0f, 0.5f}) {
    SCOPED_TRACE(flashes);
    EXPECT_TRUE(std::isfinite(EvaluateEase(Ease::Flash, 0.4f, flashes, 0.0f)));
  }
}

TEST(Ease, NamesMatchTheEnumeration) {
  EXPECT_STREQ(engine::EaseName(Ease::Linear), "Linear");
  EXPECT_STREQ(engine::EaseName(Ease::InOutElastic), "InOutElastic");
  EXPECT_STREQ(engine::EaseName(Ease::InOutFlash), "InOutFlash");
  // A number outside the enumeration still yields a printable name.
  EXPECT_STREQ(engine::EaseName(static_cast<Ease>(200)), "Unknown");
}

}  // namespace
