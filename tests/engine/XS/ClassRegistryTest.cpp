// The live class registry against the class tables of the scene-graph core
// classes: class name, GUID (from its registry text form), base, category,
// unit, version, creation by GUID, and each own field's number, name,
// type, flags, sub-type, attributes, declared default and the value a new
// instance starts with.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XCtr/XSFMathDescriptors.h"
#include "XMath/MathTypes.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XBone.h"
#include "XS/XChildSelector.h"
#include "XS/XContainerSelector.h"
#include "XS/XDetailSwitch.h"
#include "XS/XJointTransform.h"
#include "XS/XPivotTransform.h"
#include "XS/XPlatformSelector.h"
#include "XS/XQuatTransform.h"
#include "XS/XSUnit.h"
#include "XS/XSceneFunc.h"
#include "XS/XSkeleton.h"
#include "XS/XSkin.h"
#include "XS/XSkinShape.h"
#include "XS/XSwitch.h"
#include "XS/XTraversalMask.h"
#include "XS/XViewPlaneAlignTransform.h"

namespace {

using namespace sgcore;

// Compares the registered scene-graph classes with a hand-written table of what each should look
// like. Expectations holds the table, and a Kind in each field row decides which type object,
// descriptor class and memory layout the helpers use. The main test checks a class's identity and
// field numbering, creates an instance by GUID, and passes each own field to CheckField, which
// compares the descriptor and the instance's memory with the row. Further tests look classes up by
// GUID, expect a trap on a wrong class object, and replay the registration order in a child
// process. StartEngine runs first in each test, as the lookups need the classes registered.
enum class Kind {
  kBool,
  kInt8,
  kUint8,
  kUint32,
  kFloat,
  kEnum,
  kBitfield64,
  kString,
  kPointer,
  kReference,
  kBoundSphere,
  kVector3,
  kCoord3,
  kQuat,
  kMatrix43,
  kMatrix4,
  kReferenceArray,
  kFloatArray,
  kUint8Array,
  kStringArray,
  kMatrix4Array,
};

// One row of the table. Members left out of an initialiser keep defaults that carry meaning: a
// null sub-type, schema version or description makes CheckField require that the descriptor has
// none, so leaving one out is itself an expectation.
struct RegistryFieldExpect {
  const char* m_pName;
  Kind m_kind;
  // Scalars: the default; math values: the default's components in memory
  // order; nothing for strings, references, pointers and arrays.
  std::vector<double> m_default = {};
  // References: the class the field may hold; enumerations: the
  // enumeration's name.
  const char* m_pSubType = nullptr;
  // Compared by position and count with the descriptor's null-terminated name list, so both the
  // order and the length matter.
  std::vector<const char*> m_enumNames = {};
  // "Schema" "FromVersion" argument, when the field has one.
  const char* m_pSchemaFrom = nullptr;
  const char* m_pDescription = nullptr;
};

// One class with its own fields only; inherited fields are covered through m_nFirstField and the
// comparison with the base class.
struct RegistryClassExpect {
  XContainerClass* m_pClass;
  const char* m_pName;
  const char* m_pGuid;
  // Name of the direct base, compared as text with what the live class reports.
  const char* m_pBase;
  uint32_t m_nVersion;
  // Number of the class's first own field, which equals the count of all inherited ones. XMatrix
  // has 2 fields, so XTransform starts at 2; it adds 4, so XPivotTransform starts at 6. Adding a
  // field to a base therefore shifts this value in every class derived from it.
  uint32_t m_nFirstField;
  std::vector<RegistryFieldExpect> m_fields;
};

const std::vector<const char*> kUpdateModeNames = {"kUpdateModeStatic", "kUpdateModeDynamic", "kUpdateModeIgnore"};
const std::vector<const char*> kRotateOrderNames = {"kRotateOrderXYZ", "kRotateOrderYZX", "kRotateOrderZXY",
                                                    "kRotateOrderXZY", "kRotateOrderYXZ", "kRotateOrderZYX"};
// The position of a name encodes a combination of four platforms: 1 for PC, 2 for PS2, 4 for Xbox
// and 8 for VAZ. Entry 13 is 8 + 4 + 1, hence kPlatformVAZ_PC_Xbox. The names must stay in this
// order, as they are compared by index.
const std::vector<const char*> kPlatformNames = {
    "kPlatformNone",     "kPlatformPC",          "kPlatformPS2",          "kPlatformPC_PS2",
    "kPlatformXbox",     "kPlatformPC_Xbox",     "kPlatformPS2_Xbox",     "kPlatformPC_PS2_Xbox",
    "kPlatformVAZ",      "kPlatformPC_VAZ",      "kPlatformVAZ_PS2",      "kPlatformVAZ_PC_PS2",
    "kPlatformVAZ_Xbox", "kPlatformVAZ_PC_Xbox", "kPlatformVAZ_PS2_Xbox", "kPlatformAll"};
// Three rows of three forming the identity, then three zeros; the 12 values are in the order the
// floats lie in memory.
const std::vector<double> kIdentity43 = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const std::vector<double> kIdentity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The table is built on the first call and shared by the tests after that. Rows read: class
// object, name, GUID text, base name, version, first field number, own fields. Fields must be
// listed in descriptor order, because a row's position becomes the index that CheckField looks up.
// A class without own fields, such as XCore, has an empty list and still gets its identity and
// instance checks.
const std::vector<RegistryClassExpect>& Expectations() {
  static const std::vector<RegistryClassExpect> expect = {
      {&XNode::c_class,
       "XNode",
       "BF1E8B2B-025D-4EB2-B937-05575E5771D3",
       "XContainer",
       0,
       0,
       {{"Bounds",
         Kind::kBoundSphere,
         {0, 0, 0, -1},
         nullptr,
         {},
         nullptr,
         "Bounding volume for this node (including children)"},
        {"BoundMode", Kind::kEnum, {1}, "UpdateMode", kUpdateModeNames, nullptr, "Bounding volume update mode"},
        {"Name", Kind::kString}}},
      {&XInteriorNode::c_class,
       "XInteriorNode",
       "8BE307A9-B705-4753-9D80-55F01B2122F8",
       "XNode",
       0,
       3,
       {{"Children", Kind::kReferenceArray, {}, "XNode"}}},
      {&XGroup::c_class,
       "XGroup",
       "DED0CDAE-4DB7-42E2-84A7-8BC056730BA7",
       "XInteriorNode",
       0,
       4,
       {{"Core", Kind::kReference, {}, "XCore"}}},
      {&XCore::c_class, "XCore", "342A9484-87C8-4D47-B5A2-76A71267E169", "XContainer", 0, 0, {}},
      {&XShape::c_class,
       "XShape",
       "F39F012E-DE00-451B-9B10-CB09402F24B4",
       "XNode",
       3,
       3,
       {{"Flags", Kind::kUint32, {0}},
        {"Shader", Kind::kReference, {}, "XShader"},
        {"Geometry", Kind::kReference, {}, "XGeometry"},
        {"SortKey", Kind::kUint32, {0}, nullptr, {}, "2"},
        {"Parameters", Kind::kReferenceArray, {}, "XParameterChunk", {}, "3"}}},
      {&XParameterChunk::c_class, "XParameterChunk", "8C883ED9-6A31-4D63-A1AA-173636EC85AA", "XContainer", 0, 0, {}},
      {&XSceneFunc::c_class,
       "XSceneFunc",
       "0372D972-C224-4712-A382-88055AFA06E4",
       "XContainer",
       0,
       0,
       {{"Function", Kind::kPointer}, {"Flags", Kind::kUint32, {0}}}},
      {&XMatrix::c_class,
       "XMatrix",
       "51672D19-B40A-4E08-B836-72A4CC51A649",
       "XCore",
       0,
       0,
       {{"Matrix", Kind::kMatrix43, kIdentity43}, {"Flags", Kind::kUint32, {0}}}},
      {&XTransform::c_class,
       "XTransform",
       "6FBF0008-51C8-4407-9BA0-00864B1A0A8E",
       "XMatrix",
       0,
       2,
       {{"Translate", Kind::kVector3, {0, 0, 0}},
        {"Rotate", Kind::kVector3, {0, 0, 0}},
        {"Scale", Kind::kVector3, {1, 1, 1}},
        {"RotateOrder", Kind::kEnum, {0}, "RotateOrder", kRotateOrderNames}}},
      {&XPivotTransform::c_class,
       "XPivotTransform",
       "2E8C61CC-E742-4CFF-A89D-DD043C76437C",
       "XTransform",
       0,
       6,
       {{"RotatePivot", Kind::kCoord3, {0, 0, 0}}, {"ScalePivot", Kind::kCoord3, {0, 0, 0}}}},
      {&XJointTransform::c_class,
       "XJointTransform",
       "2752EA87-BAD4-48EC-AF92-86470A92B186",
       "XTransform",
       0,
       6,
       {{"RotateAxis", Kind::kVector3, {0, 0, 0}}, {"JointOrientation", Kind::kVector3, {0, 0, 0}}}},
      {&XViewPlaneAlignTransform::c_class,
       "XViewPlaneAlignTransform",
       "87D5E0B2-BB99-47FE-AE60-30CF894CCD79",
       "XTransform",
       0,
       6,
       {}},
      // The quaternion starts from the engine's XQuat::Identity constant,
      // which holds its 1 in the third component.
      {&XQuatTransform::c_class,
       "XQuatTransform",
       "9CCAF022-4453-4B46-BA87-B5D6312941D8",
       "XMatrix",
       0,
       2,
       {{"Quat", Kind::kQuat, {0, 0, 1, 0}}}},
      {&XSwitch::c_class,
       "XSwitch",
       "6D0B4510-61B3-44F0-A283-C117E3B45ABF",
       "XCore",
       0,
       0,
       {{"ChildMask", Kind::kBitfield64, {0}}}},
      {&XChildSelector::c_class,
       "XChildSelector",
       "8E446EEA-06D9-4573-ABD0-99632618C817",
       "XCore",
       0,
       0,
       {{"SelectedChild", Kind::kUint32, {0}}}},
      {&XDetail::c_class,
       "XDetail",
       "1FCCBA77-C894-4FAC-A5A3-A3F99D2E91C9",
       "XCore",
       0,
       0,
       {{"Detail", Kind::kFloat, {0}},
        {"DetailMode", Kind::kEnum, {0}, "DetailMode", {"kDetailModeDynamic", "kDetailModeStatic"}}}},
      {&XDetailSwitch::c_class,
       "XDetailSwitch",
       "F5E7812F-0355-4BED-ABBE-84644A893305",
       "XDetail",
       0,
       2,
       {{"Center", Kind::kCoord3, {0, 0, 0}}, {"Range", Kind::kFloatArray}}},
      {&XTraversalMask::c_class,
       "XTraversalMask",
       "205CEF8F-1718-4CCF-9394-132C0353AF8E",
       "XCore",
       0,
       0,
       {{"Mask", Kind::kUint32, {0x7FFFFFFF}}}},
      {&XBinSelector::c_class,
       "XBinSelector",
       "D6A2E9C4-C341-496C-80B7-BE5DD0F3739B",
       "XGroup",
       0,
       5,
       {{"OpaqueBin", Kind::kUint8, {1}}, {"TransparentBin", Kind::kUint8, {2}}}},
      {&XBinModifier::c_class,
       "XBinModifier",
       "E23BC99B-DF77-4542-9F75-BE560952B306",
       "XGroup",
       0,
       5,
       {{"OpaqueModifier", Kind::kInt8, {0}}, {"TransparentModifier", Kind::kInt8, {0}}}},
      {&XPlatformSelector::c_class,
       "XPlatformSelector",
       "CB936D86-7C8B-4C6B-9183-BE29146C0A37",
       "XInteriorNode",
       0,
       4,
       {{"Platform", Kind::kEnum, {0x1F}, "PlatformEnum", kPlatformNames}}},
      {&XContainerSelector::c_class,
       "XContainerSelector",
       "D57E1573-5A42-4FA8-ADA1-2766A590834C",
       "XContainer",
       0,
       0,
       {{"CurrentChoice", Kind::kUint32, {0}}, {"Choices", Kind::kReferenceArray, {}, "XContainer"}}},
      {&XSkin::c_class,
       "XSkin",
       "428C389D-F4F7-41BD-AA94-359EAD62DF6E",
       "XInteriorNode",
       0,
       4,
       {{"Skeleton", Kind::kReference, {}, "XNode"}}},
      {&XBone::c_class,
       "XBone",
       "0D0FFE87-0BED-47A4-A5EF-72E1F7496954",
       "XInteriorNode",
       0,
       4,
       {{"PoseMatrix", Kind::kMatrix4, kIdentity4},
        {"Transform", Kind::kMatrix4, kIdentity4},
        {"Affine", Kind::kBool, {0}}}},
      {&XSkinShape::c_class,
       "XSkinShape",
       "C8ABC4B3-92A0-4E04-B537-F7C3A403FF5A",
       "XShape",
       0,
       8,
       {{"Bones", Kind::kReferenceArray, {}, "XBone"}}},
      {&XSkeleton::c_class,
       "XSkeleton",
       "19663B3F-0E63-452C-8C44-236A541E9C70",
       "XNode",
       0,
       3,
       {{"JointTransforms", Kind::kMatrix4Array},
        {"ParentTransforms", Kind::kUint8Array},
        {"JointNames", Kind::kStringArray},
        {"PoseMatrices", Kind::kMatrix4Array},
        {"Transforms", Kind::kMatrix4Array}}},
  };
  return expect;
}

// An array kind gives the type of its elements, so kUint8Array and kUint8 share one type object
// and are told apart by the descriptor's flags instead. kVector3 and kCoord3 each have their own
// type although both hold three floats.
TypeInfo* TypeOf(Kind kind) {
  switch (kind) {
    case Kind::kBool:
      return &XBase::BooleanTypeInfo::c_class;
    case Kind::kInt8:
      return &XBase::Int8TypeInfo::c_class;
    case Kind::kUint8:
    case Kind::kUint8Array:
      return &XBase::Uint8TypeInfo::c_class;
    case Kind::kUint32:
      return &XBase::Uint32TypeInfo::c_class;
    case Kind::kFloat:
    case Kind::kFloatArray:
      return &XBase::Float32TypeInfo::c_class;
    case Kind::kEnum:
      return &XBase::EnumTypeInfo::c_class;
    case Kind::kBitfield64:
      return &XBase::Bitfield64TypeInfo::c_class;
    case Kind::kString:
    case Kind::kStringArray:
      return &XBase::StringTypeInfo::c_class;
    case Kind::kPointer:
      return &XBase::PointerTypeInfo::c_class;
    case Kind::kReference:
    case Kind::kReferenceArray:
      return &XCtr::ContainerTypeInfo::c_class;
    case Kind::kBoundSphere:
      return &XMath::XBoundSphereTypeInfo::c_class;
    case Kind::kVector3:
      return &XMath::XVector3fTypeInfo::c_class;
    case Kind::kCoord3:
      return &XMath::XCoord3fTypeInfo::c_class;
    case Kind::kQuat:
      return &XMath::XQuatTypeInfo::c_class;
    case Kind::kMatrix43:
      return &XMath::XMatrix43fTypeInfo::c_class;
    case Kind::kMatrix4:
    case Kind::kMatrix4Array:
      return &XMath::XMatrix4fTypeInfo::c_class;
  }
  // Reached only by a value with no case above. The null then fails the type comparison in
  // CheckField, so a new Kind needs a case here.
  return nullptr;
}

// Must list the same kinds as the array branch at the end of CheckField. An array kind missing
// here would be expected to have the flags of a single value, and its field would fail on them.
bool IsArrayKind(Kind kind) {
  return kind == Kind::kReferenceArray || kind == Kind::kFloatArray || kind == Kind::kUint8Array ||
         kind == Kind::kStringArray || kind == Kind::kMatrix4Array;
}

// The declared default of a scalar descriptor, as a double.
double DeclaredDefault(const XFieldDescriptor* d, Kind kind) {
  switch (kind) {
    case Kind::kBool:
      return static_cast<const XSFBoolDescriptor*>(d)->GetDefault() ? 1 : 0;
    case Kind::kInt8:
      return static_cast<const XSFInt8Descriptor*>(d)->GetDefault();
    case Kind::kUint8:
      return static_cast<const XSFUint8Descriptor*>(d)->GetDefault();
    case Kind::kUint32:
      return static_cast<const XSFUint32Descriptor*>(d)->GetDefault();
    case Kind::kFloat:
      return static_cast<const XSFFloat32Descriptor*>(d)->GetDefault();
    case Kind::kEnum:
      return static_cast<const XSFEnumDescriptor*>(d)->GetDefault();
    case Kind::kBitfield64:
      // Values above 2 to the power of 53 could be rounded in this conversion; the one such field
      // in the table defaults to 0.
      return (double)static_cast<const XSFBitfield64Descriptor*>(d)->GetDefault();
    default:
      // Reports the failure and still returns a number, because ASSERT cannot be used in a
      // function that returns a value.
      ADD_FAILURE() << "no declared default for this kind";
      return 0;
  }
}

// The value a new instance holds in the field, as a double.
double InstanceScalar(const XContainer* p, const XFieldDescriptor* d, Kind kind) {
  // Goes straight to the field's memory through the descriptor's byte offset, so the check also
  // depends on the offset being right. The pointer must be that of the XContainer, from which the
  // offset is counted, and the char cast makes the addition count bytes.
  const char* at = reinterpret_cast<const char*>(p) + d->GetOffset();
  switch (kind) {
    case Kind::kBool:
      return *reinterpret_cast<const bool*>(at) ? 1 : 0;
    case Kind::kInt8:
      return *reinterpret_cast<const int8_t*>(at);
    case Kind::kUint8:
      return *reinterpret_cast<const uint8_t*>(at);
    case Kind::kUint32:
    // Enumerations are read as 32-bit values, the same width as a plain uint32 field.
    case Kind::kEnum:
      return *reinterpret_cast<const uint32_t*>(at);
    case Kind::kFloat:
      return *reinterpret_cast<const float*>(at);
    case Kind::kBitfield64:
      return (double)*reinterpret_cast<const uint64_t*>(at);
    default:
      ADD_FAILURE() << "not a scalar kind";
      return 0;
  }
}

// The index counts within the class's own fields, while field numbers count inherited ones too.
// For Scale in XTransform the index is 2 and the number is 2 + 2 = 4. An ASSERT in here leaves
// only this function, so the caller goes on to the next field.
void CheckField(const RegistryClassExpect& c, const RegistryFieldExpect& f, uint32_t index, XContainer* pInstance) {
  SCOPED_TRACE(std::string(c.m_pName) + "." + f.m_pName);
  const XFieldDescriptor* d = c.m_pClass->GetFieldDescriptor(index);
  // Stops here on null, since each later check goes through the descriptor.
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->GetName(), f.m_pName);
  EXPECT_EQ(d->GetId(), c.m_nFirstField + index);
  // Looking the number up again must lead back to the same descriptor object, and the class
  // reported as its owner must be this one and not a base that merely passes fields down.
  EXPECT_EQ(c.m_pClass->GetEnumField(c.m_nFirstField + index), d);
  EXPECT_EQ(c.m_pClass->GetEnumFieldClass(d->GetId()), c.m_pClass);
  EXPECT_EQ(d->GetType(), TypeOf(f.m_kind)) << "type " << d->GetType()->GetInfoData()->m_pName;
  const bool bArray = IsArrayKind(f.m_kind);
  // Array descriptors carry one more bit than single-value ones, 0x09 against 0x08. The whole
  // value is compared, so any further flag would fail as well.
  EXPECT_EQ(d->GetFlags(), bArray ? 0x09u : 0x08u);

