/*
 * Defines the objects the play scene makes copies of: ships, meteors, weeners, their effects and
 * the reward text, and the shop's catalogue of ships. Each template is a function-local static
 * holding a name and a builder that adds and wires the components of a root object. The three
 * ships share BuildShip and differ in look and id. Templates refer to one another by address,
 * which stays valid because the statics last as long as the program.
 */
#include "game/scenes/GameTemplates.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundSetup.h"
#include "game/gameplay/Cat.h"
#include "game/assets/ShipVisuals.h"
#include "game/assets/MeteorVisuals.h"
#include "game/assets/WeenerVisuals.h"
#include "game/assets/EffectVisuals.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/EffectDuration.h"
#include "game/gameplay/KeepOnScreen.h"
#include "game/gameplay/Meteor.h"
#include "game/gameplay/Meteor23.h"
#include "game/gameplay/RewardText.h"
#include "game/gameplay/SpawnableDestroyer.h"
#include "game/gameplay/Ufo.h"
#include "game/gameplay/Weener.h"

using namespace engine;

namespace GameTemplates {

namespace {
struct ShipLook {
  float halfWidth;   // the saucer's radius in x
  float halfHeight;  // dome to belly
  float halfDepth;   // in z: reaches the weeners' plane in front of the ship
};

// A saucer: an octagonal disc, flattened, as the convex hull the collider wraps.
std::vector<Vector3> SaucerHull(const ShipLook& look) {
  // Eight angles 45 degrees apart give two points each, 16 in all: a wide lower ring and an upper
  // ring of half its radius. For the orange ship the lower ring reaches x = 1.6 at y = -0.28, and
  // the upper one x = 0.8 at y = 0.7.
  std::vector<Vector3> points;
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 4.0f;
    float x = std::cos(a) * look.halfWidth;
    float z = std::sin(a) * look.halfDepth;
    points.emplace_back(x, -look.halfHeight * 0.4f, z);
    points.emplace_back(x * 0.5f, look.halfHeight, z * 0.5f);
  }
  return points;
}

void BuildShip(GameObject& root, const ShipLook& look, BuyableId id) {
  // Starts below the fly-in path's first anchor at y = -17, and at z = 25, the depth that path
  // keeps.
  root.transform().SetPosition(Vector3(0.0f, -20.0f, 25.0f));
  Rigidbody* rb = root.AddComponent<Rigidbody>();
  // Kinematic and without gravity: the ship is moved by code, and neither forces nor collisions
  // push it.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  MeshCollider* mc = root.AddComponent<MeshCollider>();
  // The collider wraps the hull the player sees; the plain saucer stands in for a look that has no points.
  mc->points = ShipVisuals::HullPoints(id);
  // Fewer than four points cannot enclose a volume, so they would make no usable hull.
  if (mc->points.size() < 4) mc->points = SaucerHull(look);
  AudioSource* voice = SoundSetup::AddShipVoice(root);

  GameObject* cat = GameObject::Create("cat");
  cat->transform().SetParent(&root.transform());
  // The seat scales with the look: 0.8 * 0.7 = 0.56 above the root for the orange ship, a little
  // under the top of its plain saucer.
  cat->transform().SetLocalPosition(Vector3(0.0f, look.halfHeight * 0.8f, 0.0f));
  Animator* animator = cat->AddComponent<Animator>();
  for (const char* state : Cat::kStateNames) animator->AddState(state, 1.0f);
  cat->AddComponent<Cat>()->animator = animator;

  // Added after the collider, the voice and the cat, since it is handed pointers to all three.
  Ufo* ufo = root.AddComponent<Ufo>();
  ufo->mc = mc;
  ufo->AdjustColliderXMinus = 0.0f;
  ufo->AdjustColliderXPlus = 0.0f;
  ufo->endOfPathInstruction = EndOfPathInstruction::Stop;
  ufo->MoveInSpeed = 8.0f;  // lands inside the three-second countdown
  ufo->isDummy = false;
  ufo->cat = cat;
  ufo->audioSource = voice;
  ShipVisuals::Add(root, id);
}

Buyable Entry(BuyableId id, Holding holding, float price, const char* name, const char* description,
              const Template& ship) {
  Buyable b;
  b.buyableId = id;
  b.BuyableType = BuyableType::Ship;
  b.ProductType = ProductType::NonConsumable;
  b.holding = holding;
  b.price = price;
  b.name = name;
  b.description = description;
  // The file name comes from ToString(id), so a new ship's thumbnail must be named to match.
  b.ThumbnailPath = std::string("thumbnails/") + ToString(id) + ".png";
  // Only the address is kept, so the template must outlive the entry; the ship functions return
  // statics, which do.
  b.ufo = &ship;
  return b;
}
}  // namespace

const Template& OrangeShip() {
  static const Template t("orange_ship", [](GameObject& root) { BuildShip(root, {1.6f, 0.7f, 1.0f}, BuyableId::orange_ship); });
  return t;
}

const Template& WatermelonShip() {
  static const Template t("watermelon_ship", [](GameObject& root) { BuildShip(root, {1.7f, 0.8f, 1.0f}, BuyableId::watermelon_ship); });
  return t;
}

