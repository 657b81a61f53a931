// The Dictionary and Variant of the runtime, as the glyph tables and the plug-in host use them.
#include <gtest/gtest.h>

#include "runtime/Date.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"

namespace {

using rt::Variant;

// Each test must leave as many live rt::Object instances as it found: live_ is read when the
// fixture is built, before the test body makes any, and TearDown compares after the body's locals
// are gone.
class Dictionary : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(rt::Object::LiveCount(), live_); }
  long live_ = rt::Object::LiveCount();
};

// Keys fold ASCII case only, so "A" overwrites the value stored under "a" while the stored key
// keeps its first spelling; "é" and "É" stay two entries, giving 3.
TEST_F(Dictionary, StringKeysIgnoreAsciiCaseOnly) {
  rt::Dictionary d;
  d.SetValue("a", 1);
  d.Value("A", 2);  // same entry
  d.SetValue("é", 3);
  d.SetValue("É", 4);  // beyond ASCII: a different key
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.Value("a").IntegerValue(), 2);
  EXPECT_EQ(d.Key(0).StringValue(), "a");  // the first key stays
  EXPECT_TRUE(d.HasKey("A"));
  EXPECT_EQ(d.Value("é").IntegerValue(), 3);
}

// Value and Remove throw on a missing key, Lookup returns the given default instead, and Key(1) is
// past the end of a one-entry dictionary.
TEST_F(Dictionary, MissingKeyRaisesAndLookupGivesDefault) {
  rt::Dictionary d{{"x", 1}};
  EXPECT_THROW(d.Value("y"), rt::KeyNotFoundException);
  EXPECT_THROW(d.Remove("y"), rt::KeyNotFoundException);
  EXPECT_EQ(d.Lookup("y", "none").StringValue(), "none");
  EXPECT_THROW(d.Key(1), rt::OutOfBoundsException);
}

TEST_F(Dictionary, KeysKeepInsertionOrderAcrossRemove) {
  rt::Dictionary d;
  // Codes 32 to 90 give 90 - 32 + 1 = 59 keys, from " " to "Z"; removing two leaves 57, with "!"
  // now first.
  for (int c = 32; c <= 90; ++c) d.SetValue(Chr(c), c);
  EXPECT_EQ(d.Count(), 59);
  d.Remove(" ");
  d.Remove("M");
  auto keys = d.Keys();
  ASSERT_EQ(keys.size(), 57u);
  EXPECT_EQ(keys.front().StringValue(), "!");
  EXPECT_EQ(keys.back().StringValue(), "Z");
  EXPECT_EQ(d.Value("N").IntegerValue(), 'N');  // entries after a removed one are still found
  EXPECT_EQ(d.Value("z").IntegerValue(), 'Z');
}

// A number key matches any numeric type of the same value, but not a string or a boolean; a nil
// key is stored like any other and is found by a default Variant.
TEST_F(Dictionary, NumbersMatchByValueAcrossTypes) {
  rt::Dictionary d;
  d.SetValue(1, "one");
  EXPECT_TRUE(d.HasKey(Variant::FromInt64(1)));
  EXPECT_TRUE(d.HasKey(1.0));
  EXPECT_FALSE(d.HasKey("1"));
  EXPECT_FALSE(d.HasKey(true));
  d.SetValue(nullptr, "nil");
  EXPECT_EQ(d.Value(Variant()).StringValue(), "nil");
}

// The date is held once by the local and once each as value and as key, hence more than 2; once
// the dictionary is gone, only the local's reference remains.
TEST_F(Dictionary, ObjectValuesAreSharedNotCopied) {
  auto date = rt::New<rt::Date>(2001, 1, 1);
  {
    rt::Dictionary d;
    d.SetValue("when", date);
    d.SetValue(date, "as key");
    EXPECT_GT(date->RefCount(), 2);
    Variant v = d.Value("when");
    EXPECT_EQ(v.GetType(), Variant::Type::Date);
    EXPECT_EQ(v.ObjectValue().get(), date.get());
    EXPECT_EQ(v.DateValue()->Year(), 2001);
    EXPECT_EQ(d.Value(date).StringValue(), "as key");
    EXPECT_FALSE(d.HasKey(rt::New<rt::Date>(2001, 1, 1)));  // identity, not value
  }
  EXPECT_EQ(date->RefCount(), 1);
}

// Each row gives one Variant and what each conversion must return: 5000000000 as an integer keeps
// its low 32 bits, -2.75 drops its fraction to -2, "9 sec" reads as 9 but is false, and "true" is
// true but reads as 0.
TEST(Variant, Conversions) {
  struct Case {
    Variant v;
    Variant::Type type;
    int32_t i;
    double d;
    const char* s;
    bool b;
  } cases[] = {
      {Variant(), Variant::Type::Nil, 0, 0, "", false},
      {Variant(7), Variant::Type::Integer, 7, 7, "7", true},
      {Variant::FromInt64(5000000000), Variant::Type::Int64, int32_t(5000000000 & 0xffffffff), 5e9,
       "5000000000", true},
      {Variant(-2.75), Variant::Type::Double, -2, -2.75, "-2.75", true},
      {Variant(true), Variant::Type::Boolean, 1, 1, "True", true},
      {Variant("9 sec"), Variant::Type::String, 9, 9, "9 sec", false},
      {Variant("true"), Variant::Type::String, 0, 0, "true", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(c.v.GetType(), c.type);
    EXPECT_EQ(c.v.IntegerValue(), c.i);
    EXPECT_DOUBLE_EQ(c.v.DoubleValue(), c.d);
    EXPECT_EQ(c.v.StringValue(), c.s);
    EXPECT_EQ(c.v.BooleanValue(), c.b);
    EXPECT_FALSE(c.v.ObjectValue());
  }
}

}  // namespace
