#include <climits>

#include "game/core/EncryptedPrefs.h"
#include "game/core/GameRecords.h"
#include "game/shop/BuyablesManager.h"
#include "tests/game/menus/ScreenFixture.h"

using namespace engine;

class BuyablesTest : public ScreenFixture {
 protected:
  // Launch with this balance stored, then open the shop.
  void OpenShopWith(int balance) {
    EncryptedPrefs::SetInt("prefs_weeners", balance);
    Boot();
    Open("Buyables");
    RunFor(0.3);  // the shop loads a fresh rewarded advert as it opens
  }
  // `settings` apply from the shop's own fresh load on.
  void ExpectButtonBack(const char* settings, double until) {
    EncryptedPrefs::SetInt("prefs_weeners", 40);
    Boot();
    sandbox->Configure(settings, "test");
    Open("Buyables");
    RunFor(0.3);
    ASSERT_TRUE(Click("btnGetWeener"));
    RunFor(0.2);
    EXPECT_FALSE(Interactable("btnGetWeener")) << "not before an advert is there again";
    RunFor(until);
    EXPECT_EQ(GM().Weeners(), 40);
    EXPECT_TRUE(Interactable("btnGetWeener"));
    sandbox->Configure("player=watch fail_show=0 latency=100", "test");
    ASSERT_TRUE(Click("btnGetWeener"));
    RunFor(2.5);
    EXPECT_EQ(GM().Weeners(), 290) << "the button that came back pays";
  }
  // Pages turn through the page button, so the item's button is on screen for a real click.
  void ShowPage(int page) {
    for (int i = 1; i < page; ++i) Click("btnPageNext");
    RunFor(0.6);
  }
  static std::optional<Buyable> Stored(const std::string& key) {
    if (!EncryptedPrefs::HasKey(key)) return std::nullopt;
    return Buyable::FromJson(EncryptedPrefs::GetString(key));
  }
  static BuyablesManager& Shop() { return BuyablesManager::Instance(); }
  static bool Shown(const std::string& name) {
    GameObject* go = Find(name);
    return go != nullptr;  // Find sees active objects only
  }
};

TEST_F(BuyablesTest, FirstVisitStoresEveryEntryAndGivesEachItemItsState) {
  OpenShopWith(1250);
  EXPECT_EQ(TextOf("weener"), "Weener 1250");
  for (const char* key : {"orange_ship", "watermelon_ship", "banana_ship"}) {
    ASSERT_TRUE(Stored(key)) << key;
  }
  EXPECT_EQ(Stored("watermelon_ship")->price, 500.0f);
  EXPECT_EQ(LabelOf("btnItem_orange_ship"), "Active");
  EXPECT_FALSE(Interactable("btnItem_orange_ship"));
  EXPECT_TRUE(Shown("display_orange_ship"));
  EXPECT_FALSE(Shown("placeholder_orange_ship"));
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "500w");
  EXPECT_EQ(LabelOf("btnItem_banana_ship"), "1000w");
  EXPECT_TRUE(Shown("placeholder_banana_ship"));
  EXPECT_FALSE(Shown("display_banana_ship"));
  EXPECT_TRUE(Shown("orange_ship")) << "the renderer's seam for the owned model";
}

TEST_F(BuyablesTest, StoredRecordsWinOverTheCatalogueAndPricesAreTruncated) {
  Buyable stored = TestCatalogue()[1];
  stored.price = 149.9f;
  GameRecords::SaveBuyable(stored);
  OpenShopWith(149);
  EXPECT_EQ(GM().Buyables()[1].price, 149.9f);
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "149w");
  ShowPage(2);
  ASSERT_TRUE(Click("btnItem_watermelon_ship"));
  RunFor(0.5);
  EXPECT_EQ(GM().Weeners(), 0) << "a price equal to the balance is paid down to 0";
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", -1), 0);
  EXPECT_EQ(Stored("watermelon_ship")->holding, Holding::Own);
}

TEST_F(BuyablesTest, APriceOneAboveTheBalanceIsRefusedForASecond) {
  OpenShopWith(499);
  ShowPage(2);
  size_t mark = TraceMark();
  ASSERT_TRUE(Click("btnItem_watermelon_ship"));
  EXPECT_TRUE(Logged(infos, "Not enogh money "));
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "not enough weener");
  RunFor(0.9);
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "not enough weener");
  RunFor(0.2);
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "500w");
  EXPECT_EQ(GM().Weeners(), 499);
  EXPECT_EQ(Stored("watermelon_ship")->holding, Holding::No);
  EXPECT_TRUE(TextsOf("weener", mark).empty());
  EXPECT_EQ(GM().GameSettings().ChoosenUfo, BuyableId::orange_ship);
}

