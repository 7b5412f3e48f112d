#include "tests/scenario/ScenarioFixture.h"

// An advertising service that never reports its start: every advert feature is refused with
// its error line, and the game plays on without adverts.
TEST_F(ScenarioFixture, AdvertsThatNeverStartAreRefusedByEveryFeature) {
  Options o;
  o.adsConfig = "init=never";
  ASSERT_TRUE(Start(
      "wait-scene MainMenu\n"
      "click btnAdsWatched\n"
      "click btnShop\n"
      "wait-scene Buyables\n"
      "wait 0.2\n"
      "click btnGetWeener\n"
      "click btnBack\n"
      "wait-scene MainMenu\n"
      "click btnHard\n"
      "wait-state Play 10\n"
      "click btnAdx2\n"
      "wait-state GameOver 120\n"
      "wait 3\n"
      "click btnRestart\n"
      "wait-state PrepareGame 5\n",
      o));
  EXPECT_EQ(RunToEnd(), 0);
  int refused = 0;
  for (auto& e : Events("log")) {
    if (e["level"] == "error") {
      EXPECT_EQ(e["line"], "ERORR, Admob Not initalized");
      ++refused;
    }
  }
  EXPECT_EQ(refused, 4) << "remove-ads, weener advert, score x2 and restart";
  EXPECT_TRUE(Events("ad").empty());
}
