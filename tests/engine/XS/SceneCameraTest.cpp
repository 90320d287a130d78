// Scene cameras, display lists, matrix entries and the screen-effect
// shapes: registration and field lists as the live class registry reports
// them, defaults, archive round trips and reference handling.
#include <gtest/gtest.h>

#include "SceneClassTestSupport.h"
#include "XCtr/XSFDescriptor.h"
#include "XS/XBloomShape.h"
#include "XS/XBlurEffect.h"
#include "XS/XDisplayList.h"
#include "XS/XFocusBlurShape.h"
#include "XS/XImage.h"
#include "XS/XMatrixEntry.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XProxy.h"
#include "XS/XRenderCopy.h"
#include "XS/XRenderSetTarget.h"
#include "XS/XSceneCamera.h"
#include "XS/XUnfilteredDisplayList.h"

using namespace sgtest;

namespace {

using K = FieldKind;

// XNode declares three fields, XShape adds five.
constexpr uint32_t kNodeFields = 3;
// Three from XNode plus five from XShape. As indices start at 0, this is also the index of the
// first field a class derived from XShape declares itself.
constexpr uint32_t kShapeFields = 8;

// The number before each field list counts the inherited fields, and the list holds only what the
// class adds. XProjectionMatrixEntry has 2 and an empty list: both its fields come from
// XMatrixEntry.
std::vector<ClassEntry> CameraClasses() {
  // Default of the Matrix field: sixteen zeros, not the identity. A test that needs a usable
  // matrix has to set one.
  const std::vector<double> zero16(16, 0.0);
  return {
      {&XSceneCamera::c_class,
       "XSceneCamera",
       "1EB62FEE-6ADD-4105-81FC-65F0E70542BB",
       "XNode",
       0,
       kNodeFields,
       {{"FocalLength", K::kFloat, {0}},
        {"NearClip", K::kFloat, {0}},
        {"FarClip", K::kFloat, {0}},
        {"Aperture", K::kVector2f, {0, 0}}}},
      {&XDisplayList::c_class,
       "XDisplayList",
       "79CFC642-E57F-469B-8C47-8A7EA890A8EE",
       "XContainer",
       0,
       0,
       {{"Children", K::kPointerArray, {}}}},
      {&XUnfilteredDisplayList::c_class,
       "XUnfilteredDisplayList",
       "1AAE6D7E-3C5D-48CA-90A6-843CBE376957",
       "XContainer",
       0,
       0,
       {{"DisplayListStream", K::kUint32Array, {}}}},
      {&XMatrixEntry::c_class,
       "XMatrixEntry",
       "CDE7DFF9-2195-4355-AD0D-01CD046938B9",
       "XContainer",
       0,
       0,
       {{"FrustumIntersectionMask", K::kUint16, {0}}, {"Matrix", K::kMatrix4, zero16}}},
      {&XProjectionMatrixEntry::c_class,
       "XProjectionMatrixEntry",
       "6FB60C8C-6D1D-4E7F-92C2-B5ECA14E48E9",
       "XMatrixEntry",
       0,
       2,
       {}},
      {&XRenderCopy::c_class,
       "XRenderCopy",
       "DB38E73B-29E7-4F11-8C38-8FAFEA88297A",
       "XShape",
       0,
       kShapeFields,
       {{"Image", K::kReference, {}, {"XImage"}}}},
      {&XRenderSetTarget::c_class,
       "XRenderSetTarget",
       "E80445E4-3879-4EEC-9134-87A0103E538A",
       "XShape",
       0,
       kShapeFields,
       {}},
      {&XBlurEffect::c_class,
       "XBlurEffect",
       "9347EB99-17A2-45DD-86E4-F665E0F12720",
       "XShape",
       0,
       kShapeFields,
       {{"BlendColour", K::kColor4ub, {255, 255, 255, 96}},
        {"BlurSeparation", K::kUint32, {1}},
        {"FeedbackColour", K::kColor4ub, {255, 255, 255, 255}}}},
      {&XBloomShape::c_class, "XBloomShape", "A69D7DDB-8499-4109-A552-AFD7C84A65BD", "XShape", 0, kShapeFields, {}},
      {&XFocusBlurShape::c_class,
       "XFocusBlurShape",
       "9E6D41B2-A8EF-4EBE-A463-28565669502B",
       "XShape",
       0,
       kShapeFields,
       {}},
  };
}

// Fixture with the same leak check as in the attribute tests, extended by XProxy, which these
// tests create but CameraClasses does not list.
class SceneCameras : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // XProxy is included because RenderCopyArchivesAcceptOnlyImages needs an object that is not an
    // image.
    StartEngine({&XSceneCamera::c_class, &XDisplayList::c_class, &XUnfilteredDisplayList::c_class,
                 &XMatrixEntry::c_class, &XProjectionMatrixEntry::c_class, &XRenderCopy::c_class,
                 &XRenderSetTarget::c_class, &XBlurEffect::c_class, &XBloomShape::c_class, &XFocusBlurShape::c_class,
                 &XProxy::c_class});
  }
  void SetUp() override {
    for (const ClassEntry& s : CameraClasses()) m_live.push_back(s.m_pClass->GetLiveCount());
    // Counted separately, since the loop covers only the classes of the table.
    m_nProxies = XProxy::c_class.GetLiveCount();
  }
  // Besides forgotten objects, this notices a wrong reference count in the proxy test: an AddRef
  // without its Release would leave one XProxy alive.
  void TearDown() override {
    std::vector<ClassEntry> entries = CameraClasses();
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(m_live[i], entries[i].m_pClass->GetLiveCount()) << entries[i].m_pName;
    EXPECT_EQ(m_nProxies, XProxy::c_class.GetLiveCount());
  }
  std::vector<uint16_t> m_live;
  // Number of live XProxy objects before the test body.
  uint16_t m_nProxies = 0;
};