TEST_F(BuyablesTest, CountsLandExactlyOnTheirTarget) {
  const struct {
    int step;
    int balance;
    int price;
    int steps;
  } cases[] = {{10, 500, 120, 12}, {7, 500, 120, 18}, {30, 100, 100, 4}, {10, 77, 0, 0}};
  Boot();
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " price " + std::to_string(c.price));
    GM().Buyables() = TestCatalogue();
    GM().Buyables()[1].price = static_cast<float>(c.price);
    EncryptedPrefs::DeleteKey("watermelon_ship");
    GM().SetWeeners(c.balance);
    Open("Buyables");
    Shop().weenerAdAmount = c.step;
    ShowPage(2);
    size_t mark = TraceMark();
    ASSERT_TRUE(Click("btnItem_watermelon_ship"));
    RunFor(1.0);
    auto texts = TextsOf("weener", mark);
    EXPECT_EQ(static_cast<int>(texts.size()), c.steps);
    if (!texts.empty()) {
      EXPECT_EQ(texts.back(), "Weener " + std::to_string(c.balance - c.price));
    }
    for (auto& t : texts) EXPECT_GE(std::stoi(t.substr(7)), 0) << t;
    EXPECT_EQ(GM().Weeners(), c.balance - c.price);
    EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", -1), c.balance - c.price);
    EXPECT_FALSE(Shop().isTransactionActive);
  }
}

// A balance at either end of an int stops there, whatever the count: never a wrap to the
// other sign.
TEST_F(BuyablesTest, CountsStopAtTheEndsOfTheBalance) {
  const struct {
    const char* name;
    int balance;
    bool reward;  // else a removal of `amount`
    int amount;
    int after;
  } cases[] = {
      {"a reward at the top", INT_MAX - 100, true, 0, INT_MAX},
      {"a reward at the very top", INT_MAX, true, 0, INT_MAX},
      {"a removal at the bottom", INT_MIN + 5, false, 100, INT_MIN},
      // A target above the balance ends the count at once; it takes no wrapped sum for a target.
      {"a removal of a price below any balance", INT_MAX - 5, false, INT_MIN, INT_MAX - 5},
  };
  Boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GM().SetWeeners(c.balance);
    Open("Buyables");
    RunFor(0.3);
    Shop().weenerAdAmount = 7;
    if (c.reward) {
      Shop().AddWeener();
    } else {
      Shop().RemoveWeener(c.amount);
    }
    RunFor(1.0);
    EXPECT_FALSE(Shop().isTransactionActive);
    EXPECT_EQ(GM().Weeners(), c.after);
    EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", 0), c.after);
  }
}

TEST_F(BuyablesTest, AWatchedAdvertAddsTwoHundredFiftyInTwentyFiveSteps) {
  OpenShopWith(40);
  size_t mark = TraceMark();
  ASSERT_TRUE(Click("btnGetWeener"));
  EXPECT_FALSE(Interactable("btnGetWeener"));
  RunFor(1.6);
  EXPECT_TRUE(Logged(infos, "You Earn now weeners"));
  auto texts = TextsOf("weener", mark);
  ASSERT_EQ(texts.size(), 25u);
  EXPECT_EQ(texts.front(), "Weener 50");
  EXPECT_EQ(texts.back(), "Weener 290");
  EXPECT_EQ(GM().Weeners(), 290);
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", -1), 290);
  EXPECT_TRUE(Interactable("btnGetWeener")) << "the button comes back when the count ends";
  EXPECT_FALSE(Shop().isTransactionActive);
}

// An advert that ends without a reward grants nothing; the button comes back with the next
// advert that loads, in the same visit, and that one pays.
TEST_F(BuyablesTest, AnAdvertClosedEarlyBringsTheButtonBackOnceAnotherHasLoaded) {
  ExpectButtonBack("player=close_early", 1.5);
}
TEST_F(BuyablesTest, AClickDuringTheShopsFreshLoadBringsTheButtonBackOnceItHasLoaded) {
  ExpectButtonBack("latency=1000", 1.5);
}
TEST_F(BuyablesTest, AnAdvertThatFailsToShowBringsTheButtonBackWithTheRetriedOne) {
  ExpectButtonBack("fail_show=1", 3.0);
}

