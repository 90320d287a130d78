/*
 * Makes a page from a schema and passes column reads and writes on to it by column name. Strings
 * cross between handles and raw tString pointers here; numbers pass straight through.
 */
#include "net/hDataPage.h"

namespace net {

void hDataPage::Init(const hDataDesc& desc) {
  Done();
  if (desc.IsValid()) Reset(tDataPage::Create(desc.Get()));
}

void hDataPage::GetString(const char* pName, hString* pString) const {
  if (!IsValid() || !pString) return;
  // Starts as null so that a column giving no string empties the caller's handle. Only an empty
  // page handle leaves the caller's old string in place.
  tString* p = nullptr;
  Get()->GetString(pName, &p);
  *pString = p;
}

void hDataPage::GetSint32(const char* pName, int32_t* pValue) const {
  if (IsValid()) Get()->GetSint32(pName, pValue);
}

void hDataPage::GetSint64(const char* pName, int64_t* pValue) const {
  if (IsValid()) Get()->GetSint64(pName, pValue);
}

void hDataPage::SetSint32(const char* pName, int32_t value) {
  if (IsValid()) Get()->SetSint32(pName, value);
}

void hDataPage::SetSint64(const char* pName, int64_t value) {
  if (IsValid()) Get()->SetSint64(pName, value);
}

void hDataPage::SetString(const char* pName, const hString& string) {
  if (IsValid()) Get()->SetString(pName, string.Get());
}

void hDataPage::Enable(const char* pName, bool bFlag) {
  if (IsValid()) Get()->Enable(pName, bFlag);
}

}  // namespace net