TEST_F(SceneCameras, RegistryReportsEachClassAsDeclared) {
  for (const ClassEntry& entry : CameraClasses()) CheckClassEntry(entry);
}

TEST_F(SceneCameras, NewObjectsHoldTheDocumentedValues) {
  ZymPtr<XBlurEffect> blur = Create<XBlurEffect>();
  const XColor4ub& blend = blur->GetBlendColour();
  // Comparing the four channels as int vectors gives one check per colour and prints numbers on
  // failure, where single bytes could appear as characters.
  EXPECT_EQ((std::vector<int>{255, 255, 255, 96}), (std::vector<int>{blend.r, blend.g, blend.b, blend.a}));
  EXPECT_EQ(1u, blur->GetBlurSeparation());
  const XColor4ub& feedback = blur->GetFeedbackColour();
  EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), (std::vector<int>{feedback.r, feedback.g, feedback.b, feedback.a}));
  // A shape like any other.
  EXPECT_EQ(nullptr, blur->GetShader());
  EXPECT_EQ(kUpdateModeDynamic, blur->GetBoundMode());

  ZymPtr<XSceneCamera> camera = Create<XSceneCamera>();
  EXPECT_EQ(0.0f, camera->GetFocalLength());
  EXPECT_EQ(0.0f, camera->GetNearClip());
  EXPECT_EQ(0.0f, camera->GetFarClip());
  EXPECT_EQ(0.0f, camera->GetAperture().x);
  EXPECT_EQ(0.0f, camera->GetAperture().y);
  // A new camera starts with the radius -1, a value no real sphere has, and not with 0.
  EXPECT_EQ(-1.0f, camera->GetBounds().Radius);
  EXPECT_TRUE(IsChanged(camera));

  ZymPtr<XDisplayList> list = Create<XDisplayList>();
  EXPECT_EQ(0u, list->GetChildren().GetCount());
}

// The opposite of the attribute classes: here a setter stores its value and leaves the changed bit
// alone.
TEST_F(SceneCameras, SettersStoreWithoutMarkingTheObjectChanged) {
  for (const ClassEntry& entry : CameraClasses()) {
    for (uint32_t i = 0; i < entry.m_fields.size(); ++i) {
      // Leaves out Children, DisplayListStream and Image, which are set in the tests further down.
      if (entry.m_fields[i].m_kind == K::kReference || entry.m_fields[i].m_kind == K::kPointerArray ||
          entry.m_fields[i].m_kind == K::kUint32Array)
        continue;
      SCOPED_TRACE(std::string(entry.m_pName) + "." + entry.m_fields[i].m_pName);
      ZymPtr<XContainer> a = Create(entry.m_pClass);
      ZymPtr<XContainer> b = Create(entry.m_pClass);
      ClearChanged(b);
      // The list position is offset by the inherited fields: FocalLength of XSceneCamera is field
      // 0 + 3 = 3, BlendColour of XBlurEffect is 0 + 8 = 8. Without the offset an inherited field
      // would be changed instead.
      ChangeField(b, entry.m_nFirstField + i);
      // Shows that the value was stored; without this, the cleared bit below would also be
      // explained by a setter that did nothing.
      EXPECT_FALSE(FieldsEqual(a, b));
      EXPECT_FALSE(IsChanged(b));
    }
  }
  ZymPtr<XSceneCamera> camera = Create<XSceneCamera>();
  camera->SetAperture(XVector2f{1.417f, 0.945f});
  camera->SetFocalLength(35.0f);
  EXPECT_FLOAT_EQ(0.945f, camera->GetAperture().y);
  EXPECT_FLOAT_EQ(35.0f, camera->GetFocalLength());
}

