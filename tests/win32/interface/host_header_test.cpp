// The host header's records have the layout the module relies on.
#include <gtest/gtest.h>

#include <cstddef>

#include "SheafBatchPrint.h"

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

extern "C" int HostHeaderCompilesAsC(void);

TEST(HostHeaderTest, CompilesAsCAndCarriesTheLayout) {
    EXPECT_EQ(HostHeaderCompilesAsC(), 144 + 112);
}
