/* The host header is usable from C. */
#include "SheafBatchPrint.h"

int HostHeaderCompilesAsC(void) {
    return (int)(sizeof(CBatchPrintProp) + sizeof(CommonPrintProperties));
}
