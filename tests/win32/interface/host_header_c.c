/* The host header is usable from C, and C sees the layout the module relies
 * on: the checks below are compiled by the C compiler. */
#include <stddef.h>

#include "SheafBatchPrint.h"

/* Pins the byte layout of the two host records from the C side, first at compile time and then at
   run time. The macro turns each expected offset into a static assertion whose message names the
   field, so a moved field stops the C build. HostHeaderLayoutFromC then hands out the sizes and
   offsets as the compiler computes them, without the expected numbers, and the C++ test compares
   that table with its own list. A new or moved field therefore has to be changed in the
   assertions, in the table and in the test's list, in the same order. */
#define SBP_C_LAYOUT(type, field, offset) \
    _Static_assert(offsetof(type, field) == (offset), #type "." #field " at " #offset)

/* The sizes catch what the offsets cannot: a field appended after printAsImage moves no offset in
   this record, but it can still grow it past 112 and push the batch fields along. */
_Static_assert(sizeof(CommonPrintProperties) == 112, "CommonPrintProperties is 112 bytes");
_Static_assert(sizeof(CBatchPrintProp) == 144, "CBatchPrintProp is 144 bytes");
/* printerName has only the four bytes from 4 to 8. It holds a string pointer, so these numbers can
   be met only in a build with 32-bit pointers. */
SBP_C_LAYOUT(CommonPrintProperties, printerName, 4);
/* The flags at 8, 9 and 10 lie one byte apart, so each of the first two must be a one-byte type. A
   four-byte BOOL in their place would shift the fields behind it. */
SBP_C_LAYOUT(CommonPrintProperties, usePrinterName, 8);
SBP_C_LAYOUT(CommonPrintProperties, useHPIP, 9);
SBP_C_LAYOUT(CommonPrintProperties, hostFlag, 10);
SBP_C_LAYOUT(CommonPrintProperties, prnFileName, 12);
SBP_C_LAYOUT(CommonPrintProperties, hpipMediaId, 16);
SBP_C_LAYOUT(CommonPrintProperties, hpipExcludeEModel, 20);
SBP_C_LAYOUT(CommonPrintProperties, hostValue, 24);
SBP_C_LAYOUT(CommonPrintProperties, hpipPaperName, 28);
SBP_C_LAYOUT(CommonPrintProperties, orientation, 32);
SBP_C_LAYOUT(CommonPrintProperties, printColor, 36);
SBP_C_LAYOUT(CommonPrintProperties, markupColor, 40);
SBP_C_LAYOUT(CommonPrintProperties, paperSize, 44);
SBP_C_LAYOUT(CommonPrintProperties, paperName, 48);
/* The paper length and width are two bytes each (52, 54), while the paperSizeWidth and
   paperSizeHeight pair takes four each (56, 60). */
SBP_C_LAYOUT(CommonPrintProperties, paperLength, 52);
SBP_C_LAYOUT(CommonPrintProperties, paperWidth, 54);
SBP_C_LAYOUT(CommonPrintProperties, paperSizeWidth, 56);
SBP_C_LAYOUT(CommonPrintProperties, paperSizeHeight, 60);
SBP_C_LAYOUT(CommonPrintProperties, pageRange, 64);
SBP_C_LAYOUT(CommonPrintProperties, printWhat, 68);
SBP_C_LAYOUT(CommonPrintProperties, printRangeStr, 72);
SBP_C_LAYOUT(CommonPrintProperties, copies, 76);
SBP_C_LAYOUT(CommonPrintProperties, collate, 78);
SBP_C_LAYOUT(CommonPrintProperties, reverseOrder, 79);
SBP_C_LAYOUT(CommonPrintProperties, useSheafPaperSize, 80);
SBP_C_LAYOUT(CommonPrintProperties, fitToPaper, 81);
/* The one-byte flags end with fitToPaper at 81, yet this field starts at 84 and not at 82: it
   begins on the next multiple of four. */
SBP_C_LAYOUT(CommonPrintProperties, printToScale, 84);
SBP_C_LAYOUT(CommonPrintProperties, printStyle, 88);
SBP_C_LAYOUT(CommonPrintProperties, printAlignment, 92);
SBP_C_LAYOUT(CommonPrintProperties, hostOption, 96);
SBP_C_LAYOUT(CommonPrintProperties, resolutionX, 100);
SBP_C_LAYOUT(CommonPrintProperties, resolutionY, 104);
SBP_C_LAYOUT(CommonPrintProperties, useDefaultResolution, 108);
SBP_C_LAYOUT(CommonPrintProperties, printAsImage, 109);
/* Offsets in CBatchPrintProp count from the start of the whole record. The first of its own fields
   sits at 112, exactly the size of the common part, so nothing lies between the two. */
SBP_C_LAYOUT(CBatchPrintProp, fileName, 112);
SBP_C_LAYOUT(CBatchPrintProp, folder, 116);
SBP_C_LAYOUT(CBatchPrintProp, pageSize, 120);
SBP_C_LAYOUT(CBatchPrintProp, sectionCount, 124);
SBP_C_LAYOUT(CBatchPrintProp, settingsLoaded, 128);
SBP_C_LAYOUT(CBatchPrintProp, progressCount, 132);
SBP_C_LAYOUT(CBatchPrintProp, printDone, 136);
SBP_C_LAYOUT(CBatchPrintProp, printFailed, 140);

/* The same layout as C computes it at run time, for the test's report:
 * sizes first, then the offsets in the order of the checks above. */
int HostHeaderLayoutFromC(unsigned* out, int capacity) {
    /* 44 values: 2 sizes, 34 common offsets and 8 batch offsets. The position in the array is the
       only label a value has, so reordering lines here breaks the comparison in the test. */
    const unsigned layout[] = {
        sizeof(CommonPrintProperties),
        sizeof(CBatchPrintProp),
        offsetof(CommonPrintProperties, printerName),
        offsetof(CommonPrintProperties, usePrinterName),
        offsetof(CommonPrintProperties, useHPIP),
        offsetof(CommonPrintProperties, hostFlag),
        offsetof(CommonPrintProperties, prnFileName),
        offsetof(CommonPrintProperties, hpipMediaId),
        offsetof(CommonPrintProperties, hpipExcludeEModel),
        offsetof(CommonPrintProperties, hostValue),
        offsetof(CommonPrintProperties, hpipPaperName),
        offsetof(CommonPrintProperties, orientation),
        offsetof(CommonPrintProperties, printColor),
        offsetof(CommonPrintProperties, markupColor),
        offsetof(CommonPrintProperties, paperSize),
        offsetof(CommonPrintProperties, paperName),
        offsetof(CommonPrintProperties, paperLength),
        offsetof(CommonPrintProperties, paperWidth),
        offsetof(CommonPrintProperties, paperSizeWidth),
        offsetof(CommonPrintProperties, paperSizeHeight),
        offsetof(CommonPrintProperties, pageRange),
        offsetof(CommonPrintProperties, printWhat),
        offsetof(CommonPrintProperties, printRangeStr),
        offsetof(CommonPrintProperties, copies),
        offsetof(CommonPrintProperties, collate),
        offsetof(CommonPrintProperties, reverseOrder),
        offsetof(CommonPrintProperties, useSheafPaperSize),
        offsetof(CommonPrintProperties, fitToPaper),
        offsetof(CommonPrintProperties, printToScale),
        offsetof(CommonPrintProperties, printStyle),
        offsetof(CommonPrintProperties, printAlignment),
        offsetof(CommonPrintProperties, hostOption),
        offsetof(CommonPrintProperties, resolutionX),
        offsetof(CommonPrintProperties, resolutionY),
        offsetof(CommonPrintProperties, useDefaultResolution),
        offsetof(CommonPrintProperties, printAsImage),
        offsetof(CBatchPrintProp, fileName),
        offsetof(CBatchPrintProp, folder),
        offsetof(CBatchPrintProp, pageSize),
        offsetof(CBatchPrintProp, sectionCount),
        offsetof(CBatchPrintProp, settingsLoaded),
        offsetof(CBatchPrintProp, progressCount),
        offsetof(CBatchPrintProp, printDone),
        offsetof(CBatchPrintProp, printFailed),
    };
    const int count = (int)(sizeof(layout) / sizeof(layout[0]));
    /* Stops at the smaller of the two limits. A capacity of zero or less writes nothing and leaves
       out untouched. */
    for (int i = 0; i < count && i < capacity; ++i) out[i] = layout[i];
    /* The full count is returned even when the copy was cut short: with a capacity of 10, out gets
       the first 10 values and the result is still 44. */
    return count;
}
