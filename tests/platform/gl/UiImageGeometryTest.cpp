#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/gl/UiImageGeometry.h"

namespace ghast {
namespace {

float Area(const std::vector<UiVertex>& v) {
  float sum = 0.0f;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    sum += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return sum;  // signed: counter-clockwise triangles add up positive
}

bool Covers(const std::vector<UiVertex>& v, const Vector2& p) {
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    const auto side = [&](Vector2 s, Vector2 e) {
      return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x);
    };
    if (side(a, b) >= 0 && side(b, c) >= 0 && side(c, a) >= 0) return true;
  }
  return false;
}

UiImageShape Filled(FillMethod method, int origin, bool clockwise, float amount) {
  UiImageShape s;
  s.rect = Rect{10.0f, 20.0f, 200.0f, 50.0f};  // wide, so aspect mistakes show
  s.type = ImageType::Filled;
  s.fillMethod = method;
  s.fillOrigin = origin;
  s.fillClockwise = clockwise;
  s.fillAmount = amount;
  return s;
}

// Whatever the method, origin and direction, the drawn part grows with `fillAmount` (half and
// all of the rectangle at 0.5 and 1), is wound counter-clockwise, and starts where the origin says:
// a thin fill covers a point just inside the start and not one at the far side.
struct FillCase {
  FillMethod method;
  int origin;
  bool clockwise;
  Vector2 nearStart;  // fractions of the rectangle
  Vector2 farSide;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << "method " << static_cast<int>(c.method) << " origin " << c.origin
      << (c.clockwise ? " clockwise" : " counter-clockwise");
}

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, AreaFollowsTheAmountAndTheFillStartsAtItsOrigin) {
  const FillCase& c = GetParam();
  // Radial fills sweep equal angles, not equal areas, so only the halves are exact for them;
  // every fill grows with the amount.
  const bool linear = c.method == FillMethod::Horizontal || c.method == FillMethod::Vertical;
  float previous = 0.0f;
  for (float amount : {0.1f, 0.25f, 0.5f, 0.66f, 0.9f, 1.0f}) {
    std::vector<UiVertex> v;
    UiImageGeometry::Build(Filled(c.method, c.origin, c.clockwise, amount), v);
    const float area = Area(v);
    if (linear || amount == 0.5f || amount == 1.0f) {
      EXPECT_NEAR(area, amount * 200.0f * 50.0f, 1.0f) << "amount " << amount;
    }
    EXPECT_GT(area, previous) << "amount " << amount;
    previous = area;
  }
  std::vector<UiVertex> thin;
  UiImageGeometry::Build(Filled(c.method, c.origin, c.clockwise, 0.12f), thin);
  const auto at = [](Vector2 f) { return Vector2(10.0f + 200.0f * f.x, 20.0f + 50.0f * f.y); };
  EXPECT_TRUE(Covers(thin, at(c.nearStart)));
  EXPECT_FALSE(Covers(thin, at(c.farSide)));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(FillCase{FillMethod::Horizontal, 0, true, {0.05f, 0.5f}, {0.95f, 0.5f}},
                      FillCase{FillMethod::Horizontal, 1, true, {0.95f, 0.5f}, {0.05f, 0.5f}},
                      FillCase{FillMethod::Vertical, 0, true, {0.5f, 0.05f}, {0.5f, 0.95f}},
                      FillCase{FillMethod::Vertical, 1, true, {0.5f, 0.95f}, {0.5f, 0.05f}},
                      // Radial 360 from the bottom: clockwise sweeps into the lower left first.
                      FillCase{FillMethod::Radial360, 0, true, {0.45f, 0.05f}, {0.55f, 0.05f}},
                      FillCase{FillMethod::Radial360, 0, false, {0.55f, 0.05f}, {0.45f, 0.05f}},
                      FillCase{FillMethod::Radial360, 2, true, {0.55f, 0.95f}, {0.45f, 0.95f}},
                      FillCase{FillMethod::Radial180, 0, true, {0.05f, 0.1f}, {0.95f, 0.1f}},
                      FillCase{FillMethod::Radial90, 0, true, {0.02f, 0.9f}, {0.9f, 0.02f}},
                      FillCase{FillMethod::Radial90, 2, false, {0.1f, 0.98f}, {0.98f, 0.1f}}));

TEST(UiImageGeometry, NothingForAnEmptyFillOrAnEmptyRectangle) {
  std::vector<UiVertex> v;
  UiImageGeometry::Build(Filled(FillMethod::Radial360, 0, true, 0.0f), v);
  EXPECT_TRUE(v.empty());
  UiImageShape flat;
  flat.rect = Rect{0, 0, 0, 10};
  UiImageGeometry::Build(flat, v);
  EXPECT_TRUE(v.empty());
}

TEST(UiImageGeometry, SlicedCornersKeepTheirSizeAndShrinkTogetherInASmallRectangle) {
  UiImageShape s;
  s.type = ImageType::Sliced;
  s.spriteSize = {64, 64};
  s.border = {16, 16, 16, 16};
  s.pixelsPerUnit = 100.0f;
  s.rect = Rect{0, 0, 300, 100};
  std::vector<UiVertex> v;
  UiImageGeometry::Build(s, v);
  ASSERT_EQ(v.size(), 9u * 6u);
  EXPECT_NEAR(Area(v), 300.0f * 100.0f, 0.01f);
  // The lower-left cell is the sprite's 16 px corner, unstretched, sampling its corner.
  EXPECT_EQ(v[2].position, Vector2(16, 16));
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);

  s.rect = Rect{0, 0, 20, 100};  // narrower than both side borders
  v.clear();
  UiImageGeometry::Build(s, v);
  EXPECT_NEAR(Area(v), 20.0f * 100.0f, 0.01f);
  for (const UiVertex& p : v) EXPECT_LE(p.position.x, 20.0f + 1e-4f);
}

}  // namespace
}  // namespace ghast
