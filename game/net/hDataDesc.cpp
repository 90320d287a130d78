/*
 * Makes an empty record schema and appends named, typed columns to it, one call for each column.
 */
#include "net/hDataDesc.h"

namespace net {

void hDataDesc::Init() {
  Done();
  Reset(tDataDesc::Create());
}

void hDataDesc::AppendString(const char* pName) {
  if (IsValid()) Get()->AppendString(pName);
}

void hDataDesc::AppendSint64(const char* pName) {
  if (IsValid()) Get()->AppendSint64(pName);
}

void hDataDesc::AppendSint32(const char* pName) {
  if (IsValid()) Get()->AppendSint32(pName);
}

}  // namespace net
