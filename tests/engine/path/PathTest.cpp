/*
 * Tests the sampling of Bezier curves into evenly spaced vertices, and the lookup of positions and
 * rotations by distance along them. The VertexPath tests build paths straight from curves, and the
 * PathCreator tests put a curve on a game object, where the transform places it and edits to the
 * curve must show in the next path() call. A rule that recurs is that the end point is hit bit for
 * bit, because code that walks a path may wait for exactly that position.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/runtime/Transform.h"
#include "engine/path/PathCreator.h"
#include "engine/path/VertexPath.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Stricter than ==, which takes 0 and -0 as equal.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A straight line 10 long along x, as one segment.
BezierPath Line() { return BezierPath({{0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {10, 0, 0}}); }

// Two curved segments, like a fly-in from the side to a rest point.
BezierPath Swoop() {
  // Each segment after the first adds two controls and an anchor, so seven points make two
  // segments that share the anchor at index 3.
  return BezierPath({{-12, 8, 25}, {-8, 9, 25}, {-5, 1, 25}, {-2, 1, 25}, {1, 1, 25}, {0.3f, 1.5f, 25}, {0, 1.5f, 25}});
}

// Equal steps of the curve's own parameter would bunch the vertices where the curve runs slowly,
// so the gaps between neighbours are measured here.
TEST(VertexPathTest, SamplesAtEvenSpacingFromFirstToExactlyLastAnchor) {
  BezierPath curve = Swoop();
  VertexPath path(curve, 0.1f);
  ASSERT_GT(path.NumPoints(), 20);
  EXPECT_TRUE(SameBits(path.GetPoint(0), curve.GetPoint(0)));
  EXPECT_TRUE(SameBits(path.GetPoint(path.NumPoints() - 1), curve.GetPoint(curve.NumPoints() - 1)));
  std::vector<float> gaps;
  for (int i = 1; i < path.NumPoints(); ++i) gaps.push_back(glm::length(path.GetPoint(i) - path.GetPoint(i - 1)));
  float lo = *std::min_element(gaps.begin(), gaps.end());
  float hi = *std::max_element(gaps.begin(), gaps.end());
  // Even along the curve; a chord across a tight bend is a little shorter.
  EXPECT_NEAR(hi, 0.1f, 0.002f);
  // The tolerance is wider on this side because a chord can only cut a bend short.
  EXPECT_NEAR(lo, 0.1f, 0.01f);
  // The vertices lie on the curve: none strays from its neighbours' chord by much.
  for (int i = 1; i + 1 < path.NumPoints(); ++i) {
    Vector3 mid = (path.GetPoint(i - 1) + path.GetPoint(i + 1)) * 0.5f;
    EXPECT_LT(glm::length(path.GetPoint(i) - mid), 0.05f);
  }
}

TEST(VertexPathTest, PointAtDistanceAlongALine) {
  // The controls sit at 3 and 7 and not at the thirds, so the speed along this line is uneven and
  // a lookup by parameter would miss the distances below.
  VertexPath path(Line(), 0.1f);
  EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
  // 10 / 0.1 makes 100 gaps, and so 101 vertices.
  EXPECT_EQ(path.NumPoints(), 101);
  // 0.05 and 7.33 fall between two vertices and test the interpolation.
  for (float d : {0.0f, 0.05f, 2.5f, 7.33f, 9.99f}) {
    Vector3 p = path.GetPointAtDistance(d, EndOfPathInstruction::Stop);
    EXPECT_NEAR(p.x, d, 1e-3f) << d;
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
  }
}

TEST(VertexPathTest, EndBehaviours) {
  VertexPath path(Line(), 0.1f);
  float len = path.length();
  struct Case {
    float distance;
    EndOfPathInstruction end;
    float x;
  };
  // Loop wraps by the length, also below zero: -2 lands 2 before the end. Reverse runs there and
  // back, so it repeats after twice the length: 2 past the end is 2 before it, and -3 mirrors to
  // 3. Stop holds -5 at the start.
  const Case cases[] = {
      {len + 2.0f, EndOfPathInstruction::Loop, 2.0f},      {-2.0f, EndOfPathInstruction::Loop, len - 2.0f},
      {3 * len + 1.0f, EndOfPathInstruction::Loop, 1.0f},  {len + 2.0f, EndOfPathInstruction::Reverse, len - 2.0f},
      {2 * len + 3.0f, EndOfPathInstruction::Reverse, 3.0f}, {-3.0f, EndOfPathInstruction::Reverse, 3.0f},
      {-5.0f, EndOfPathInstruction::Stop, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(path.GetPointAtDistance(c.distance, c.end).x, c.x, 2e-3f) << c.distance;
  }
}

TEST(VertexPathTest, StopPastTheEndIsBitForBitTheLastVertex) {
  Transform* none = nullptr;
  VertexPath path(Swoop(), 0.1f, none);
  Vector3 last = path.GetPoint(path.NumPoints() - 1);
  // The exact length counts as past the end too, and a huge distance must not upset the result.
  for (float d : {path.length(), path.length() + 1e-4f, path.length() + 3.0f, 1e9f}) {
    Vector3 p = path.GetPointAtDistance(d, EndOfPathInstruction::Stop);
    EXPECT_TRUE(SameBits(p, last)) << d;
  }
  // As the ship's fly-in walks it: small steps reach the end and stay there.
  float d = 0.0f;
  int frames = 0;
  // Ends only when the distance is exactly zero. An end point off by a single rounding step would
  // keep this going until the frame limit.
  while (glm::length(path.GetPointAtDistance(d, EndOfPathInstruction::Stop) - last) > 0.0f && frames < 100000) {
    // Five units a second at 60 frames a second.
    d += 5.0f / 60.0f;
    ++frames;
  }
  EXPECT_LT(frames, 100000);
  EXPECT_EQ(path.GetPointAtDistance(d + 5.0f, EndOfPathInstruction::Stop), last);
}

// A rotation turns local +z to the direction of travel and keeps local +y as near to world up as
// it can.
TEST(VertexPathTest, RotationFacesAlongThePathWithWorldUp) {
  VertexPath path(Line(), 0.1f);
  Quaternion q = path.GetRotationAtDistance(5.0f, EndOfPathInstruction::Stop);
  Vector3 forward = q * Vector3(0, 0, 1);
  Vector3 up = q * Vector3(0, 1, 0);
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);

  // Straight up: still a valid rotation facing along the path.
  VertexPath rising(BezierPath({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}), 0.1f);
  // Here the direction of travel is parallel to world up, so the two do not define a sideways
  // axis. Without a case of its own this would give NaN or a quaternion that is not of unit
  // length.
  Quaternion r = rising.GetRotationAtDistance(1.0f, EndOfPathInstruction::Stop);
  Vector3 f = r * Vector3(0, 0, 1);
  EXPECT_NEAR(f.y, 1.0f, 1e-4f);
  EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
}

TEST(VertexPathTest, CurveThroughAnchorsPassesEachAnchor) {
  std::vector<Vector3> anchors = {{-3, -17, 25}, {2.5f, -9, 25}, {-1, -3, 25}, {0, 1.5f, 25}};
  BezierPath curve = BezierPath::ThroughAnchors(anchors);
  ASSERT_EQ(curve.NumAnchors(), 4);
  // Two controls lie between neighbouring anchors, so anchor k is point 3 * k of the curve.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(curve.GetPoint(3 * k), anchors[k]);
  VertexPath path(curve, 0.1f);
  EXPECT_EQ(path.GetPoint(path.NumPoints() - 1), anchors.back());
  // Smooth: no turn between neighbouring gaps is sharp.
  for (int i = 1; i + 1 < path.NumPoints(); ++i) {
    Vector3 a = glm::normalize(path.GetPoint(i) - path.GetPoint(i - 1));
    Vector3 b = glm::normalize(path.GetPoint(i + 1) - path.GetPoint(i));
    // A dot product of 0.95 allows a turn of about 18 degrees from one gap to the next.
    EXPECT_GT(glm::dot(a, b), 0.95f) << i;
  }
}

// With no points, one point or a length of zero there is nothing to divide by or wrap around, yet
// each lookup must give a defined position: the origin for an empty path, otherwise the one place
// there is.
TEST(VertexPathTest, DegenerateCurvesAnswerWithoutCrashing) {
  VertexPath empty(BezierPath{}, 0.1f);
  EXPECT_EQ(empty.NumPoints(), 0);
  EXPECT_EQ(empty.GetPointAtDistance(3.0f), Vector3(0.0f));
  VertexPath single(BezierPath({{1, 2, 3}}), 0.1f);
  EXPECT_EQ(single.NumPoints(), 1);
  EXPECT_EQ(single.GetPointAtDistance(3.0f, EndOfPathInstruction::Loop), Vector3(1, 2, 3));
  VertexPath still(BezierPath({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), 0.1f);
  EXPECT_EQ(still.GetPointAtDistance(2.0f, EndOfPathInstruction::Reverse), Vector3(1, 1, 1));
  // A stray tail is dropped: 5 points make one segment.
  BezierPath stray({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {9, 9, 9}});
  EXPECT_EQ(stray.NumPoints(), 4);
}

// Game objects need a running engine, which the plain VertexPath tests do without.
class PathCreatorTest : public EngineFixture {};

TEST_F(PathCreatorTest, TransformPlacesThePathInTheWorld) {
  auto* go = GameObject::Create("fly_in");
  go->transform().SetPosition(Vector3(0, 0, 25));
  go->transform().SetRotation(Euler(0, 90, 0));
  go->transform().SetLocalScale(Vector3(2.0f));
  auto* pc = go->AddComponent<PathCreator>();
  pc->SetBezierPath(Line());
  const VertexPath& path = pc->path();
  // Local +x turned a quarter about y is world -z; doubled in size.
  Vector3 end = path.GetPoint(path.NumPoints() - 1);
  // The far end goes from (10, 0, 0) to (20, 0, 0) by the scale, to (0, 0, -20) by the turn and to
  // z = 5 by the position.
  EXPECT_NEAR(end.x, 0.0f, 1e-4f);
  EXPECT_NEAR(end.z, 25.0f - 20.0f, 1e-4f);
  Vector3 mid = path.GetPointAtDistance(5.0f, EndOfPathInstruction::Stop);
  // The distance counts in the path's own units, before the scale: 5 of 10 is halfway, which is 10
  // units in the world.
  EXPECT_NEAR(mid.z, 25.0f - 10.0f, 1e-3f);
  Vector3 forward = path.GetRotationAtDistance(5.0f, EndOfPathInstruction::Stop) * Vector3(0, 0, 1);
  EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
  // Moving the object moves the path with it.
  go->transform().SetPosition(Vector3(1, 0, 25));
  // The path is asked for again after the move, and it must already follow the new position.
  EXPECT_NEAR(pc->path().GetPoint(0).x, 1.0f, 1e-5f);
  // The exact end must survive the transform as well.
  EXPECT_TRUE(SameBits(pc->path().GetPointAtDistance(1e6f, EndOfPathInstruction::Stop),
                       pc->path().GetPoint(pc->path().NumPoints() - 1)));
}

TEST_F(PathCreatorTest, MovingAnAnchorResamplesAndCarriesItsControls) {
  auto* go = GameObject::Create("go_path");
  go->transform().SetPosition(Vector3(0, 0, 10));
  auto* pc = go->AddComponent<PathCreator>();
  pc->SetBezierPath(Swoop());
  int before = pc->path().NumPoints();
  // Taken as a copy, because the move below changes this point in the curve.
  Vector3 oldControl = pc->bezierPath().GetPoint(1);

  // The game-over flight starts where the ship is: anchor 0 in the path's own space.
  pc->bezierPath().MovePoint(0, Vector3(3, 2, 13));
  EXPECT_EQ(pc->bezierPath().GetPoint(0), Vector3(3, 2, 13));
  // The control moves by the same offset as its anchor, (15, -6, -12), from (-8, 9, 25) to (7, 3,
  // 13), so the curve leaves the anchor in the same direction.
  EXPECT_EQ(pc->bezierPath().GetPoint(1), oldControl + (Vector3(3, 2, 13) - Vector3(-12, 8, 25)));
  const VertexPath& path = pc->path();
  // The curve's length has changed, so a new vertex count shows that it was sampled again.
  EXPECT_NE(path.NumPoints(), before);
  EXPECT_TRUE(SameBits(path.GetPoint(0), go->transform().TransformPoint(Vector3(3, 2, 13))));
  // The object stands at z = 10, which takes the anchor's 13 to 23 in the world.
  EXPECT_EQ(path.GetPointAtDistance(0.0f, EndOfPathInstruction::Stop), Vector3(3, 2, 23));
  // The far end stays put.
  EXPECT_NEAR(glm::length(path.GetPoint(path.NumPoints() - 1) - Vector3(0, 1.5f, 35)), 0.0f, 1e-5f);

  // A control point moves alone.
  pc->bezierPath().MovePoint(2, Vector3(0, 0, 0));
  // The neighbouring anchor at index 3 stays where it was.
  EXPECT_EQ(pc->bezierPath().GetPoint(3), Vector3(-2, 1, 25));
  // An unknown index changes nothing.
  pc->bezierPath().MovePoint(99, Vector3(1, 1, 1));
  // The refused index leaves one error line, and the valid moves before it leave none.
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
