// Shared pieces of the tests of the scene-graph core classes (nodes,
// groups, shapes, cores, transforms, selectors, skins): the engine started
// once for the program with every class of the scene-graph unit, archive
// round trips through the binary and the XML archive, the registry form of
// class GUIDs, patching of binary archive TYPE records, and a deep field
// comparison of two graphs.
//
// Container classes cannot be initialised a second time in one process
// (their descriptors are gone after a clean-up), so the engine is started
// before the first test and stopped when the program ends.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"

namespace sgcore {

// Starts the engine when it is not running (base, XML, container and
// scene-graph units) and initialises the given classes.
void StartEngine(std::initializer_list<ZymClass*> classes = {});

// The GUID written in the usual registry text form
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX": the first group a 32-bit value,
// the next two 16-bit values, then eight bytes in order.
_GUID GuidFromText(const char* pText);

// Archives of a root object. A write that the archive refuses returns the
// status in *pStatus (ZYM_OK otherwise).
std::string WriteBinary(IXSerializable* pRoot, ZRESULT* pStatus = nullptr);
std::string WriteXml(IXSerializable* pRoot, ZRESULT* pStatus = nullptr);
// Reads an archive; the root comes back with a reference, null on failure,
// with the read's status in *pStatus.
ZymPtr<XContainer> ReadBinary(const std::string& bytes, ZRESULT* pStatus = nullptr);
ZymPtr<XContainer> ReadXml(const std::string& text, ZRESULT* pStatus = nullptr);

// The class version byte of the TYPE record for the GUID, -1 when there is
// none.
int TypeRecordVersion(const std::string& archive, const _GUID& guid);
// Gives the TYPE record of the GUID `from` the GUID `to` and the name.
bool PatchTypeRecord(std::string& archive, const _GUID& from, const _GUID& to, const char* pName);

// Whether two graphs hold the same data: same classes, every non-obsolete,
// non-transient field equal (single values and plain arrays by the
// descriptors' comparison, references and reference arrays by comparing the
// referenced containers in turn), same persistent flags, and the same
// sharing (a container reached twice in one graph is reached twice in the
// other at the same places). The first difference goes to *pWhere.
bool SameGraph(XContainer* pA, XContainer* pB, std::string* pWhere = nullptr);

// The container flags' changed bit.
inline bool IsChanged(const XContainer* p) { return (p->GetContainerFlags() & kContainerFlag_Changed) != 0; }
inline void ClearChanged(XContainer* p) {
  p->SetContainerFlags((uint8_t)(p->GetContainerFlags() & ~kContainerFlag_Changed));
}

}  // namespace sgcore