TEST_F(SceneCameras, ClassesRoundTripThroughBothArchiveKinds) {
  // Raised by one for each class that is written, so repeated runs use the same values.
  uint32_t seed = 3;
  for (const ClassEntry& entry : CameraClasses()) {
    if (entry.m_pClass == &XDisplayList::c_class) continue;  // Pointers are not archived; below.
    SCOPED_TRACE(entry.m_pName);
    ZymPtr<XContainer> original = Create(entry.m_pClass);
    SetNonDefaultValues(original, seed++);
    ZymPtr<XContainer> fresh = Create(entry.m_pClass);
    std::string changed;
    FieldsEqual(original, fresh, &changed);
    // Covers the fields a class adds itself. For classes with an empty list, such as XBloomShape,
    // nothing is demanded here and the comparison after reading does the work.
    for (const FieldEntry& f : entry.m_fields) {
      // Reference fields need not differ from the default; RenderCopyHoldsOneReferenceToItsImage
      // sets Image.
      if (f.m_kind == K::kReference) continue;
      EXPECT_NE(std::string::npos, changed.find(std::string(f.m_pName) + " ")) << f.m_pName;
    }
    for (bool bXml : {false, true}) {
      SCOPED_TRACE(bXml ? "XML" : "binary");
      // Set to a failure first, so success has to come from the reader.
      ZRESULT status = ZYM_E_FAIL;
      ZymPtr<XContainer> read =
          bXml ? ReadXml(WriteXml(original), &status) : ReadBinary(WriteBinary(original), &status);
      EXPECT_GE(status, 0);
      ASSERT_NE(nullptr, read.Get());
      EXPECT_EQ(static_cast<ZymClass*>(entry.m_pClass), read->GetClass());
      std::string differing;
      EXPECT_TRUE(FieldsEqual(original, read, &differing)) << differing;
    }
  }
}

TEST_F(SceneCameras, TypedValuesSurviveTheArchives) {
  ZymPtr<XBlurEffect> blur = Create<XBlurEffect>();
  // Different values in the channels reveal a swapped order: b must be 30 after reading.
  blur->SetBlendColour(XColor4ub{10, 20, 30, 40});
  blur->SetFeedbackColour(XColor4ub{250, 128, 1, 0});
  blur->SetBlurSeparation(4);
  XBoundSphere bounds = {0.0f, 0.0f, 0.0f, 173203.0f};
  blur->SetBounds(bounds);
  blur->SetBoundMode(kUpdateModeStatic);
  ZymPtr<XProjectionMatrixEntry> projection = Create<XProjectionMatrixEntry>();
  // The field default is all zeros, so the 1 expected in m22 after reading can only have come from
  // the archive, not from a new object.
  XMatrix4 m = XMatrix4::Identity;
  m.m34 = -1.0f;
  m.m43 = -0.2f;
  projection->SetMatrix(m);
  // SetMatrix and this setter belong to fields declared by XMatrixEntry; the test thereby covers
  // inherited fields read into the derived class.
  projection->SetFrustumIntersectionMask(63);
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "XML" : "binary");
    ZymPtr<XContainer> b = bXml ? ReadXml(WriteXml(blur)) : ReadBinary(WriteBinary(blur));
    ASSERT_NE(nullptr, b.Get());
    XBlurEffect* pBlur = static_cast<XBlurEffect*>(b.Get());
    EXPECT_EQ(30, pBlur->GetBlendColour().b);
    EXPECT_EQ(128, pBlur->GetFeedbackColour().g);
    EXPECT_EQ(4u, pBlur->GetBlurSeparation());
    EXPECT_EQ(kUpdateModeStatic, pBlur->GetBoundMode());
    EXPECT_FLOAT_EQ(173203.0f, pBlur->GetBounds().Radius);
    ZymPtr<XContainer> p = bXml ? ReadXml(WriteXml(projection)) : ReadBinary(WriteBinary(projection));
    ASSERT_NE(nullptr, p.Get());
    XProjectionMatrixEntry* pProjection = static_cast<XProjectionMatrixEntry*>(p.Get());
    EXPECT_EQ(63, pProjection->GetFrustumIntersectionMask());
    EXPECT_FLOAT_EQ(-1.0f, pProjection->GetMatrix().m34);
    EXPECT_FLOAT_EQ(-0.2f, pProjection->GetMatrix().m43);
    EXPECT_FLOAT_EQ(1.0f, pProjection->GetMatrix().m22);
  }
}