const Template& BananaShip() {
  static const Template t("banana_ship", [](GameObject& root) { BuildShip(root, {1.8f, 0.6f, 1.0f}, BuyableId::banana_ship); });
  return t;
}

const Template& Explosion() {
  static const Template t("Explosion", [](GameObject& root) {
    EffectDuration* d = root.AddComponent<EffectDuration>();
    d->duration = 2.0f;
    d->removeSelf = true;
    EffectVisuals::AddExplosion(root);
  });
  return t;
}

const Template& WeenerBurst() {
  static const Template t("WeenerBurst", [](GameObject& root) {
    // Removed by the play manager once it has played.
    root.AddComponent<EffectDuration>()->duration = 1.0f;
    EffectVisuals::AddPickup(root);
  });
  return t;
}

const Template& Meteor() {
  // The builder asks Meteor() for its own template's address, so it may run only once the static
  // is constructed. Running it inside Template's constructor would re-enter this initialisation,
  // which is undefined behaviour. The weener's builder has the same need.
  static const Template t("Meteor", [](GameObject& root) {
    root.SetTag("meteor_tag");
    root.transform().SetLocalScale(Vector3(1.0f));
    Meteor23* description = root.AddComponent<Meteor23>();
    description->id = SpawnableId::Meteor;
    description->name = "Meteor";
    description->spawnebalTemplate = &GameTemplates::Meteor();
    description->gravity = 1.0f;
    // The first call to Explosion() creates that template, so the order in which templates are
    // first used does not matter.
    description->expolsion = &Explosion();
    root.AddComponent<CustomGravity>();
    Rigidbody* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(5.0f);
    SphereCollider* c = root.AddComponent<SphereCollider>();
    c->radius = 0.7f;
    // The leading colons pick the component class; plain Meteor here would name the template
    // function.
    root.AddComponent<::Meteor>();
    MeteorVisuals::Add(root);
  });
  return t;
}

const Template& Weener() {
  static const Template t("Weener", [](GameObject& root) {
    root.SetTag("weener_tag");
    ::Weener* description = root.AddComponent<::Weener>();
    description->id = SpawnableId::Weener;
    description->name = "Weener";
    description->spawnebalTemplate = &GameTemplates::Weener();
    // Half the meteor's value, and the mass below is a tenth of the meteor's 5.
    description->gravity = 0.5f;
    description->expolsion = &WeenerBurst();
    root.AddComponent<CustomGravity>();
    root.AddComponent<SpawnableDestroyer>();
    root.AddComponent<Rigidbody>()->SetMass(0.5f);
    // A trigger: a weener is caught by passing into the ship, not knocked about by it.
    BoxCollider* c = root.AddComponent<BoxCollider>();
    c->size = Vector3(0.5f, 1.2f, 0.5f);
    c->SetTrigger(true);
    WeenerVisuals::Add(root);
  });
  return t;
}

const Template& RewardTextTemplate() {
  static const Template t("RewardText", [](GameObject& root) {
    // The letters are a child, laid out to stay on the screen wherever the text is put.
    GameObject* label = GameObject::Create("RewardLabel");
    // Moving the root carries the label along, while KeepOnScreen sits on the label alone and
    // leaves the root's position to whoever places it.
    label->transform().SetParent(&root.transform());
    Text* text = label->AddComponent<Text>();
    text->fontSize = 56.0f;
    // Below the play screen's row of labels.
    label->AddComponent<KeepOnScreen>()->topMargin = 80.0f;
    RewardText* reward = root.AddComponent<RewardText>();
    reward->text = text;
    reward->rewardTexts = {"Yummy!", "Nice!", "Wow!", "Miau!", "Great catch!", "+1 Weener"};
    Animator* animator = root.AddComponent<Animator>();
    // The callback holds a Ref, not a bare pointer, so it does nothing if the component is already
    // gone.
    Ref<RewardText> self(reward);
    animator->AddState("RewardTextFloat", 1.5f, [self] {
      if (RewardText* r = self.get()) r->DestroyThis();
    });
    // Played by the builder itself, after the state exists. The state's callback then calls
    // DestroyThis, so whoever creates the text need not remove it.
    animator->Play("RewardTextFloat");
  });
  return t;
}

// Builds a new list on each call, so changing a returned entry's holding or price does not alter
// later lists; the entries still share the same ship templates. The orange ship is marked as owned
// at price 0, so there is a ship to fly before anything is bought, while the other two start
// unowned at 300 and 900.
std::vector<Buyable> ShipCatalogue() {
  return {
      Entry(BuyableId::orange_ship, Holding::Own, 0.0f, "Orange", "The orange saucer every cat starts with.",
            OrangeShip()),
      Entry(BuyableId::watermelon_ship, Holding::No, 300.0f, "Watermelon", "A juicy saucer with a striped rim.",
            WatermelonShip()),
      Entry(BuyableId::banana_ship, Holding::No, 900.0f, "Banana", "The long yellow cruiser of the fast cats.",
            BananaShip()),
  };
}

}  // namespace GameTemplates
