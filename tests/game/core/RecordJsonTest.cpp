/*
 * Fixes the JSON form of the stored records, which has to stay readable for texts written earlier.
 * ToJson writes a record as compact text, and FromJson gives back an optional that is empty when
 * the text is not a JSON object. Within an object, reading is lenient: a member that is missing,
 * mistyped or out of range takes its fallback value, and the rest is kept. The fallback is the
 * record's own default or, in the two-argument form, a record from the caller.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/core/Buyable.h"
#include "game/core/GamePreferences.h"
#include "game/core/GameSettings.h"
#include "game/core/TopScores.h"

TEST(RecordJson, DefaultsAreWrittenCompactInDeclarationOrder) {
  // Enums are written as numbers, so renumbering one would change the meaning of stored records.
  // Whole floats keep a ".0".
  EXPECT_EQ(ToJson(GameSettings::Defaults()), R"({"ChoosenUfo":1,"UfoColor":{"r":1.0,"g":1.0,"b":1.0,"a":1.0}})");
  EXPECT_EQ(ToJson(GamePreferences::Defaults(1)),
            R"({"SFXVolume":0.0,"SoundVolume":0.0,"Vsync":1,"Quality":1,"Resolution":-1,"FullScreen":true,)"
            R"("Language":-1,"Region":0,"withAds":true})");
  EXPECT_EQ(GamePreferences::Defaults(0).Vsync, 0);
  EXPECT_EQ(ToJson(TopScores{}), R"({"Score":0,"Meteors":0,"Level":0})");

  const Buyable b{.buyableId = BuyableId::banana_ship,
                  .ProductType = ProductType::NonConsumable,
                  .holding = Holding::Own,
                  .price = 1500.0f,
                  .description = "A \"yellow\" one",
                  .ThumbnailPath = "thumbs/banana.png",
                  .name = "Banana"};
  EXPECT_EQ(ToJson(b), R"({"buyableId":3,"BuyableType":0,"ProductType":1,"holding":1,"price":1500.0,)"
                       R"("description":"A \"yellow\" one","ThumbnailPath":"thumbs/banana.png","name":"Banana"})");
}

// Plain construction is not the same as Defaults: here Quality is 0 and withAds false, where
// Defaults gives 1 and true.
TEST(RecordJson, NewRecordsSetNothing) {
  GamePreferences p;
  EXPECT_EQ(ToJson(p), R"({"SFXVolume":0.0,"SoundVolume":0.0,"Vsync":0,"Quality":0,"Resolution":0,"FullScreen":false,)"
                       R"("Language":0,"Region":0,"withAds":false})");
  EXPECT_EQ(ToJson(GameSettings{}), R"({"ChoosenUfo":0,"UfoColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0}})");
}

// The text is the shortest that leads back to the same float, so 0.1f is written as 0.1 and not
// with the digits of its double value. The largest float comes back unchanged too, as FromJson
// does not limit volumes; LoadMyPreferences does that.
TEST(RecordJson, FloatsLookAsWrittenAndReadBackExactly) {
  struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},       {-12.5f, "-12.5"},           {0.1f, "0.1"},      {-80.0f, "-80.0"},
      {0.3333333f, "0.3333333"}, {1.0e-7f, "1e-07"},    {16777216.0f, "16777216.0"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : cases) {
    GamePreferences p;
    p.SFXVolume = c.value;
    std::string json = ToJson(p);
    // The name in front and the comma behind make the whole number match, not just its first
    // digits.
    EXPECT_NE(json.find(std::string("\"SFXVolume\":") + c.text + ","), std::string::npos) << json;
    auto back = GamePreferences::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SFXVolume, c.value) << c.text;
  }
}

// Arrays, numbers, strings, null and true are valid JSON but still no record. Failure is an empty
// result, not an exception.
TEST(RecordJson, TextThatIsNoRecordGivesNothing) {
  for (const char* text : {"", " ", "not json", "{", R"({"Score":1,})", "[1,2]", "42", "\"text\"", "null", "true"}) {
    EXPECT_FALSE(TopScores::FromJson(text)) << text;
    EXPECT_FALSE(GameSettings::FromJson(text)) << text;
    EXPECT_FALSE(GamePreferences::FromJson(text)) << text;
    EXPECT_FALSE(Buyable::FromJson(text)) << text;
  }
}

// Names must match in case, so "score":9 does not overwrite the 1. A number counts only if it is
// whole and fits an int: 3.0 reads as 3, while 2.5 and 2147483648, one above the largest int,
// leave 0.
TEST(RecordJson, AnyObjectIsReadMatchingMembersByName) {
  struct Case {
    const char* text;
    TopScores expected;
  } cases[] = {
      {"{}", {}},
      {R"({"Level":4,"Score":150,"Meteors":7})", {.Score = 150, .Meteors = 7, .Level = 4}},  // any order
      {R"( { "Score" : 5 } )", {.Score = 5}},                           // white space, members missing
      {R"({"Score":1,"Extra":[1,{"a":2}],"score":9})", {.Score = 1}},   // unknown members and case differ
      {R"({"Score":"150","Meteors":null,"Level":true})", {}},           // mistyped members stay zero
      {R"({"Score":3.0,"Meteors":2.5,"Level":-1})", {.Score = 3, .Level = -1}},  // whole floats count
      {R"({"Score":2147483648,"Meteors":-2147483649,"Level":2147483647})", {.Level = 2147483647}},
  };
  for (const auto& c : cases) {
    auto t = TopScores::FromJson(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->Score, c.expected.Score) << c.text;
    EXPECT_EQ(t->Meteors, c.expected.Meteors) << c.text;
    EXPECT_EQ(t->Level, c.expected.Level) << c.text;
  }
}

TEST(RecordJson, NestedColourAndEnumsReadBack) {
  auto s = GameSettings::FromJson(R"({"UfoColor":{"g":0.5,"a":1},"ChoosenUfo":2})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ChoosenUfo, BuyableId::watermelon_ship);
  // The missing parts of the colour read as the white of nothing stored.
  EXPECT_EQ(s->UfoColor, (engine::Color{1.0f, 0.5f, 1.0f, 1.0f}));
  // The value is a valid number in JSON but too large for a float, so r falls back to 1 as if it
  // were missing.
  auto big = GameSettings::FromJson(R"({"UfoColor":{"r":1e300}})");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->UfoColor.r, 1.0f);  // no float holds it

  // An id with no member is kept as its number; the catalogue look-up decides about it.
  auto odd = GameSettings::FromJson(R"({"ChoosenUfo":7})");
  EXPECT_EQ(static_cast<int>(odd->ChoosenUfo), 7);
  EXPECT_EQ(ToString(odd->ChoosenUfo), "7");
  EXPECT_EQ(ToString(BuyableId::watermelon_ship), "watermelon_ship");
}

// Comparing the two JSON texts covers the written members at once. withAds is set to false because
// its default is true, and a lost member would otherwise look right.
TEST(RecordJson, RecordsRoundTrip) {
  GamePreferences p = GamePreferences::Defaults(1);
  p.SFXVolume = -37.25f;
  p.SoundVolume = -0.1f;
  p.withAds = false;
  auto p2 = GamePreferences::FromJson(ToJson(p));
  ASSERT_TRUE(p2);
  EXPECT_EQ(ToJson(*p2), ToJson(p));

  const Buyable b{.buyableId = BuyableId::orange_ship,
                  .price = 0.1f,
                  .name = "Ufó 🐱",
                  .ufo = reinterpret_cast<const engine::Template*>(0x1000)};  // never written
  std::string json = ToJson(b);
  // The search is case-sensitive, so the "Ufó" in the name does not match; only a written template
  // member would.
  EXPECT_EQ(json.find("ufo"), std::string::npos);
  auto b2 = Buyable::FromJson(json);
  ASSERT_TRUE(b2);
  EXPECT_EQ(b2->name, "Ufó 🐱");
  EXPECT_EQ(b2->price, 0.1f);
  EXPECT_EQ(b2->ufo, nullptr);
}

// A member the stored text lacks (or holds in another type) reads as nothing stored would;
// the members that are there keep their stored values.
TEST(RecordJson, AMissingMemberReadsAsNothingStored) {
  // Passed as the fallback for each case below. Its values are not zero where it matters, so a
  // member wrongly reset to zero is seen.
  const GamePreferences made = GamePreferences::Defaults(1);
  struct Case {
    const char* text;
    bool withAds;
    int quality;
    float sfx;
  } cases[] = {
      {R"({"SFXVolume":-20.0,"Quality":3})", true, 3, -20.0f},   // written before withAds was kept
      {R"({"withAds":false})", false, 1, 0.0f},                   // only withAds
      {R"({"withAds":0,"Quality":"high"})", true, 1, 0.0f},       // mistyped
      {R"({"withAds":false,"Quality":0})", false, 0, 0.0f},       // a stored zero stays zero
  };
  for (const Case& c : cases) {
    auto p = GamePreferences::FromJson(c.text, made);
    ASSERT_TRUE(p) << c.text;
    EXPECT_EQ(p->withAds, c.withAds) << c.text;
    EXPECT_EQ(p->Quality, c.quality) << c.text;
    EXPECT_EQ(p->SFXVolume, c.sfx) << c.text;
    // No case names these three members, so they have to come from the fallback.
    EXPECT_EQ(p->Resolution, -1) << c.text;
    EXPECT_EQ(p->FullScreen, true) << c.text;
    EXPECT_EQ(p->Vsync, 1) << c.text;
  }
  // Without a second argument the fallback is the default settings, hence the orange ship.
  auto s = GameSettings::FromJson(R"({"UfoColor":{"r":0.5,"g":0.5,"b":0.5,"a":1}})");
  EXPECT_EQ(s->ChoosenUfo, BuyableId::orange_ship);

  // A catalogue entry read over the scene's: a stored record without a price costs the
  // catalogue's price, not nothing.
  const Buyable entry{.buyableId = BuyableId::banana_ship, .price = 1000.0f, .name = "banana_ship"};
  // The stored holding wins over the entry, while the price of 1000 and the name are filled in
  // from it.
  auto b = Buyable::FromJson(R"({"buyableId":3,"holding":1})", entry);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->price, 1000.0f);
  EXPECT_EQ(b->holding, Holding::Own);
  EXPECT_EQ(b->name, "banana_ship");
}