  // Sub-type: the referenced class's name, or the enumeration's name and
  // value names.
  const XFieldSubType* pSub = d->GetSubType();
  if (f.m_pSubType) {
    // The pointer must be present before its name is read. For a reference field the name is that
    // of the class it may hold, as with XShader for the Shader field of XShape.
    ASSERT_NE(pSub, nullptr);
    EXPECT_STREQ(pSub->m_pName, f.m_pSubType);
    if (f.m_kind == Kind::kEnum) {
      ASSERT_NE(pSub->m_ppNames, nullptr);
      // The name list ends with a null pointer and has no stored length, so it is counted first.
      // The ASSERT on the count keeps the loop below within both lists.
      size_t n = 0;
      while (pSub->m_ppNames[n]) ++n;
      ASSERT_EQ(n, f.m_enumNames.size());
      for (size_t i = 0; i < n; ++i) EXPECT_STREQ(pSub->m_ppNames[i], f.m_enumNames[i]);
    } else {
      // A reference's sub-type has a class name but no list of value names, which is how it
      // differs from an enumeration's.
      EXPECT_EQ(pSub->m_ppNames, nullptr);
    }
  } else {
    EXPECT_EQ(pSub, nullptr);
  }

  // Attributes.
  const XBase::AttributeSpec* pSchema = d->FindAttribute("Schema");
  // The version is stored as text, so SortKey of XShape expects the string "2" and not a number. A
  // field without the attribute must have none at all, which catches one added by mistake.
  if (f.m_pSchemaFrom) {
    ASSERT_NE(pSchema, nullptr);
    const XBase::AttributeArgument* a = pSchema->GetArgument("FromVersion");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->m_pValue, f.m_pSchemaFrom);
  } else {
    EXPECT_EQ(pSchema, nullptr);
  }
  EXPECT_EQ(d->FindAttribute("Obsolete"), nullptr);
  const XBase::AttributeSpec* pDescription = d->FindAttribute("Description");
  if (f.m_pDescription) {
    ASSERT_NE(pDescription, nullptr);
    // The argument list is checked before its first entry is read.
    ASSERT_NE(pDescription->m_pArguments, nullptr);
    EXPECT_STREQ(pDescription->m_pArguments[0].m_pValue, f.m_pDescription);
    // The description is given as a bare value, so its argument has no name, unlike the
    // FromVersion argument of Schema.
    EXPECT_EQ(pDescription->m_pArguments[0].m_pName, nullptr);
  } else {
    EXPECT_EQ(pDescription, nullptr);
  }

  // Defaults: declared and held by a new instance.
  const char* at = reinterpret_cast<const char*>(pInstance) + d->GetOffset();
  switch (f.m_kind) {
    case Kind::kBool:
    case Kind::kInt8:
    case Kind::kUint8:
    case Kind::kUint32:
    case Kind::kFloat:
    case Kind::kEnum:
    case Kind::kBitfield64:
      // Guards the reads of element 0 below and catches a scalar row that was written without its
      // default.
      ASSERT_EQ(f.m_default.size(), 1u);
      EXPECT_EQ(DeclaredDefault(d, f.m_kind), f.m_default[0]);
      // The declared default and the value set up by construction are separate sources, so both
      // are compared with the table. A constructor that leaves out a field, or sets another value,
      // fails here although the descriptor is right.
      EXPECT_EQ(InstanceScalar(pInstance, d, f.m_kind), f.m_default[0]);
      break;
    case Kind::kString:
      // Empty is judged by length, so the check does not depend on how an empty string is
      // represented.
      EXPECT_EQ(static_cast<const XSFStringDescriptor*>(d)->GetDefault().GetLength(), 0u);
      EXPECT_EQ(reinterpret_cast<const XString*>(at)->GetLength(), 0u);
      break;
    case Kind::kPointer:
      EXPECT_EQ(static_cast<const XSFPointerDescriptor*>(d)->GetDefault(), nullptr);
      EXPECT_EQ(*reinterpret_cast<void* const*>(at), nullptr);
      break;
    case Kind::kReference:
      // Only the instance is examined for a reference: the slot is read as a raw pointer and has
      // to be null.
      EXPECT_EQ(*reinterpret_cast<XContainer* const*>(at), nullptr);
      break;
    case Kind::kBoundSphere:
    case Kind::kVector3:
    case Kind::kCoord3:
    case Kind::kQuat:
    case Kind::kMatrix43:
    case Kind::kMatrix4: {
      // Ties the number of values in the row to the number of floats in the field, for example 4
      // for a bounding sphere and 12 for a kMatrix43, so the loop cannot read beyond the field. Of
      // the defaults, only those in the instance are compared for these kinds.
      ASSERT_EQ(d->GetCompositeElementCount(), f.m_default.size());
      const float* v = reinterpret_cast<const float*>(at);
      // Exact comparison works because the table's values, such as 0, 1 and -1, have no rounding
      // when converted to float.
      for (size_t i = 0; i < f.m_default.size(); ++i) EXPECT_EQ(v[i], (float)f.m_default[i]) << "component " << i;
      break;
    }
    case Kind::kReferenceArray:
    case Kind::kFloatArray:
    case Kind::kUint8Array:
    case Kind::kStringArray:
    case Kind::kMatrix4Array: {
      const XMFDescriptor* m = static_cast<const XMFDescriptor*>(d);
      // Starts at a value an empty array cannot report, so a ReadField that leaves the count
      // untouched fails instead of passing by chance.
      uint32_t count = 99;
      m->ReadField(pInstance, &count);
      EXPECT_EQ(count, 0u);
      // Empty arrays are the shared empty array of their kind.
      EXPECT_EQ(m->GetArray(pInstance), ZymGetEmptyArray(m->GetKind()));
      break;
    }
  }
}