TEST_F(SceneCameras, DisplayListEntriesAreNotArchived) {
  // Entries are plain pointers: the list holds no references, and an
  // archive keeps their number but not their targets.
  ZymPtr<XMatrixEntry> entry = Create<XMatrixEntry>();
  ZymPtr<XBlurEffect> shape = Create<XBlurEffect>();
  ZymPtr<XDisplayList> list = Create<XDisplayList>();
  // Edit(2) gives room for two entries and the address to write them to. The pointers are stored
  // directly, so no reference is taken.
  void** pEntries = list->GetChildren().Edit(2);
  pEntries[0] = entry.Get();
  pEntries[1] = shape.Get();
  // The one reference is the local entry. The list does not keep its targets alive, so whoever
  // fills it must.
  EXPECT_EQ(1, entry->GetRefCount());
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "XML" : "binary");
    ZRESULT status = ZYM_E_FAIL;
    ZymPtr<XContainer> read = bXml ? ReadXml(WriteXml(list), &status) : ReadBinary(WriteBinary(list), &status);
    EXPECT_GE(status, 0);
    ASSERT_NE(nullptr, read.Get());
    const ZymMF<void*>& children = static_cast<XDisplayList*>(read.Get())->GetChildren();
    // The count has to be right before the two elements are indexed.
    ASSERT_EQ(2u, children.GetCount());
    EXPECT_EQ(nullptr, children[0]);
    EXPECT_EQ(nullptr, children[1]);
  }
  // Writing the archives must not clear the entries of the list that was written.
  EXPECT_EQ(entry.Get(), list->GetChildren()[0]);
  EXPECT_EQ(1, entry->GetRefCount());

  ZymPtr<XUnfilteredDisplayList> stream = Create<XUnfilteredDisplayList>();
  uint32_t* pWords = stream->GetDisplayListStream().Edit(3);
  // The top bit is set, so a detour through a signed or narrower number would alter the word.
  pWords[0] = 0xDEADBEEFu;
  // A zero in the middle must not end the stream: three words are expected back, with 7 still the
  // last.
  pWords[1] = 0;
  pWords[2] = 7;
  ZymPtr<XContainer> read = ReadBinary(WriteBinary(stream));
  ASSERT_NE(nullptr, read.Get());
  const ZymMF<uint32_t>& words = static_cast<XUnfilteredDisplayList*>(read.Get())->GetDisplayListStream();
  ASSERT_EQ(3u, words.GetCount());
  EXPECT_EQ(0xDEADBEEFu, words[0]);
  EXPECT_EQ(7u, words[2]);
}

// Follows the reference count of the image through setting, setting again, clearing and
// destruction of the copy.
TEST_F(SceneCameras, RenderCopyHoldsOneReferenceToItsImage) {
  ZymPtr<XImage> image = Create<XImage>();
  {
    ZymPtr<XRenderCopy> copy = Create<XRenderCopy>();
    copy->SetImage(image);
    // One reference from the local variable and one from copy.
    EXPECT_EQ(2, image->GetRefCount());
    copy->SetImage(image);  // The same object again stays alive.
    EXPECT_EQ(2, image->GetRefCount());
  }
  // The inner block has ended and copy with it; its destructor gave back the second reference.
  EXPECT_EQ(1, image->GetRefCount());
  ZymPtr<XRenderCopy> copy = Create<XRenderCopy>();
  copy->SetImage(image);
  // Setting null releases the image held so far: the count goes from 1 to 2 and back to 1.
  copy->SetImage(nullptr);
  EXPECT_EQ(1, image->GetRefCount());
}

TEST_F(SceneCameras, RenderCopyArchivesAcceptOnlyImages) {
  // An archive whose Image field holds another class does not load.
  ZymPtr<XProxy> notAnImage = Create<XProxy>();
  ZymPtr<XRenderCopy> copy = Create<XRenderCopy>();
  // The typed setter takes only images: store the proxy through the field's
  // address, as a damaged graph would hold it; the copy releases it.
  const XFieldDescriptor* d = XRenderCopy::c_class.GetEnumField(8);
  // The raw store below writes a pointer at this field's address, so the test has to stop if index
  // 8 is another field.
  ASSERT_STREQ("Image", d->GetName());
  *static_cast<XContainer**>(static_cast<const XSFDescriptor*>(d)->EditField(copy)) = notAnImage;
  // The raw store takes no reference, yet copy releases what the field holds when it is destroyed.
  // This adds the missing one, so that the proxy is not released once too often.
  notAnImage->AddRef();
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "XML" : "binary");
    // Starts as success here, the reverse of the other tests, because a failure is expected and
    // must come from the reader.
    ZRESULT status = ZYM_OK;
    ZymPtr<XContainer> read = bXml ? ReadXml(WriteXml(copy), &status) : ReadBinary(WriteBinary(copy), &status);
    EXPECT_LT(status, 0);
    // A failed read hands back no object at all, not a copy with an empty Image.
    EXPECT_EQ(nullptr, read.Get());
  }
}

}  // namespace