TEST_F(BuyablesTest, TheWeenerAdvertIsRefusedWithoutServiceOrAdvert) {
  sandbox->Configure("fill.rewarded=0", "test");
  OpenShopWith(40);
  ASSERT_TRUE(Click("btnGetWeener"));
  EXPECT_TRUE(Logged(errors, "ERORR, no rewarded add loadet. Try again"));
  EXPECT_TRUE(Interactable("btnGetWeener"));
  // The build's debug switch tries the advert all the same; none comes, so the button stays off.
  ReleaseManager::Debug = true;
  ASSERT_TRUE(Click("btnGetWeener"));
  EXPECT_FALSE(Interactable("btnGetWeener"));
  RunFor(1.0);
  EXPECT_EQ(GM().Weeners(), 40);
}

TEST_F(BuyablesTest, BeforeTheServiceStartsTheWeenerAdvertIsRefused) {
  sandbox->Configure("init=never", "test");
  OpenShopWith(40);
  ASSERT_TRUE(Click("btnGetWeener"));
  EXPECT_TRUE(Logged(errors, "ERORR, Admob Not initalized"));
  EXPECT_TRUE(Interactable("btnGetWeener"));
}

TEST_F(BuyablesTest, NoSecondPurchaseWhileACountRuns) {
  OpenShopWith(1600);
  Shop().weenerAdAmount = 1;  // 500 frames of counting
  ShowPage(2);
  ASSERT_TRUE(Click("btnItem_watermelon_ship"));
  ASSERT_TRUE(Shop().isTransactionActive);
  ShowPage(2);  // to page 3
  size_t mark = TraceMark();
  ASSERT_TRUE(Click("btnItem_banana_ship"));
  EXPECT_EQ(LabelOf("btnItem_banana_ship"), "1000w");
  EXPECT_TRUE(TextsOf("btnItem_banana_ship", mark).empty()) << "the click is ignored without a message";
  ASSERT_TRUE(Click("btnGetWeener"));
  EXPECT_TRUE(Interactable("btnGetWeener")) << "nor does an advert start";
  RunFor(9.0);
  ASSERT_FALSE(Shop().isTransactionActive);
  EXPECT_EQ(GM().Weeners(), 1100);
  ASSERT_TRUE(Click("btnItem_banana_ship"));
  RunFor(18.0);
  EXPECT_EQ(GM().Weeners(), 100);
  EXPECT_EQ(Stored("banana_ship")->holding, Holding::Own);
}

// The buttons say what is stored: a purchase stores the model as chosen, so it reads "Active"
// at once and the model chosen before can be chosen again. "Active" is one mark however it was
// reached: at opening, by a purchase or by a choose click, never a button to press again.
TEST_F(BuyablesTest, TheActiveMarkFollowsTheStoredChoiceAfterAPurchaseAndAChoice) {
  OpenShopWith(600);
  ShowPage(2);
  ASSERT_TRUE(Click("btnItem_watermelon_ship"));
  EXPECT_TRUE(Shown("display_watermelon_ship"));
  EXPECT_FALSE(Shown("placeholder_watermelon_ship"));
  EXPECT_EQ(GM().GameSettings().ChoosenUfo, BuyableId::watermelon_ship);
  EXPECT_EQ(GameSettings::FromJson(EncryptedPrefs::GetString("prefkey_Game_settings"))->ChoosenUfo,
            BuyableId::watermelon_ship);
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "Active");
  EXPECT_FALSE(Interactable("btnItem_watermelon_ship"));
  EXPECT_EQ(LabelOf("btnItem_orange_ship"), "Choose");
  EXPECT_TRUE(Interactable("btnItem_orange_ship"));
  EXPECT_EQ(LabelOf("btnItem_banana_ship"), "1000w");
  RunFor(1.0);
  EXPECT_EQ(GM().Weeners(), 100);
  ASSERT_TRUE(Click("btnItem_watermelon_ship"));
  EXPECT_EQ(GM().Weeners(), 100) << "an active button takes no click";

  // Back on page 1 the orange ship is chosen again; the watermelon ship is rebuilt as owned.
  Click("btnPagePrev");
  RunFor(0.6);
  ASSERT_TRUE(Click("btnItem_orange_ship"));
  EXPECT_EQ(LabelOf("btnItem_orange_ship"), "Active");
  EXPECT_FALSE(Interactable("btnItem_orange_ship")) << "the same mark as at opening";
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "Choose");
  EXPECT_TRUE(Interactable("btnItem_watermelon_ship"));
  EXPECT_EQ(GM().GameSettings().ChoosenUfo, BuyableId::orange_ship);

  // The next visit reads it all back from the store.
  Open("MainMenu");
  Open("Buyables");
  EXPECT_EQ(LabelOf("btnItem_orange_ship"), "Active");
  EXPECT_FALSE(Interactable("btnItem_orange_ship"));
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "Choose");
  EXPECT_TRUE(Shown("display_watermelon_ship"));
  EXPECT_EQ(TextOf("weener"), "Weener 100");
}

