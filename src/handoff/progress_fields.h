// The progress fields of the shared record, as the printing instance leaves
// them. Another process writes them concurrently, so each is read and written
// whole, and their bytes are read as bytes: a flag counts only as the exact
// value the printing instance is told to write (1), never as a C++ bool.
#pragma once

#include <cstdint>

#include "model/print_properties.h"

std::int32_t ReadProgressCount(const CBatchPrintProp& record);
// printDone is the byte 1: printing is over. Any other byte is not.
bool ReadPrintDone(const CBatchPrintProp& record);
// printFailed is the number 1: printing failed. Any other value is not.
bool ReadPrintFailed(const CBatchPrintProp& record);
// The value of printFailed as stored.
std::int32_t ReadPrintFailedValue(const CBatchPrintProp& record);
// Writes the byte 1 into printDone (the user cancelled).
void WritePrintDone(CBatchPrintProp& record);
