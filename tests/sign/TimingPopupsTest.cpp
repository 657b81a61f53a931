// Which timing popup each effect text leaves usable.
#include <gtest/gtest.h>

#include "sign/TimingPopups.h"

namespace {

TEST(TimingPopups, EachEffectTextEnablesOneOrLeavesBoth) {
  struct Case {
    const char* effect;
    std::optional<sign::TimingPopups> popups;
  };
  const sign::TimingPopups timeOnly{.time = true, .speed = false};
  const sign::TimingPopups speedOnly{.time = false, .speed = true};
  const Case cases[] = {
      {"Scroll", speedOnly},
      {"Hold", timeOnly},
      // Texts compare ignoring ASCII case, as everywhere in the program.
      {"SCROLL", speedOnly},
      {"hold", timeOnly},
      // No row selected, or any other text: both popups stay as they are.
      {"", std::nullopt},
      {"Hold ", std::nullopt},
      {"Scrolling", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = sign::TimingPopupsFor(c.effect);
    ASSERT_EQ(got.has_value(), c.popups.has_value()) << c.effect;
    if (!got) continue;
    EXPECT_EQ(got->time, c.popups->time) << c.effect;
    EXPECT_EQ(got->speed, c.popups->speed) << c.effect;
  }
}

}  // namespace