TEST_F(BuyablesTest, LeavingDuringACountKeepsTheWholePricePaid) {
  OpenShopWith(600);
  Shop().weenerAdAmount = 1;
  ShowPage(2);
  const int price = static_cast<int>(GM().Buyables()[1].price);
  ASSERT_TRUE(Click("btnItem_watermelon_ship"));
  Frame(20);
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", -1), 600) << "stored when the count ends";
  PressEscape();
  Frame(3);
  ASSERT_EQ(ActiveScene(), "MainMenu");
  EXPECT_EQ(GM().Weeners(), 600 - price) << "the shop left half-way does not leave half a price";
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", -1), 600 - price);
  EXPECT_EQ(Stored("watermelon_ship")->holding, Holding::Own);
}

// The game is paused under the advert: a click on a price there is not taken, and the reward
// counts once the advert has closed.
TEST_F(BuyablesTest, APurchaseClickUnderTheAdvertIsNotTaken) {
  OpenShopWith(1000);
  ShowPage(2);
  ASSERT_TRUE(Click("btnGetWeener"));
  ASSERT_TRUE(Click("btnItem_watermelon_ship"));
  RunFor(3.0);
  EXPECT_TRUE(Logged(infos, "You Earn now weeners"));
  EXPECT_FALSE(Shop().isTransactionActive);
  EXPECT_EQ(GM().Weeners(), 1250);
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", -1), 1250);
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "500w");
}

TEST_F(BuyablesTest, ATamperedEntryKeepsTheCatalogueEntryAndIsStoredAgain) {
  Buyable owned = TestCatalogue()[2];
  owned.holding = Holding::Own;
  GameRecords::SaveBuyable(owned);
  // Someone edits the stored text: its check no longer matches.
  PlayerPrefs::SetString("banana_ship", PlayerPrefs::GetString("banana_ship") + "x");
  OpenShopWith(0);
  bool logged = false;
  for (auto& e : errors) logged |= e.find("banana_ship") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(GM().Buyables()[2].holding, Holding::No);
  EXPECT_EQ(LabelOf("btnItem_banana_ship"), "1000w");
  ASSERT_TRUE(Stored("banana_ship")) << "stored again, and readable";
  EXPECT_EQ(Stored("banana_ship")->holding, Holding::No);
}

TEST_F(BuyablesTest, ItemsWithoutAnEntryOrWithoutAnItemAreLeftAlone) {
  // The catalogue lacks the banana ship, and has an entry no item shows.
  catalogue.pop_back();
  catalogue.push_back({.buyableId = BuyableId::none});
  OpenShopWith(0);
  EXPECT_EQ(LabelOf("btnItem_banana_ship"), "") << "never touched";
  EXPECT_TRUE(Logged(errors, "The shop has no item for none"));
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "500w");
}

TEST_F(BuyablesTest, BackAndTheBackKeyReturnToTheMainMenu) {
  OpenShopWith(0);
  ASSERT_TRUE(Click("btnBack"));
  Frame(3);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  Open("Buyables");
  PressEscape();
  Frame(3);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(BuyablesTest, ADragThatStartsOnAPriceButtonTurnsThePageAndBuysNothing) {
  OpenShopWith(2000);
  ShowPage(2);
  std::optional<Vector2> on = EventSystem::ScreenPointOf("btnItem_watermelon_ship");
  ASSERT_TRUE(on);
  Drag(*on, *on - Vector2(400.0f, 0.0f));
  RunFor(0.6);
  EXPECT_EQ(GM().Weeners(), 2000);
  EXPECT_EQ(LabelOf("btnItem_watermelon_ship"), "500w");
  EXPECT_FALSE(EventSystem::ScreenPointOf("btnItem_watermelon_ship")) << "page 2 has gone to the left";
  EXPECT_TRUE(EventSystem::ScreenPointOf("btnItem_banana_ship")) << "page 3 is on screen";
}
