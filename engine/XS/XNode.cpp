/*
 * Registers the scene-graph node class with its bounds, bound mode and name fields. It also
 * defines the sub-types for the update mode and for references to nodes. Descriptive text is
 * attached to the two bounding fields through small static tables.
 */
#include "XS/XNode.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The names stand in value order, 0 to 2, so a change to the UpdateMode enum has to be matched
// here.
ZYM_DEFINE_ENUM_SUBTYPE(UpdateMode, "kUpdateModeStatic", "kUpdateModeDynamic", "kUpdateModeIgnore");
ZYM_DEFINE_CONTAINER_SUBTYPE(XNode);

// The text pairs are nested inside a named spec, and a pair of null pointers ends each list at
// both levels.
static const XBase::AttributeArgument l_Bounds_DescriptionArguments[] = {
    {"Bounding volume for this node (including children)", nullptr}, {nullptr, nullptr}};
static const XBase::AttributeSpec l_Bounds_AttributeSpecs[] = {{"Description", l_Bounds_DescriptionArguments},
                                                               {nullptr, nullptr}};
static const XBase::AttributeArgument l_BoundMode_DescriptionArguments[] = {{"Bounding volume update mode", nullptr},
                                                                            {nullptr, nullptr}};
static const XBase::AttributeSpec l_BoundMode_AttributeSpecs[] = {{"Description", l_BoundMode_DescriptionArguments},
                                                                  {nullptr, nullptr}};

ZYM_DEFINE_CONTAINER(XNode, XContainer, XS, 0, 0xBF1E8B2B, 0x025D, 0x4EB2, 0xB937, 0x05575E5771D3);
// The default given for BoundMode, kUpdateModeDynamic, equals the member's initial value in the
// class; keep the two in step.
ZYM_CONTAINER_FIELDS(XNode,
                     ZYM_FIELD(Bounds, m_Bounds, XSFBoundSphereDescriptor, 0x08, l_Bounds_AttributeSpecs, GetBounds,
                               SetBounds),
                     ZYM_FIELD(BoundMode, m_eBoundMode, XSFEnumDescriptor, 0x08, l_BoundMode_AttributeSpecs,
                               GetBoundMode, SetBoundMode, kUpdateModeDynamic, &g_SubType_UpdateMode),
                     ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName));
