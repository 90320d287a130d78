/*
 * Registers the depth sprite set as an XGeometry container and ties its fields to their members
 * through the field table, so code working from the table reads and writes the same storage as the
 * accessors. The depth image is the one field held by counted reference, and the destructor gives
 * that reference back.
 */
#include "XS/XDepthSpriteSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XDepthSpriteSet, XGeometry, XS, 0, 0x47C81F60, 0xA115, 0x446C, 0x8973, 0x13F1746DB8F3);
// DepthImage goes through SetDepthImage, which keeps the reference count right. The
// sprites-changed byte has no entry here.
ZYM_CONTAINER_FIELDS(XDepthSpriteSet, ZYM_ARRAY_FIELD(FrameNumber, m_FrameNumber, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_FIELD(DepthImage, m_pDepthImage, XSFCtrDescriptor, 0x08, nullptr, GetDepthImage, SetDepthImage,
                               &g_SubType_XImage),
                     ZYM_ARRAY_FIELD(Position, m_Position, XMFCoord3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Rotation, m_Rotation, XMFFloat32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Size, m_Size, XMFVector3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4ubDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Enable, m_Enable, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_FIELD(CurrentVBStride, m_nCurrentVBStride, XSFUint32Descriptor, 0x0C, nullptr,
                               GetCurrentVBStride, SetCurrentVBStride, 0),
                     ZYM_FIELD(IndexAPIHandle, m_nIndexAPIHandle, XSFUint32Descriptor, 0x0C, nullptr, GetIndexAPIHandle,
                               SetIndexAPIHandle, 0),
                     ZYM_FIELD(CurrentMaxSpriteCount, m_nCurrentMaxSpriteCount, XSFUint32Descriptor, 0x0C, nullptr,
                               GetCurrentMaxSpriteCount, SetCurrentMaxSpriteCount, 0),
                     ZYM_FIELD(RenderHints, m_nRenderHints, XSFUint8Descriptor, 0x0C, nullptr, GetRenderHints,
                               SetRenderHints, 0));

// Drops the reference SetDepthImage took; the pointer is null when no image was set.
XDepthSpriteSet::~XDepthSpriteSet() {
  if (m_pDepthImage) m_pDepthImage->Release();
}
