/*
 * Registers the shape class with an empty field table of its own.
 */
#include "XS/XFocusBlurShape.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XFocusBlurShape, XShape, XS, 0, 0x9E6D41B2, 0xA8EF, 0x4EBE, 0xA463, 0x28565669502B);
ZYM_CONTAINER_FIELDS(XFocusBlurShape);
