/*
 * Registers the blur shape and describes its two colours and its sample separation as fields.
 */
#include "XS/XBlurEffect.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XBlurEffect, XShape, XS, 0, 0x9347EB99, 0x17A2, 0x45DD, 0x86E4, 0xF665E0F12720);
// Only the separation states a default here; a new shape's colours come from the header's
// initialisers, {255, 255, 255, 96} for blending and all 255 for feedback.
ZYM_CONTAINER_FIELDS(XBlurEffect,
                     ZYM_FIELD(BlendColour, m_BlendColour, XSFColor4ubDescriptor, 0x08, nullptr, GetBlendColour,
                               SetBlendColour),
                     ZYM_FIELD(BlurSeparation, m_nBlurSeparation, XSFUint32Descriptor, 0x08, nullptr, GetBlurSeparation,
                               SetBlurSeparation, 1),
                     ZYM_FIELD(FeedbackColour, m_FeedbackColour, XSFColor4ubDescriptor, 0x08, nullptr,
                               GetFeedbackColour, SetFeedbackColour));
