// The bound action: volumes of nested transformed groups against a
// computation done here in double precision from the points, the transform
// parts and the meaning of the volume operations (box of the points, the
// sphere round it, the sphere moved and widened by a matrix, the smallest
// sphere round two spheres); frozen bounds reused without walking; the
// bound modes, propagation, skins, coordinate formats and the action's own
// operations.
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SceneCoreTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XS/XBone.h"
#include "XS/XBoundAction.h"
#include "XS/XChildSelector.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3sSet_1uScale.h"
#include "XS/XCoord3sSet_4fScale.h"
#include "XS/XCoord4fSet.h"
#include "XS/XDetail.h"
#include "XS/XDetailSwitch.h"
#include "XS/XGroup.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XPivotTransform.h"
#include "XS/XSkeleton.h"
#include "XS/XSkin.h"
#include "XS/XSkinShape.h"
#include "XS/XSwitch.h"
#include "XS/XTraversalMask.h"
#include "XS/XTriangleSet.h"
#include "XS/ZymActionMethods.h"

namespace {

// Independent volume arithmetic in double precision.
using Vec = std::array<double, 3>;
struct Sphere {
  Vec c;
  double r;  // negative: empty
};

// A 4 x 3 matrix for row vectors: p' = p * m + t.
struct Mat {
  double m[3][3];
  Vec t;
};

Vec Apply(const Mat& m, const Vec& p) {
  Vec r;
  for (int j = 0; j < 3; ++j) r[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.t[j];
  return r;
}

// Rotates a point about x, y and z in turn in the order of the letters
// (right-handed rotations).
Vec Rotate(Vec v, const Vec& angles, const char* pAxes) {
  for (const char* q = pAxes; *q; ++q) {
    int axis = *q - 'x';
    double a = angles[(size_t)axis];
    size_t i = (size_t)(axis + 1) % 3, j = (size_t)(axis + 2) % 3;
    double vi = v[i] * std::cos(a) - v[j] * std::sin(a);
    double vj = v[i] * std::sin(a) + v[j] * std::cos(a);
    v[i] = vi, v[j] = vj;
  }
  return v;
}

// The matrix that scales, then rotates in the order, then translates: its
// rows are the images of the scaled unit vectors.
Mat Compose(const Vec& scale, const Vec& angles, const char* pAxes, const Vec& translate) {
  Mat m;
  for (int i = 0; i < 3; ++i) {
    Vec e = {0, 0, 0};
    e[(size_t)i] = scale[(size_t)i];
    Vec row = Rotate(e, angles, pAxes);
    for (int j = 0; j < 3; ++j) m.m[i][j] = row[(size_t)j];
  }
  m.t = translate;
  return m;
}

// a then b.
Mat Then(const Mat& a, const Mat& b) {
  Mat r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  r.t = Apply(b, a.t);
  return r;
}

double Distance(const Vec& a, const Vec& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct Box {
  Vec lo, hi;
};
Box BoxOf(const std::vector<Vec>& points) {
  Box b = {{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
  for (const Vec& p : points)
    for (size_t k = 0; k < 3; ++k) b.lo[k] = std::min(b.lo[k], p[k]), b.hi[k] = std::max(b.hi[k], p[k]);
  return b;
}
std::vector<Vec> Corners(const Box& b) {
  std::vector<Vec> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back({i & 1 ? b.hi[0] : b.lo[0], i & 2 ? b.hi[1] : b.lo[1], i & 4 ? b.hi[2] : b.lo[2]});
  return corners;
}
// The sphere round a box: its centre and half its diagonal.
Sphere SphereOf(const Box& b) {
  Vec c = {(b.lo[0] + b.hi[0]) / 2, (b.lo[1] + b.hi[1]) / 2, (b.lo[2] + b.hi[2]) / 2};
  return {c, Distance(b.lo, b.hi) / 2};
}
// The sphere moved by the matrix; its radius grows by the longest row of
// the 3 x 3 part (a length within 0.01 of 1 in square counts as 1).
Sphere Transformed(const Sphere& s, const Mat& m) {
  double q = 0;
  for (int i = 0; i < 3; ++i) q = std::max(q, m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
  return {Apply(m, s.c), std::fabs(q - 1) >= 0.01 ? std::sqrt(q) * s.r : s.r};
}
// The smallest sphere round both.
Sphere Enclosing(const Sphere& a, const Sphere& b) {
  if (a.r < 0) return b;
  if (b.r < 0) return a;
  double d = Distance(a.c, b.c);
  if (d + b.r <= a.r) return a;
  if (d + a.r <= b.r) return b;
  double r = (d + a.r + b.r) / 2;
  Vec c;
  for (size_t k = 0; k < 3; ++k) c[k] = a.c[k] + (b.c[k] - a.c[k]) * (r - a.r) / d;
  return {c, r};
}

void ExpectSphere(const XBoundSphere& got, const Sphere& want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.c[0], tolerance) << what;
  EXPECT_NEAR(got.y, want.c[1], tolerance) << what;
  EXPECT_NEAR(got.z, want.c[2], tolerance) << what;
  EXPECT_NEAR(got.Radius, want.r, tolerance) << what;
}
bool SameSphere(const XBoundSphere& a, const XBoundSphere& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.Radius == b.Radius;
}
bool SameBox(const XBoundBox& a, const XBoundBox& b) {
  return a.min_x == b.min_x && a.min_y == b.min_y && a.min_z == b.min_z && a.max_x == b.max_x && a.max_y == b.max_y &&
         a.max_z == b.max_z;
}

XVector3 F(const Vec& v) { return {(float)v[0], (float)v[1], (float)v[2]}; }

// Coordinate sets counted on their way to the bound method.
int l_nCoordVisits = 0;
int32_t CountingCoord3fSet(XActionBase* pAction, XContainer* p) {
  ++l_nCoordVisits;
  return ZymBoundCoord3fSet(pAction, p);
}
int32_t Fail(XActionBase*, XContainer*) { return -3; }

class BoundAction : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sgcore::StartEngine({&XBoundAction::c_class, &XTriangleSet::c_class, &XIndexedTriangleSet::c_class,
                         &XIndexSet::c_class, &XCoord3fSet::c_class, &XCoord4fSet::c_class,
                         &XCoord3sSet_4fScale::c_class, &XCoord3sSet_1uScale::c_class, &XInterleavedGeoSet::c_class,
                         &XSkin::c_class, &XSkinShape::c_class, &XBone::c_class, &XSkeleton::c_class});
  }
  void SetUp() override {
    l_nCoordVisits = 0;
    m_bound = ZymCreate<XBoundAction>();
  }

  static ZymPtr<XCoord3fSet> Coords(const std::vector<Vec>& points) {
    ZymPtr<XCoord3fSet> set(ZymCreate<XCoord3fSet>());
    SetPoints(set, points);
    return set;
  }
  static void SetPoints(XCoord3fSet* pSet, const std::vector<Vec>& points) {
    XCoord3f* p = pSet->GetCoord().Edit((uint32_t)points.size());
    for (size_t i = 0; i < points.size(); ++i) p[i] = F(points[i]);
  }
  // A shape drawing a triangle set over the points.
  static ZymPtr<XShape> ShapeOver(const std::vector<Vec>& points) {
    ZymPtr<XTriangleSet> geometry(ZymCreate<XTriangleSet>());
    geometry->SetCoordSet(Coords(points));
    ZymPtr<XShape> shape(ZymCreate<XShape>());
    shape->SetGeometry(geometry);
    return shape;
  }
  template <class G = XGroup>
  static ZymPtr<G> Group(XCore* pCore, std::initializer_list<XNode*> children) {
    ZymPtr<G> g(ZymCreate<G>());
    g->SetCore(pCore);
    for (XNode* c : children) g->GetChildren().Append(c);
    return g;
  }
  static ZymPtr<XTransform> Transform(const Vec& scale, const Vec& angles, RotateOrder order, const Vec& translate) {
    ZymPtr<XTransform> t(ZymCreate<XTransform>());
    t->SetScale(F(scale));
    t->SetRotate(F(angles));
    t->SetRotateOrder(order);
    t->SetTranslate(F(translate));
    return t;
  }

  ZymPtr<XBoundAction> m_bound;
};

TEST_F(BoundAction, NestedTransformedGroupsMatchTheVolumesWorkedOutByHand) {
  const std::vector<Vec> pointsA = {{1, 2, 3}, {-1, 0.5, 2}, {0, -2, 1}, {2, 1, -1}};
  const std::vector<Vec> pointsB = {{0, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 4}, {2, -1, 1}};
  const std::vector<Vec> pointsC = {{-20, 5, 5}, {-18, 6, 7}};
  const Vec scaleA = {2, 1, 0.5}, anglesA = {0.3, -0.7, 1.1}, moveA = {5, -3, 2};
  const Vec scaleB = {1, 1, 1}, anglesB = {0.9, 0.2, -0.4}, moveB = {0, 4, 0};

  // root
  // +- groupA (transform A: scale, then rotate y, z, x, then translate)
  // |  +- groupB (transform B: rotate z, y, x, then translate)
  // |  |  +- shapeB (indexed triangles over pointsB)
  // |  +- shapeA (pointsA)
  // +- shapeC (four-float coordinates: only x, y, z count)
  ZymPtr<XShape> shapeA = ShapeOver(pointsA);
  ZymPtr<XIndexedTriangleSet> geometryB(ZymCreate<XIndexedTriangleSet>());
  geometryB->SetCoordSet(Coords(pointsB));
  geometryB->SetIndexSet(ZymPtr<XIndexSet>(ZymCreate<XIndexSet>()));
  ZymPtr<XShape> shapeB(ZymCreate<XShape>());
  shapeB->SetGeometry(geometryB);
  ZymPtr<XCoord4fSet> coordsC(ZymCreate<XCoord4fSet>());
  XCoord4f* pC = coordsC->GetCoord().Edit(2);
  pC[0] = {-20, 5, 5, 99}, pC[1] = {-18, 6, 7, -99};
  XCoord4f* pSkinned = coordsC->GetSkinned().Edit(1);
  pSkinned[0] = {1000, 1000, 1000, 1};
  ZymPtr<XTriangleSet> geometryC(ZymCreate<XTriangleSet>());
  geometryC->SetCoordSet(coordsC);
  ZymPtr<XShape> shapeC(ZymCreate<XShape>());
  shapeC->SetGeometry(geometryC);

  ZymPtr<XTransform> tB = Transform(scaleB, anglesB, kRotateOrderZYX, moveB);
  ZymPtr<XTransform> tA = Transform(scaleA, anglesA, kRotateOrderYZX, moveA);
  ZymPtr<XGroup> groupB = Group(tB, {shapeB});
  ZymPtr<XGroup> groupA = Group(tA, {groupB, shapeA});
  ZymPtr<XGroup> root = Group(nullptr, {groupA, shapeC});

  EXPECT_EQ(m_bound->Apply(root), 0);

  // Worked out here.
  const Mat mA = Compose(scaleA, anglesA, "yzx", moveA);
  const Mat mB = Compose(scaleB, anglesB, "zyx", moveB);
  const Box boxA = BoxOf(pointsA), boxB = BoxOf(pointsB), boxC = BoxOf(pointsC);
  const Sphere sphereB = Transformed(SphereOf(boxB), mB);
  const Sphere sphereA = Transformed(Enclosing(sphereB, SphereOf(boxA)), mA);
  const Sphere world = Enclosing(sphereA, SphereOf(boxC));
  // The engine's sines and cosines are approximations good to about
  // 10^-3 of the lengths involved.
  const double tol = 2e-2;

  // Geometry boxes are the exact extents of the stored points.
  for (auto [pGeometry, pBox] : {std::pair{static_cast<XGeometry*>(shapeA->GetGeometry()), &boxA},
                                 std::pair{static_cast<XGeometry*>(geometryB.Get()), &boxB},
                                 std::pair{static_cast<XGeometry*>(geometryC.Get()), &boxC}}) {
    const XBoundBox& b = pGeometry->GetBoundBox();
    EXPECT_EQ(b.min_x, (float)pBox->lo[0]);
    EXPECT_EQ(b.min_y, (float)pBox->lo[1]);
    EXPECT_EQ(b.min_z, (float)pBox->lo[2]);
    EXPECT_EQ(b.max_x, (float)pBox->hi[0]);
    EXPECT_EQ(b.max_y, (float)pBox->hi[1]);
    EXPECT_EQ(b.max_z, (float)pBox->hi[2]);
    EXPECT_EQ(pGeometry->GetBoundMode(), kUpdateModeDynamic);
  }
  ExpectSphere(shapeA->GetBounds(), SphereOf(boxA), 1e-5, "shape A");
  ExpectSphere(shapeB->GetBounds(), SphereOf(boxB), 1e-5, "shape B");
  ExpectSphere(shapeC->GetBounds(), SphereOf(boxC), 1e-5, "shape C");
  // A group's bounds are in its parent's space.
  ExpectSphere(groupB->GetBounds(), sphereB, tol, "group B");
  ExpectSphere(groupA->GetBounds(), sphereA, tol, "group A");
  ExpectSphere(root->GetBounds(), world, tol, "root");
  ExpectSphere(*m_bound->GetSphere(), world, tol, "action");
  const XBoundBox& box = *m_bound->GetBox();
  EXPECT_NEAR(box.min_x, world.c[0] - world.r, tol);
  EXPECT_NEAR(box.max_y, world.c[1] + world.r, tol);
  EXPECT_NEAR(box.max_z, world.c[2] + world.r, tol);

  // Every corner of every shape's box, carried to the root's space by hand,
  // lies inside the root's sphere.
  const XBoundSphere& got = root->GetBounds();
  std::vector<Vec> worldCorners;
  for (const Vec& p : Corners(boxA)) worldCorners.push_back(Apply(mA, p));
  for (const Vec& p : Corners(boxB)) worldCorners.push_back(Apply(Then(mB, mA), p));
  for (const Vec& p : Corners(boxC)) worldCorners.push_back(p);
  for (const Vec& p : worldCorners)
    EXPECT_LE(Distance(p, {got.x, got.y, got.z}), got.Radius + 1e-3)
        << "corner (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  // The transforms were rebuilt on the way; nothing was frozen.
  EXPECT_FALSE(sgcore::IsChanged(tA));
  EXPECT_FALSE(sgcore::IsChanged(tB));
  for (XNode* p : {(XNode*)root, (XNode*)groupA, (XNode*)groupB, (XNode*)shapeA, (XNode*)shapeB})
    EXPECT_EQ(p->GetBoundMode(), kUpdateModeDynamic);
}

TEST_F(BoundAction, PivotTransformsAndMatrixCoresMoveTheirChildrensVolume) {
  // A matrix translating by (10, 0, 0) over a sphere at the origin.
  ZymPtr<XMatrix> matrix(ZymCreate<XMatrix>());
  XMatrix43 m = XMatrix43::Identity;
  m.m41 = 10.0f;
  matrix->SetMatrix(m);
  ZymPtr<XShape> unit = ShapeOver({{-1, -1, -1}, {1, 1, 1}});
  ZymPtr<XGroup> moved = Group(matrix, {unit});
  EXPECT_EQ(m_bound->Apply(moved), 0);
  ExpectSphere(moved->GetBounds(), {{10, 0, 0}, std::sqrt(3.0)}, 1e-5, "matrix group");

  // A quarter turn about z around the pivot (1, 0, 0), then a move of
  // (0, 0, 5): the point (2, 0, 0) goes to (1, 1, 0), then (1, 1, 5).
  ZymPtr<XPivotTransform> pivot(ZymCreate<XPivotTransform>());
  pivot->SetRotate({0.0f, 0.0f, 1.57079633f});
  pivot->SetRotatePivot({1.0f, 0.0f, 0.0f});
  pivot->SetTranslate({0.0f, 0.0f, 5.0f});
  ZymPtr<XShape> dot = ShapeOver({{2, 0, 0}});
  ZymPtr<XGroup> turned = Group(pivot, {dot});
  EXPECT_EQ(m_bound->Apply(turned), 0);
  ExpectSphere(turned->GetBounds(), {{1, 1, 5}, 0}, 1e-2, "pivot group");
}

TEST_F(BoundAction, FrozenBoundsStayFrozen) {
  ASSERT_EQ(m_bound->GetDispatchTable()->BindMethod(&XCoord3fSet::c_class, &CountingCoord3fSet,
                                                    DispatchTable::kBindingInherited),
            ZYM_OK);
  m_bound->SetFreezeMode(IXBoundAction::kFreezeGeometry | IXBoundAction::kFreezeShapes |
                         IXBoundAction::kFreezeInteriorNodes);
  EXPECT_EQ(m_bound->GetFreezeMode(), 11u);
  ZymPtr<XShape> near = ShapeOver({{0, 0, 0}, {2, 2, 2}});
  ZymPtr<XShape> far = ShapeOver({{10, 0, 0}, {12, 1, 1}});
  ZymPtr<XTransform> t = Transform({1, 1, 1}, {0, 0, 0}, kRotateOrderXYZ, {0, 5, 0});
  ZymPtr<XGroup> group = Group(t, {near});
  ZymPtr<XGroup> root = Group(nullptr, {group, far});
  std::vector<XNode*> nodes = {root, group, near, far};
  std::vector<XGeometry*> geometries = {near->GetGeometry(), far->GetGeometry()};

  EXPECT_EQ(m_bound->Apply(root), 0);
  EXPECT_EQ(l_nCoordVisits, 2);
  for (XNode* p : nodes) EXPECT_EQ(p->GetBoundMode(), kUpdateModeStatic);
  for (XGeometry* p : geometries) EXPECT_EQ(p->GetBoundMode(), kUpdateModeStatic);
  ExpectSphere(group->GetBounds(), {{1, 6, 1}, std::sqrt(3.0)}, 1e-5, "group");
  std::vector<XBoundSphere> bounds;
  for (XNode* p : nodes) bounds.push_back(p->GetBounds());
  std::vector<XBoundBox> boxes;
  for (XGeometry* p : geometries) boxes.push_back(p->GetBoundBox());
  const XBoundSphere first = *m_bound->GetSphere();

  // Move the points and the transform: a second walk visits no geometry,
  // changes no volume, and leaves the transform unvisited.
  SetPoints(static_cast<XCoord3fSet*>(static_cast<XGeoSet*>(near->GetGeometry())->GetCoordSet()),
            {{100, 100, 100}, {101, 101, 101}});
  t->SetTranslate({0.0f, -50.0f, 0.0f});
  for (int walk = 0; walk < 2; ++walk) {
    EXPECT_EQ(m_bound->Apply(root), 0);
    EXPECT_EQ(l_nCoordVisits, 2);
    EXPECT_TRUE(SameSphere(*m_bound->GetSphere(), first));
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_TRUE(SameSphere(nodes[i]->GetBounds(), bounds[i])) << i;
    for (size_t i = 0; i < geometries.size(); ++i) EXPECT_TRUE(SameBox(geometries[i]->GetBoundBox(), boxes[i])) << i;
    EXPECT_TRUE(sgcore::IsChanged(t));
  }
  // A plain bound action answers from the frozen volumes as well.
  ZymPtr<XBoundAction> plain(ZymCreate<XBoundAction>());
  EXPECT_EQ(plain->Apply(root), 0);
  EXPECT_TRUE(SameSphere(*plain->GetSphere(), first));

  // Thawing the shape alone does nothing while its parents stay frozen.
  near->SetBoundMode(kUpdateModeDynamic);
  EXPECT_EQ(m_bound->Apply(root), 0);
  EXPECT_EQ(l_nCoordVisits, 2);
  // Thawing the path down to the geometry recomputes it with the new points
  // and the new transform, and freezes it again.
  for (XNode* p : {(XNode*)root, (XNode*)group}) p->SetBoundMode(kUpdateModeDynamic);
  near->GetGeometry()->SetBoundMode(kUpdateModeDynamic);
  EXPECT_EQ(m_bound->Apply(root), 0);
  EXPECT_EQ(l_nCoordVisits, 3);
  ExpectSphere(group->GetBounds(), {{100.5, 50.5, 100.5}, std::sqrt(0.75)}, 1e-4, "group after thawing");
  EXPECT_TRUE(SameSphere(far->GetBounds(), bounds[3]));
  for (XNode* p : nodes) EXPECT_EQ(p->GetBoundMode(), kUpdateModeStatic);
}

TEST_F(BoundAction, WithoutFreezingEveryWalkRecomputes) {
  ZymPtr<XShape> shape = ShapeOver({{0, 0, 0}, {2, 0, 0}});
  ZymPtr<XGroup> root = Group(nullptr, {shape});
  EXPECT_EQ(m_bound->Apply(root), 0);
  ExpectSphere(root->GetBounds(), {{1, 0, 0}, 1}, 1e-6, "first");
  SetPoints(static_cast<XCoord3fSet*>(static_cast<XGeoSet*>(shape->GetGeometry())->GetCoordSet()),
            {{0, 0, 0}, {0, 0, 6}});
  EXPECT_EQ(m_bound->Apply(root), 0);
  ExpectSphere(root->GetBounds(), {{0, 0, 3}, 3}, 1e-6, "second");
  EXPECT_EQ(root->GetBoundMode(), kUpdateModeDynamic);
  EXPECT_EQ(shape->GetBoundMode(), kUpdateModeDynamic);
  EXPECT_EQ(shape->GetGeometry()->GetBoundMode(), kUpdateModeDynamic);
  // The ignore mode is recomputed like the dynamic one.
  root->SetBoundMode(kUpdateModeIgnore);
  shape->SetBoundMode(kUpdateModeIgnore);
  shape->GetGeometry()->SetBoundMode(kUpdateModeIgnore);
  SetPoints(static_cast<XCoord3fSet*>(static_cast<XGeoSet*>(shape->GetGeometry())->GetCoordSet()),
            {{0, 0, 0}, {0, 4, 0}});
  EXPECT_EQ(m_bound->Apply(root), 0);
  ExpectSphere(root->GetBounds(), {{0, 2, 0}, 2}, 1e-6, "ignore mode");
}

TEST_F(BoundAction, StaticNodesAnswerFromTheirStoredVolume) {
  const XBoundSphere stored = {7.0f, 8.0f, 9.0f, 0.5f};
  ZymPtr<XShape> inner = ShapeOver({{0, 0, 0}, {1, 1, 1}});
  inner->SetBounds({-5.0f, -5.0f, -5.0f, 1.0f});
  // A static interior node, group (with or without a core) and shape.
  ZymPtr<XInteriorNode> node(ZymCreate<XInteriorNode>());
  node->GetChildren().Append(inner);
  ZymPtr<XGroup> plainGroup = Group(nullptr, {inner});
  ZymPtr<XGroup> coreGroup = Group(ZymPtr<XMatrix>(ZymCreate<XMatrix>()), {inner});
  ZymPtr<XShape> shape = ShapeOver({{0, 0, 0}, {1, 1, 1}});
  for (XNode* p : {(XNode*)node, (XNode*)plainGroup, (XNode*)coreGroup, (XNode*)shape}) {
    SCOPED_TRACE(p->GetClass()->GetName());
    p->SetBounds(stored);
    p->SetBoundMode(kUpdateModeStatic);
    EXPECT_EQ(m_bound->Apply(p), 0);
    EXPECT_TRUE(SameSphere(*m_bound->GetSphere(), stored));
    EXPECT_TRUE(SameSphere(p->GetBounds(), stored));
    EXPECT_EQ(m_bound->GetBox()->min_x, 6.5f);
    EXPECT_EQ(m_bound->GetBox()->max_z, 9.5f);
    // Nothing below was walked.
    EXPECT_EQ(inner->GetBounds().x, -5.0f);
  }
  // A static geometry's box is used as stored.
  ZymPtr<XShape> withStaticGeometry = ShapeOver({{0, 0, 0}, {1, 1, 1}});
  withStaticGeometry->GetGeometry()->SetBoundBox({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 8.0f});
  withStaticGeometry->GetGeometry()->SetBoundMode(kUpdateModeStatic);
  EXPECT_EQ(m_bound->Apply(withStaticGeometry), 0);
  ExpectSphere(withStaticGeometry->GetBounds(), {{0, 0, 4}, 4}, 1e-6, "static geometry");
}

TEST_F(BoundAction, PropagationCarriesTheIncomingVolume) {
  m_bound->SetPropagateVolume(true);
  // A frozen shape under a walk that propagates takes the incoming sphere.
  ZymPtr<XShape> first = ShapeOver({{0, 0, 0}, {4, 0, 0}});
  ZymPtr<XShape> frozen = ShapeOver({{50, 50, 50}});
  frozen->SetBounds({-9.0f, -9.0f, -9.0f, 1.0f});
  frozen->SetBoundMode(kUpdateModeStatic);
  ZymPtr<XGroup> root = Group(nullptr, {first, frozen});
  EXPECT_EQ(m_bound->Apply(root), 0);
  ExpectSphere(frozen->GetBounds(), {{2, 0, 0}, 2}, 1e-6, "frozen shape");
  ExpectSphere(root->GetBounds(), {{2, 0, 0}, 2}, 1e-6, "root");

  // A static group still lets the incoming volume reach its children, and
  // stays static.
  ZymPtr<XShape> frozen2 = ShapeOver({{50, 50, 50}});
  frozen2->SetBoundMode(kUpdateModeStatic);
  ZymPtr<XGroup> staticGroup = Group(nullptr, {frozen2});
  staticGroup->SetBounds({1.0f, 2.0f, 3.0f, 4.0f});
  staticGroup->SetBoundMode(kUpdateModeStatic);
  EXPECT_EQ(m_bound->Apply(staticGroup), 0);
  ExpectSphere(frozen2->GetBounds(), {{1, 2, 3}, 4}, 1e-6, "child of a static group");
  EXPECT_EQ(staticGroup->GetBoundMode(), kUpdateModeStatic);

  // Without propagation the frozen shape keeps its volume.
  m_bound->SetPropagateVolume(false);
  frozen->SetBounds({-9.0f, -9.0f, -9.0f, 1.0f});
  EXPECT_EQ(m_bound->Apply(root), 0);
  ExpectSphere(frozen->GetBounds(), {{-9, -9, -9}, 1}, 0, "frozen shape, no propagation");
}

TEST_F(BoundAction, EmptyNodesAndInterleavedGeometry) {
  // An interior node without children ends empty.
  ZymPtr<XInteriorNode> empty(ZymCreate<XInteriorNode>());
  empty->SetBounds({1.0f, 1.0f, 1.0f, 1.0f});
  EXPECT_EQ(m_bound->Apply(empty), 0);
  EXPECT_TRUE(SameSphere(empty->GetBounds(), XBoundSphere::Empty));
  EXPECT_TRUE(SameSphere(*m_bound->GetSphere(), XBoundSphere::Empty));
  EXPECT_TRUE(SameBox(*m_bound->GetBox(), XBoundBox::Empty));

  // An interleaved geo-set gets the large fixed box, frozen, whatever its
  // records, and leaves the action's volume alone.
  ZymPtr<XInterleavedGeoSet> interleaved(ZymCreate<XInterleavedGeoSet>());
  interleaved->SetBoundBox({1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f});
  const XBoundSphere before = {3.0f, 4.0f, 5.0f, 6.0f};
  m_bound->SetSphere(&before);
  const XBoundBox boxBefore = *m_bound->GetBox();
  EXPECT_EQ(ZymBoundInterleavedGeoSet(m_bound.Get(), interleaved), 0);
  EXPECT_TRUE(SameSphere(*m_bound->GetSphere(), before));
  EXPECT_TRUE(SameBox(*m_bound->GetBox(), boxBefore));
  EXPECT_TRUE(SameBox(interleaved->GetBoundBox(), {-10000.0f, -10000.0f, -10000.0f, 10000.0f, 10000.0f, 10000.0f}));
  EXPECT_EQ(interleaved->GetBoundMode(), kUpdateModeStatic);
  // Through a shape: the shape's volume stays empty.
  ZymPtr<XShape> shape(ZymCreate<XShape>());
  shape->SetGeometry(interleaved);
  interleaved->SetBoundMode(kUpdateModeDynamic);
  EXPECT_EQ(m_bound->Apply(shape), 0);
  EXPECT_EQ(interleaved->GetBoundMode(), kUpdateModeStatic);
  EXPECT_LT(shape->GetBounds().Radius, 0.0f);
}

TEST_F(BoundAction, SelectingCoresBoundAllTheirChildren) {
  // Whatever a core would pick for drawing, the group's volume covers every
  // child.
  ZymPtr<XSwitch> sw(ZymCreate<XSwitch>());
  sw->SetChildMask(0);
  ZymPtr<XTraversalMask> mask(ZymCreate<XTraversalMask>());
  mask->SetMask(0);
  ZymPtr<XDetail> detail(ZymCreate<XDetail>());
  detail->SetDetail(0.0f);
  ZymPtr<XDetailSwitch> detailSwitch(ZymCreate<XDetailSwitch>());
  ZymPtr<XChildSelector> selector(ZymCreate<XChildSelector>());
  selector->SetSelectedChild(5);
  for (XCore* pCore : {(XCore*)sw, (XCore*)mask, (XCore*)detail, (XCore*)detailSwitch, (XCore*)selector}) {
    SCOPED_TRACE(pCore->GetClass()->GetName());
    ZymPtr<XGroup> g = Group(pCore, {ShapeOver({{0, 0, 0}}), ShapeOver({{10, 0, 0}})});
    EXPECT_EQ(m_bound->Apply(g), 0);
    ExpectSphere(g->GetBounds(), {{5, 0, 0}, 5}, 1e-6, "group");
  }
}

TEST_F(BoundAction, NegativeResultLeavesTheNodeAsItWas) {
  // Skin shapes fail in this action.
  ASSERT_EQ(m_bound->GetDispatchTable()->BindMethod(&XSkinShape::c_class, &Fail, DispatchTable::kBindingInherited),
            ZYM_OK);
  m_bound->SetFreezeMode(IXBoundAction::kFreezeInteriorNodes);
  const XBoundSphere marker = {1.0f, 2.0f, 3.0f, 4.0f};
  ZymPtr<XShape> after = ShapeOver({{5, 5, 5}});
  ZymPtr<XSkinShape> failing(ZymCreate<XSkinShape>());
  ZymPtr<XGroup> group = Group(nullptr, {ShapeOver({{0, 0, 0}}), failing, after});
  group->SetBounds(marker);
  EXPECT_EQ(m_bound->Apply(group), -3);
  EXPECT_TRUE(SameSphere(group->GetBounds(), marker));
  EXPECT_EQ(group->GetBoundMode(), kUpdateModeDynamic);
  EXPECT_TRUE(SameSphere(after->GetBounds(), XBoundSphere::Empty));  // never walked

  // Through a matrix core the failure reaches the group, which stores what
  // it has and freezes as usual; the walk goes on.
  ZymPtr<XMatrix> matrix(ZymCreate<XMatrix>());
  ZymPtr<XGroup> cored = Group(matrix, {failing});
  cored->SetBounds(marker);
  ZymPtr<XGroup> root = Group(nullptr, {cored, after});
  EXPECT_EQ(m_bound->Apply(root), 0);
  EXPECT_EQ(cored->GetBoundMode(), kUpdateModeStatic);
  ExpectSphere(after->GetBounds(), {{5, 5, 5}, 0}, 0, "after the cored group");
}

TEST_F(BoundAction, SkinsSeedTheirSkeletonFromZeroAndFreezeIt) {
  m_bound->SetFreezeMode(IXBoundAction::kFreezeShapes);
  // The skeleton: a root bone holding an empty bone and a bone with a
  // shape. While the skeleton is walked the incoming volume propagates, so
  // the first bone starts from the zero sphere.
  ZymPtr<XShape> onBone = ShapeOver({{4, 0, 0}, {6, 0, 0}});
  ZymPtr<XBone> leaf(ZymCreate<XBone>());
  leaf->GetChildren().Append(onBone);
  ZymPtr<XBone> emptyBone(ZymCreate<XBone>());
  ZymPtr<XBone> rootBone(ZymCreate<XBone>());
  rootBone->GetChildren().Append(emptyBone);
  rootBone->GetChildren().Append(leaf);
  ZymPtr<XShape> skinned = ShapeOver({{0, 0, -1}, {0, 0, 1}});
  ZymPtr<XSkin> skin(ZymCreate<XSkin>());
  skin->GetChildren().Append(skinned);
  skin->SetSkeleton(rootBone);

  EXPECT_EQ(m_bound->Apply(skin), 0);
  // The walk's volume is the skin's own.
  ExpectSphere(*m_bound->GetSphere(), {{0, 0, 0}, 1}, 1e-6, "action");
  ExpectSphere(skin->GetBounds(), {{0, 0, 0}, 1}, 1e-6, "skin");
  EXPECT_EQ(skin->GetBoundMode(), kUpdateModeDynamic);
  // Bones start from the zero sphere at the origin.
  ExpectSphere(emptyBone->GetBounds(), {{0, 0, 0}, 0}, 0, "empty bone");
  ExpectSphere(leaf->GetBounds(), {{3, 0, 0}, 3}, 1e-6, "leaf bone");
  ExpectSphere(rootBone->GetBounds(), {{3, 0, 0}, 3}, 1e-6, "root bone");
  for (XNode* p : {(XNode*)rootBone, (XNode*)leaf, (XNode*)emptyBone}) EXPECT_EQ(p->GetBoundMode(), kUpdateModeStatic);
  // The action's own settings are back.
  EXPECT_EQ(m_bound->GetFreezeMode(), (unsigned)IXBoundAction::kFreezeShapes);
  EXPECT_FALSE(m_bound->IsPropagating());

  // A frozen skeleton is not walked again.
  rootBone->SetBounds({9.0f, 9.0f, 9.0f, 9.0f});
  EXPECT_EQ(m_bound->Apply(skin), 0);
  ExpectSphere(rootBone->GetBounds(), {{9, 9, 9}, 9}, 0, "frozen skeleton");
}

TEST_F(BoundAction, SkeletonThatIsNotAnInteriorNodeIsAnInvariantViolation) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  ZymPtr<XSkin> skin(ZymCreate<XSkin>());
  skin->SetSkeleton(ZymPtr<XSkeleton>(ZymCreate<XSkeleton>()));
  EXPECT_DEATH(m_bound->Apply(skin), "");
}

TEST_F(BoundAction, PackedCoordinateFormatsDecodeToTheirValues) {
  const XVector3s ints[] = {{-32768, 100, 0}, {32767, -200, 64}, {0, 0, -64}};
  // Per-axis scale over 32768.
  ZymPtr<XCoord3sSet_4fScale> scaled(ZymCreate<XCoord3sSet_4fScale>());
  std::copy(std::begin(ints), std::end(ints), scaled->GetCoord().Edit(3));
  const XCoord4f scale = {2.0f, 327.68f, 0.5f, 1000.0f};
  scaled->SetScale(&scale);
  EXPECT_EQ(ZymBoundCoord3sSet_4fScale(m_bound.Get(), scaled), 0);
  const XBoundBox& a = *m_bound->GetBox();
  EXPECT_FLOAT_EQ(a.min_x, -2.0f);
  EXPECT_FLOAT_EQ(a.max_x, 32767.0f * 2.0f / 32768.0f);
  EXPECT_FLOAT_EQ(a.min_y, -2.0f);
  EXPECT_FLOAT_EQ(a.max_y, 1.0f);
  EXPECT_FLOAT_EQ(a.min_z, -64.0f * 0.5f / 32768.0f);
  EXPECT_FLOAT_EQ(a.max_z, 64.0f * 0.5f / 32768.0f);
  // The sphere follows the box.
  EXPECT_FLOAT_EQ(m_bound->GetSphere()->y, -0.5f);

  // Fixed point with 4 fractional bits.
  ZymPtr<XCoord3sSet_1uScale> fixed(ZymCreate<XCoord3sSet_1uScale>());
  std::copy(std::begin(ints), std::end(ints), fixed->GetCoord().Edit(3));
  fixed->SetFractionalBits(4);
  EXPECT_EQ(ZymBoundCoord3sSet_1uScale(m_bound.Get(), fixed), 0);
  const XBoundBox& b = *m_bound->GetBox();
  EXPECT_FLOAT_EQ(b.min_x, -2048.0f);
  EXPECT_FLOAT_EQ(b.max_x, 32767.0f / 16.0f);
  EXPECT_FLOAT_EQ(b.min_y, -12.5f);
  EXPECT_FLOAT_EQ(b.max_y, 6.25f);
  EXPECT_FLOAT_EQ(b.min_z, -4.0f);
  EXPECT_FLOAT_EQ(b.max_z, 4.0f);

  // Through the walk, as the coordinate set of a geo-set.
  ZymPtr<XTriangleSet> geometry(ZymCreate<XTriangleSet>());
  geometry->SetCoordSet(fixed);
  EXPECT_EQ(m_bound->Apply(geometry), 0);
  EXPECT_FLOAT_EQ(geometry->GetBoundBox().max_y, 6.25f);
  // A set without points gives the empty box.
  ZymPtr<XCoord3fSet> none(ZymCreate<XCoord3fSet>());
  geometry->SetCoordSet(none);
  EXPECT_EQ(m_bound->Apply(geometry), 0);
  EXPECT_TRUE(SameBox(geometry->GetBoundBox(), XBoundBox::Empty));
}

TEST_F(BoundAction, VolumeOperationsKeepSphereAndBoxInStep) {
  const XBoundBox box = {-1.0f, 0.0f, 2.0f, 3.0f, 4.0f, 6.0f};
  m_bound->SetBox(&box);
  EXPECT_TRUE(SameBox(*m_bound->GetBox(), box));
  ExpectSphere(*m_bound->GetSphere(), {{1, 2, 4}, std::sqrt(12.0)}, 1e-6, "sphere round the box");

  const XBoundSphere sphere = {1.0f, -2.0f, 3.0f, 0.5f};
  m_bound->SetSphere(&sphere);
  EXPECT_TRUE(SameSphere(*m_bound->GetSphere(), sphere));
  EXPECT_TRUE(SameBox(*m_bound->GetBox(), {0.5f, -2.5f, 2.5f, 1.5f, -1.5f, 3.5f}));

  // Transforming the action's own sphere; the box stays.
  XMatrix43 m = XMatrix43::Identity;
  m.m11 = m.m22 = m.m33 = 4.0f;
  m.m41 = 1.0f;
  m_bound->TransformAndSetSphere(m_bound->GetSphere(), &m);
  ExpectSphere(*m_bound->GetSphere(), {{5, -8, 12}, 2}, 1e-6, "transformed");
  EXPECT_TRUE(SameBox(*m_bound->GetBox(), {0.5f, -2.5f, 2.5f, 1.5f, -1.5f, 3.5f}));

  // A core reached without its group bounds nothing, whatever group an
  // earlier walk went through.
  ZymPtr<XMatrix> lone(ZymCreate<XMatrix>());
  ZymPtr<XGroup> earlier = Group(lone, {ShapeOver({{1, 1, 1}})});
  EXPECT_EQ(m_bound->Apply(earlier), 0);
  EXPECT_EQ(m_bound->Apply(lone), 0);
  EXPECT_LT(m_bound->GetSphere()->Radius, 0.0f);

  // Start empties both.
  ZymPtr<XInteriorNode> node(ZymCreate<XInteriorNode>());
  node->SetBoundMode(kUpdateModeStatic);
  node->SetBounds(XBoundSphere::Empty);
  EXPECT_EQ(m_bound->Apply(node), 0);
  EXPECT_TRUE(SameBox(*m_bound->GetBox(), XBoundBox::Empty));
}

TEST_F(BoundAction, CreatedByGuidWithItsInterfaces) {
  IUnknown* pUnknown = ZymInternalCreateInstance(CLSID_XBoundAction);
  ASSERT_NE(pUnknown, nullptr);
  pUnknown->AddRef();
  IXBoundAction* pBound = nullptr;
  ASSERT_EQ(pUnknown->QueryInterface(IID_IXBoundAction, (void**)&pBound), ZYM_OK);
  IXGraphFilterAction* pFilterAction = nullptr;
  ASSERT_EQ(pUnknown->QueryInterface(IID_IXGraphFilterAction, (void**)&pFilterAction), ZYM_OK);
  IXAction* pAction = nullptr;
  ASSERT_EQ(pUnknown->QueryInterface(IID_IXAction, (void**)&pAction), ZYM_OK);
  EXPECT_EQ(pBound->GetClass(), &XBoundAction::c_class);
  EXPECT_EQ(XBoundAction::c_class.GetBase(), &XAction::c_class);
  EXPECT_EQ(pBound->GetFreezeMode(), 0u);
  EXPECT_EQ(pBound->GetContext(), nullptr);
  EXPECT_TRUE(SameSphere(*pBound->GetSphere(), XBoundSphere::Empty));
  // Applied through the common interface.
  ZymPtr<XShape> shape = ShapeOver({{1, 1, 1}, {3, 1, 1}});
  EXPECT_EQ(pAction->Apply(shape), 0);
  ExpectSphere(*pBound->GetSphere(), {{2, 1, 1}, 1}, 1e-6, "through IXAction");
  pBound->Release();
  pFilterAction->Release();
  pAction->Release();
  pUnknown->Release();
}

}  // namespace