// Goes through the table class by class. The ASSERT lines leave the whole test, so a wrong field
// count or a failed creation also ends the checks for the classes after it; the trace names the
// class concerned.
TEST(ClassRegistry, EveryCoreClassMatchesItsTable) {
  StartEngine();
  for (const RegistryClassExpect& c : Expectations()) {
    SCOPED_TRACE(c.m_pName);
    XContainerClass* pClass = c.m_pClass;
    // The registry knows the class by name, and by GUID.
    EXPECT_EQ(ZymClassManager::FindClass(c.m_pName, true), pClass);
    EXPECT_STREQ(pClass->GetName(), c.m_pName);
    // The text form from the table is turned into the binary GUID, which serves both for the
    // comparison below and for creating the instance.
    const _GUID guid = GuidFromText(c.m_pGuid);
    ASSERT_NE(pClass->GetGuid(), nullptr);
    // Compares all 16 bytes of the binary form, after the line above has made sure that there is a
    // GUID to read.
    EXPECT_EQ(std::memcmp(pClass->GetGuid(), &guid, 16), 0);
    ASSERT_NE(pClass->GetBase(), nullptr);
    EXPECT_STREQ(pClass->GetBase()->GetName(), c.m_pBase);
    EXPECT_EQ(pClass->GetCategory(), kCategory_Container);
    EXPECT_EQ(pClass->GetClass(), &XContainerClass::c_class);
    EXPECT_EQ(pClass->GetInfoData()->m_pUnit, &g_XSUnit);
    EXPECT_EQ(pClass->GetInfoData()->m_nVersion, c.m_nVersion);
    EXPECT_TRUE(pClass->IsInitialized());

    // Fields: the base's fields first, then the class's own in table order.
    ASSERT_EQ(pClass->GetFieldCount(), c.m_fields.size());
    ASSERT_EQ(pClass->GetEnumFieldCount(), c.m_nFirstField + c.m_fields.size());
    XContainerClass* pBase = pClass->GetContainerBase();
    ASSERT_NE(pBase, nullptr);
    ASSERT_EQ(pBase->GetEnumFieldCount(), c.m_nFirstField);
    // Inherited numbers must yield the very descriptor objects of the base, not equal copies, so a
    // field keeps its number and its descriptor through all derived classes.
    for (uint32_t i = 0; i < c.m_nFirstField; ++i) EXPECT_EQ(pClass->GetEnumField(i), pBase->GetEnumField(i));
    // The number one past the last field gives null rather than running off the end.
    EXPECT_EQ(pClass->GetEnumField(pClass->GetEnumFieldCount()), nullptr);

    // A new instance, created by GUID through the object manager, has the
    // defaults, reference count 0 and the changed bit.
    IUnknown* pUnknown = ZymInternalCreateInstance(guid);
    ASSERT_NE(pUnknown, nullptr);
    void* pv = nullptr;
    // The query adds a reference of its own, which is given back two statements further down.
    ASSERT_EQ(pUnknown->QueryInterface(IID_IXSerializable, &pv), ZYM_OK);
    // The void pointer is first cast to IXSerializable, the interface that was asked for, and only
    // then down to XContainer. Casting it directly would skip the pointer adjustment needed when
    // the interface does not lie at the start of the object.
    ZymPtr<XContainer> pInstance(static_cast<XContainer*>(static_cast<IXSerializable*>(pv)));
    // Gives back the reference taken by QueryInterface, after the smart pointer has taken its own.
    // Released earlier, the count would fall from 1 to 0 with the object still needed.
    static_cast<IXSerializable*>(pv)->Release();
    EXPECT_EQ(pInstance->GetClass(), pClass);
    EXPECT_EQ(pInstance->GetContainerId(), pClass->GetId());
    // The object starts at 0, the query and the smart pointer each add 1, and the release takes 1
    // away, leaving the smart pointer's.
    EXPECT_EQ(pInstance->GetRefCount(), 1u);
    // An exact comparison: the changed bit has to be set and no other flag with it.
    EXPECT_EQ(pInstance->GetContainerFlags(), kContainerFlag_Changed);
    for (uint32_t i = 0; i < c.m_fields.size(); ++i) CheckField(c, c.m_fields[i], i, pInstance);
  }
}

