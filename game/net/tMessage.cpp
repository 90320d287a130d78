/*
 * Gives both message encodings one shared class test, which neither overrides.
 */
#include "net/tMessage.h"

namespace net {

bool tMessage::IsKindOf(eClassId id) const { return id == kClass_Message || tObject::IsKindOf(id); }

}  // namespace net
