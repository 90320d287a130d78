/*
 * Exposes the two flags to the field system by name, each with its accessor pair and a default of
 * false that repeats the member initialiser.
 */
#include "XSAnim/XAnimInfo.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER(XAnimInfo, XContainer, XSAnim, 0, 0x14624473, 0xD780, 0x41E2, 0xA511, 0xFFB1086D7520);
ZYM_CONTAINER_FIELDS(XAnimInfo,
                     ZYM_FIELD(HasAnimatedAlpha, m_bHasAnimatedAlpha, XSFBoolDescriptor, 0x08, nullptr,
                               GetHasAnimatedAlpha, SetHasAnimatedAlpha, false),
                     ZYM_FIELD(HasAnimatedColor, m_bHasAnimatedColor, XSFBoolDescriptor, 0x08, nullptr,
                               GetHasAnimatedColor, SetHasAnimatedColor, false));