TEST(ClassRegistry, StartupRegistersEveryCoreClass) {
  StartEngine();
  // Registered with the object manager: each GUID finds its class.
  for (const RegistryClassExpect& c : Expectations()) {
    const _GUID guid = GuidFromText(c.m_pGuid);
    // Asks the object manager, whereas the test above finds classes by name in the class manager.
    // EXPECT lets the loop report each missing class in a single run.
    EXPECT_EQ(ZymGetVezed()->FindClass(guid), c.m_pClass) << c.m_pName;
  }
}

// InitClass is expected to end the process when it is handed a class object other than its own, so
// each call runs in a child process. The empty pattern accepts any error output; only the death
// counts.
TEST(ClassRegistryDeathTest, InitClassWithAnotherClassObjectTraps) {
  StartEngine();
  EXPECT_DEATH(XNode::InitClass(&XGroup::c_class), "");
  // XMatrix is the direct base of XTransform, so this shows that even a related class object is
  // refused.
  EXPECT_DEATH(XTransform::InitClass(&XMatrix::c_class), "");
}

// XSStartup hands the classes over in the unit's order; each goes to the
// head of the class manager's new-class list, so the list read from its
// head runs backwards through that order. Registering again would break
// the engine's lists, so it is done in a child process.
TEST(ClassRegistryDeathTest, StartupRegistersInTheUnitsOrder) {
  StartEngine();
  // The order in which the unit registers its classes, first to last. Only the relative order
  // counts: a name that is not registered is dropped when the expected list is built, so it
  // neither fails nor shifts the others.
  static const char* const kOrder[] = {"XOglTextureMap",
                                       "XTextureMap",
                                       "XMultiTextureStage",
                                       "XGenericTextureGen",
                                       "XTexturePlacement2DParameters",
                                       "XTexturePlacement2D",
                                       "XTextureMatrix",
                                       "XTextureGen",
                                       "XTextureStage",
                                       "XPalette",
                                       "XImage",
                                       "XBlendModeGL",
                                       "XPolygonOffset",
                                       "XLightingEnable",
                                       "XLineStipple",
                                       "XLineWidth",
                                       "XPointSize",
                                       "XFillMode",
                                       "XCullFace",
                                       "XShadeMode",
                                       "XDepthTest",
                                       "XZBufferWriteEnable",
                                       "XStencilTest",
                                       "XDrawMask",
                                       "XIgnoreVertexAlpha",
                                       "XPerPixelAlphaBlend",
                                       "XAlphaTest",
                                       "XMaterial",
                                       "XAttribute",
                                       "XStringTable",
                                       "XMultiTexFont",
                                       "XMultiTexFontPage",
                                       "XTexFont",
                                       "XMultiTexShader",
                                       "XMultiShader",
                                       "XSimpleShader",
                                       "XShader",
                                       "XShape",
                                       "XParameterChunk",
                                       "XCore",
                                       "XGroup",
                                       "XInteriorNode",
                                       "XNode",
                                       "XExternalReference",
                                       "XContainerSelector",
                                       "XMultiPageSpriteSet",
                                       "XPlaneAlignedSpriteSet",
                                       "XBillboardSpriteSet",
                                       "XDepthSpriteSet",
                                       "XSpriteSet",
                                       "XSceneCamera",
                                       "XRenderSetTarget",
                                       "XRenderCopy",
                                       "XProxy",
                                       "XSkeleton",
                                       "XBone",
                                       "XSkinShape",
                                       "XSkin",
                                       "XPlatformSelector",
                                       "XBinModifier",
                                       "XBinSelector",
                                       "XProjectionMatrixEntry",
                                       "XMatrixEntry",
                                       "XUnfilteredDisplayList",
                                       "XDisplayList",
                                       "XDetailSwitch",
                                       "XDetail",
                                       "XTraversalMask",
                                       "XViewPlaneAlignTransform",
                                       "XJointTransform",
                                       "XPivotTransform",
                                       "XTransform",
                                       "XQuatTransform",
                                       "XMatrix",
                                       "XChildSelector",
                                       "XSwitch",
                                       "XMultiIndexSet",
                                       "XIndexSet8",
                                       "XIndexSet",
                                       "XIndexArray",
                                       "XPaletteWeightSet",
                                       "XWeightSet",
                                       "XTexCoord4sSet",
                                       "XTexCoord2sSet",
                                       "XTexCoord3fSet",
                                       "XTexCoord2fSet",
                                       "XMultiTexCoordSet",
                                       "XConstColorSet",
                                       "XColor4444Set",
                                       "XColor4ubSet",
                                       "XColor4fSet",
                                       "XNormal4bSet",
                                       "XNormal4fSet",
                                       "XNormal3bSet",
                                       "XNormal3fSet",
                                       "XNormal3sSet_1uScale",
                                       "XNormal3sSet",
                                       "XCoord4fSet",
                                       "XNgcSkinCoordSet",
                                       "XCoord3sSet_1uScale",
                                       "XCoord3sSet_4fScale",
                                       "XCoord3sSet",
                                       "XCoord3fSet",
                                       "XTexCoordSet",
                                       "XColorSet",
                                       "XNormalSet",
                                       "XCoordSet",
                                       "XVertexDataSet",
                                       "XIndexedTriangleFanSet",
                                       "XIndexedTriangleStripSet",
                                       "XIndexedLineStripSet",
                                       "XIndexedQuadSet",
                                       "XIndexedTriangleSet",
                                       "XIndexedLineSet",
                                       "XIndexedPointSet",
                                       "XIndexedGeoSet",
                                       "XTriangleFanSet",
                                       "XTriangleStripSet",
                                       "XLineStripSet",
                                       "XQuadSet",
                                       "XPS2SkinnedTriStripSet",
                                       "XPS2SkinnedTriSet",
                                       "XTriangleSet",
                                       "XLineSet",
                                       "XPointSpriteSet",
                                       "XPointSet",
                                       "XGeoSet",
                                       "XScreenText",
                                       "XParticleSet",
                                       "XGeometry",
                                       "XUpdateTransparencyAction",
                                       "XTgaLoader",
                                       "XSetShaderAttributeAction",
                                       "XSearchAction",
                                       "XScene",
                                       "XResourceRequestHandler",
                                       "XResourceManager",
                                       "XOptimizeTexturesAction",
                                       "XOptimizeAttributesAction",
                                       "XMultiIndexSetAction",
                                       "XInitTransparencyAction",
                                       "XGraphSet",
                                       "XGraphFilter",
                                       "XGraphFilterContext",
                                       "XDrawAction",
                                       "XCullSortAction",
                                       "XCloneAction",
                                       "XBoundAction",
                                       "XStateManager",
                                       "XCamera",
                                       "XInterleavedGeoSet",
                                       "XScreenCopy",
                                       "XCoord4psSet",
                                       "XCoord4sSet",
                                       "XCoord3psSet",
                                       "XBlurEffect",
                                       "XBloomShape",
                                       "XFocusBlurShape",
                                       "XExportAttributeInt",
                                       "XExportAttribute",
                                       "XZymInfoNode",
                                       "XExportAttributeString",
                                       "XExportAttributeFloat",
                                       "XExportAttributeBool",
                                       "XSceneFunc",
                                       "XCompareGraphsAction",
                                       "XVerifyAction",
                                       "XUpdateAction",
                                       "XGatherSceneAction",
                                       "XCustomizeTexturesAction",
                                       "XCalculateMipMapsAction"};
  // Filled in the parent, before the child takes the classes off the lists, because the lookup by
  // name depends on them being registered. Unregistered names give null and are skipped.
  std::vector<ZymClass*> expected;
  for (const char* pName : kOrder)
    if (ZymClass* c = ZymClassManager::FindClass(pName, false)) expected.push_back(c);
  // Every core class is among them.
  for (const RegistryClassExpect& c : Expectations())
    EXPECT_NE(std::find(expected.begin(), expected.end(), c.m_pClass), expected.end()) << c.m_pName;
  // The classes are registered already; in the child they are taken off the
  // lists first, so that the start-up hands each over anew.
  EXPECT_EXIT(
      {
        for (ZymClass* c : expected) ZymClassManager::UnregisterClass(c);
        XSStartup();
        size_t i = expected.size();
        ZymClass* p = ZymClassManager::GetFirstClass();
        for (; p && i > 0; p = p->GetNext()) {
          // The list is walked from its head while i counts down from the end, since the last
          // class registered is the first one found. With three classes A, B and C registered in
          // turn, the list reads C, B, A and is compared with indices 2, 1 and 0.
          if (p != expected[--i]) {
            // The child reports through its error output and exit code, as a failed expectation
            // there would not reach the parent. Code 1 means a class out of place; code 2 below
            // means that one list ended before the other.
            fprintf(stderr, "%s where %s was expected\n", p->GetName(), expected[i]->GetName());
            exit(1);
          }
        }
        exit(i == 0 && p == nullptr ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
