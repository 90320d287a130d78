/*
 * Registers the colour-set base class and its reference subtype, with an empty field list.
 */
#include "XS/XColorSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XColorSet);

ZYM_DEFINE_CONTAINER(XColorSet, XVertexDataSet, XS, 0, 0x7245A8DC, 0xFC83, 0x4375, 0xBC62, 0x5D6A2E48B277);
ZYM_CONTAINER_FIELDS(XColorSet);
