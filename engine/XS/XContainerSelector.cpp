/*
 * Registers the selector with its index and its array of choices; the array accepts any
 * XContainer, and nothing here checks the index against its length.
 */
#include "XS/XContainerSelector.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XContainerSelector, XContainer, XS, 0, 0xD57E1573, 0x5A42, 0x4FA8, 0xADA1, 0x2766A590834C);
ZYM_CONTAINER_FIELDS(XContainerSelector,
                     ZYM_FIELD(CurrentChoice, m_nCurrentChoice, XSFUint32Descriptor, 0x08, nullptr, GetCurrentChoice,
                               SetCurrentChoice, 0),
                     ZYM_ARRAY_FIELD(Choices, m_Choices, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XContainer));
