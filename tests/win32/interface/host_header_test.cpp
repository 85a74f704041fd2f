// The host header's records have the layout the module relies on.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "SheafBatchPrint.h"

// Checks the same record layout from C++, so that both languages are known to agree on it. The
// static assertions cover a selection of fields at compile time, and the test fetches the complete
// table from the C function and compares it with a written-out list.
static_assert(sizeof(CommonPrintProperties) == 112);
static_assert(sizeof(CBatchPrintProp) == 144);
static_assert(offsetof(CommonPrintProperties, printerName) == 4);
static_assert(offsetof(CommonPrintProperties, prnFileName) == 12);
static_assert(offsetof(CommonPrintProperties, hpipExcludeEModel) == 20);
static_assert(offsetof(CommonPrintProperties, paperSize) == 44);
static_assert(offsetof(CommonPrintProperties, paperName) == 48);
static_assert(offsetof(CommonPrintProperties, copies) == 76);
static_assert(offsetof(CommonPrintProperties, fitToPaper) == 81);
static_assert(offsetof(CommonPrintProperties, printToScale) == 84);
static_assert(offsetof(CommonPrintProperties, useDefaultResolution) == 108);
static_assert(offsetof(CommonPrintProperties, printAsImage) == 109);
static_assert(offsetof(CBatchPrintProp, fileName) == 112);
static_assert(offsetof(CBatchPrintProp, sectionCount) == 124);
static_assert(offsetof(CBatchPrintProp, progressCount) == 132);
static_assert(offsetof(CBatchPrintProp, printDone) == 136);
static_assert(offsetof(CBatchPrintProp, printFailed) == 140);

// C linkage lets the linker match this name to the function compiled as C. The signature is
// repeated by hand, and the linker does not compare parameter types, so keep it equal to the
// definition.
extern "C" int HostHeaderLayoutFromC(unsigned* out, int capacity);

TEST(HostHeaderTest, CompilesAsCAndCarriesTheLayout) {
    // Sizes, then every field's offset in field order, as C sees them.
    const std::vector<unsigned> expected = {112, 144, 4,   8,   9,   10,  12,  16,  20,  24,  28,
                                            32,  36,  40,  44,  48,  52,  54,  56,  60,  64,  68,
                                            72,  76,  78,  79,  80,  81,  84,  88,  92,  96,  100,
                                            104, 108, 109, 112, 116, 120, 124, 128, 132, 136, 140};
    std::vector<unsigned> fromC(64, 0);
    // 64 slots leave room for the 44 values, and the resize drops the unused zeros. The comparison
    // thus covers the count too: one value more or less in the C table fails the test.
    fromC.resize(HostHeaderLayoutFromC(fromC.data(), static_cast<int>(fromC.size())));
    EXPECT_EQ(fromC, expected);
}
