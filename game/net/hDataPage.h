// net::hDataPage: the handle of a data page (tDataPage). Init makes a new
// page of a schema; the column reads and writes forward to it. On an empty
// handle every operation does nothing and outputs keep their values.
#pragma once

#include <cstdint>

#include "net/hDataDesc.h"
#include "net/hObject.h"
#include "net/hString.h"
#include "net/tDataPage.h"

namespace net {

class hDataPage : public hOf<tDataPage> {
 public:
  hDataPage() = default;
  // Takes a reference on the page.
  explicit hDataPage(tDataPage* pPage) : hOf<tDataPage>(pPage) {}

  // Lets the current page go and holds a new one of the schema (empty for
  // an empty schema handle or when no memory is left).
  void Init(const hDataDesc& desc);
  // The stored string into the string handle (which then holds a
  // reference); an empty column gives an empty handle.
  void GetString(const char* pName, hString* pString) const;
  void GetSint32(const char* pName, int32_t* pValue) const;
  void GetSint64(const char* pName, int64_t* pValue) const;
  void SetSint32(const char* pName, int32_t value);
  void SetSint64(const char* pName, int64_t value);
  void SetString(const char* pName, const hString& string);
  void Enable(const char* pName, bool bFlag);
};

}  // namespace net
