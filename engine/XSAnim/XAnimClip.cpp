/*
 * Registers the clip container's name, duration and channel array with the field system. The array
 * names the channel subtype for its elements, which ties this table to the one for curves.
 */
#include "XSAnim/XAnimClip.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XAnimClip);

ZYM_DEFINE_CONTAINER(XAnimClip, XContainer, XSAnim, 0, 0x8DD2E4F6, 0x99E2, 0x4C1E, 0x9070, 0x4498B8F57723);
ZYM_CONTAINER_FIELDS(XAnimClip, ZYM_FIELD(Name, m_name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(Duration, m_fDuration, XSFFloat32Descriptor, 0x08, nullptr, GetDuration, SetDuration,
                               0.0f),
                     ZYM_ARRAY_FIELD(AnimChannels, m_AnimChannels, XMFCtrDescriptor, 0x09, nullptr,
                                     &g_SubType_XAnimChannel));
