// Geometry from outside: the input is loaded as a whole binary archive
// from memory with every class of the scene-graph unit registered, and
// whatever geometry, vertex-data sets and index arrays come out are used as
// a renderer would use them: transparency classes, the vertex and index
// ranges of lists, strips and fans checked against the data before any
// element is read, fixed-point and scaled positions decoded, interleaved
// records read only when the data hold them all. Multi-texture-coordinate
// and multi-index sets may name each other in cycles, so their links are
// dropped before the graph goes.
//
// With the environment variable ZYM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3sSet_1uScale.h"
#include "XS/XCoord3sSet_4fScale.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexSet8.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XLineSet.h"
#include "XS/XLineStripSet.h"
#include "XS/XMultiIndexSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XNormal3sSet_1uScale.h"
#include "XS/XPaletteWeightSet.h"
#include "XS/XPointSet.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"

namespace GeometryArchiveFuzz {

// Where the elements read go, so that the reads stay.
uint32_t g_nSink = 0;

namespace {

template <class T>
T* As(XContainer* p) {
  return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
}

// The number of elements the coordinate set holds, and touches each decoded
// one.
uint64_t UseCoordinates(XCoordSet* pSet) {
  if (XCoord3fSet* p = As<XCoord3fSet>(pSet)) return p->GetCoord().GetCount();
  if (XCoord3sSet_1uScale* p = As<XCoord3sSet_1uScale>(pSet)) {
    for (uint32_t i = 0; i < p->GetCoord().GetCount(); ++i) g_nSink += (p->Decode(p->GetCoord()[i]).x > 0.0f);
    return p->GetCoord().GetCount();
  }
  if (XCoord3sSet_4fScale* p = As<XCoord3sSet_4fScale>(pSet)) {
    for (uint32_t i = 0; i < p->GetCoord().GetCount(); ++i) g_nSink += (p->Decode(p->GetCoord()[i]).y > 0.0f);
    return p->GetCoord().GetCount();
  }
  if (XCoord3sSet* p = As<XCoord3sSet>(pSet)) return p->GetCoord().GetCount();
  return 0;
}

// Reads the `count` indices from `first` when the index set holds them.
void UseIndices(XIndexArray* pIndices, uint64_t first, uint64_t count, uint64_t vertices) {
  if (XIndexSet* p = As<XIndexSet>(pIndices)) {
    if (first + count > p->GetIndex().GetCount()) return;
    for (uint64_t i = first; i < first + count; ++i) g_nSink += p->GetIndex()[(uint32_t)i] < vertices;
  } else if (XIndexSet8* p8 = As<XIndexSet8>(pIndices)) {
    if (first + count > p8->GetIndex().GetCount()) return;
    for (uint64_t i = first; i < first + count; ++i) g_nSink += p8->GetIndex()[(uint32_t)i] < vertices;
  }
}

template <class T, class Range>
void UseRuns(const T* p, Range range, uint64_t total, XIndexArray* pIndices, uint64_t vertices) {
  uint64_t first = 0;
  uint32_t count = 0;
  for (uint32_t i = 0; (p->*range)(i, &first, &count); ++i) {
    if (first + count > total) std::abort();
    if (pIndices) UseIndices(pIndices, first, count, vertices);
  }
}

void UseGeometry(XContainer* pContainer) {
  XGeometry* pGeometry = As<XGeometry>(pContainer);
  if (!pGeometry) return;
  if (pGeometry->GetTransparencyMode() > kTransparencyModeInvalid) std::abort();
  XGeoSet* pSet = As<XGeoSet>(pGeometry);
  if (!pSet) return;
  const uint64_t vertices = UseCoordinates(pSet->GetCoordSet());
  XIndexedGeoSet* pIndexed = As<XIndexedGeoSet>(pSet);
  XIndexArray* pIndices = pIndexed ? pIndexed->GetIndexSet() : nullptr;
  if (XPointSet* p = As<XPointSet>(pSet)) g_nSink += p->GetVertexCount() <= vertices;
  if (XLineSet* p = As<XLineSet>(pSet)) g_nSink += p->GetVertexCount() <= vertices;
  if (XTriangleSet* p = As<XTriangleSet>(pSet)) g_nSink += p->GetVertexCount() <= vertices;
  if (XIndexedPointSet* p = As<XIndexedPointSet>(pSet)) UseIndices(pIndices, 0, p->GetIndexCount(), vertices);
  if (XIndexedLineSet* p = As<XIndexedLineSet>(pSet)) UseIndices(pIndices, 0, p->GetIndexCount(), vertices);
  if (XIndexedTriangleSet* p = As<XIndexedTriangleSet>(pSet)) UseIndices(pIndices, 0, p->GetIndexCount(), vertices);
  if (XLineStripSet* p = As<XLineStripSet>(pSet))
    UseRuns(p, &XLineStripSet::GetStripRange, p->GetVertexCount(), nullptr, vertices);
  if (XTriangleStripSet* p = As<XTriangleStripSet>(pSet))
    UseRuns(p, &XTriangleStripSet::GetStripRange, p->GetVertexCount(), nullptr, vertices);
  if (XTriangleFanSet* p = As<XTriangleFanSet>(pSet))
    UseRuns(p, &XTriangleFanSet::GetFanRange, p->GetVertexCount(), nullptr, vertices);
  if (XIndexedLineStripSet* p = As<XIndexedLineStripSet>(pSet))
    UseRuns(p, &XIndexedLineStripSet::GetStripRange, p->GetIndexCount(), pIndices, vertices);
  if (XIndexedTriangleStripSet* p = As<XIndexedTriangleStripSet>(pSet))
    if (p->IsStripCountValid())
      UseRuns(p, &XIndexedTriangleStripSet::GetStripRange, p->GetIndexCount(), pIndices, vertices);
  if (XIndexedTriangleFanSet* p = As<XIndexedTriangleFanSet>(pSet))
    UseRuns(p, &XIndexedTriangleFanSet::GetFanRange, p->GetIndexCount(), pIndices, vertices);
  if (XInterleavedGeoSet* p = As<XInterleavedGeoSet>(pSet)) {
    if (p->HasCompleteVertexData() && p->GetNumVertices() > 0 && p->GetStride() > 0)
      g_nSink += p->GetVertexData()[(p->GetNumVertices() - 1) * p->GetStride() + p->GetStride() - 1u];
  }
  if (XPaletteWeightSet* p = As<XPaletteWeightSet>(pSet->GetWeightSet()))
    g_nSink += p->GetIndices().GetCount() == p->GetWeight().GetCount();
}

// Drops the links of the classes whose references can form cycles,
// holding each instance while its links go.
void TakeApartAll() {
  Fuzz::TakeApart<XMultiTexCoordSet>(
      [](XMultiTexCoordSet* p) { p->GetTexCoordSets().Edit(0, kZymEditMF_EmptyToShared); });
  Fuzz::TakeApart<XMultiIndexSet>([](XMultiIndexSet* p) {
    p->SetPositionIndices(nullptr)->SetNormalIndices(nullptr)->SetColorIndices(nullptr)->SetTexCoordIndices(nullptr);
  });
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  {
    // A shape with an indexed strip set and every kind of vertex set.
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    ZymPtr<XIndexedTriangleStripSet> pSet(ZymCreate<XIndexedTriangleStripSet>());
    ZymPtr<XCoord3sSet_1uScale> pCoords(ZymCreate<XCoord3sSet_1uScale>());
    ZymPtr<XColor4ubSet> pColors(ZymCreate<XColor4ubSet>());
    ZymPtr<XMultiTexCoordSet> pLayers(ZymCreate<XMultiTexCoordSet>());
    ZymPtr<XTexCoord2fSet> pUv(ZymCreate<XTexCoord2fSet>());
    ZymPtr<XPaletteWeightSet> pWeights(ZymCreate<XPaletteWeightSet>());
    ZymPtr<XIndexSet> pIndices(ZymCreate<XIndexSet>());
    pCoords->SetFractionalBits(4);
    XVector3s* pCoord = pCoords->GetCoord().Edit(6);
    for (int16_t i = 0; i < 6; ++i) pCoord[i] = {i, (int16_t)(i * 16), (int16_t)-i};
    pColors->GetColor().Edit(6)[5] = {1, 2, 3, 128};
    pUv->GetTexCoord().Edit(6)[2] = {0.5f, 0.25f};
    pLayers->GetTexCoordSets().Append(pUv);
    pWeights->SetWeightCount(1);
    pWeights->GetWeight().Edit(6)[0] = 1.0f;
    pWeights->GetIndices().Edit(6);
    uint16_t* pIndex = pIndices->GetIndex().Edit(9);
    for (uint16_t i = 0; i < 9; ++i) pIndex[i] = (uint16_t)(i % 6);
    uint16_t* pLengths = pSet->GetStripLength().Edit(2);
    pLengths[0] = 5;
    pLengths[1] = 4;
    pSet->SetPrimitiveCount(2)->SetFlags(0x2);
    pSet->SetCoordSet(pCoords)->SetColorSet(pColors)->SetTexCoordSet(pLayers)->SetWeightSet(pWeights);
    pSet->SetIndexSet(pIndices);
    pShape->SetGeometry(pSet);
    seeds.push_back({"indexed-strips.moik", Fuzz::Archive(pShape)});
  }
  {
    // An interleaved geo-set with a multi-index set.
    ZymPtr<XInterleavedGeoSet> pSet(ZymCreate<XInterleavedGeoSet>());
    pSet->SetCoordFormat(kCoord3f)->SetColorFormat(kColor4ub)->SetStride(16)->SetColorOffset(12)->SetNumVertices(3);
    pSet->GetVertexData().Edit(48)[47] = 255;
    seeds.push_back({"interleaved.moik", Fuzz::Archive(pSet)});
    ZymPtr<XMultiIndexSet> pMulti(ZymCreate<XMultiIndexSet>());
    ZymPtr<XIndexSet8> pBytes(ZymCreate<XIndexSet8>());
    pBytes->GetIndex().Edit(3)[1] = 2;
    pMulti->SetPositionIndices(pBytes)->SetColorIndices(pBytes);
    seeds.push_back({"multi-index.moik", Fuzz::Archive(pMulti)});
  }
  {
    ZymPtr<XTriangleFanSet> pFans(ZymCreate<XTriangleFanSet>());
    ZymPtr<XCoord3fSet> pCoords(ZymCreate<XCoord3fSet>());
    pCoords->GetCoord().Edit(7)[6] = {1, 2, 3};
    uint16_t* pLengths = pFans->GetFanLength().Edit(2);
    pLengths[0] = 4;
    pLengths[1] = 3;
    pFans->SetPrimitiveCount(2)->SetCoordSet(pCoords);
    seeds.push_back({"fans.moik", Fuzz::Archive(pFans)});
  }
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_ARCHIVE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (pRoot && pRoot->GetClass()->IsA(&XContainer::c_class)) {
    XContainer* pContainer = static_cast<XContainer*>(pRoot);
    UseGeometry(pContainer);
    if (XShape* pShape = As<XShape>(pContainer)) UseGeometry(pShape->GetGeometry());
  }
  if (pRoot) pRoot->Release();
  TakeApartAll();
  return 0;
}

}  // namespace GeometryArchiveFuzz

ZYM_FUZZ_TARGET(GeometryArchive, GeometryArchiveFuzz::TestOneInput, GeometryArchiveFuzz::Initialize);
