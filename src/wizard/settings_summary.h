// The printer settings page's one-line summary of a job entry: the list's
// seven columns, and the texts of columns 1 to 6. The words of columns 4, 5
// and 6 are the page's own English texts in every locale; only the column
// headings come from the resource module.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/print_properties.h"
#include "settings/resource_ids.h"

struct SettingsColumn {
    unsigned headingId;
    int width;
};

// Name, printer, copies, paper, print area, colours and alignment,
// orientation; all left-aligned.
inline constexpr std::array<SettingsColumn, 7> kSettingsColumns = {{
    {IDS_COLUMN_NAME, 140},
    {IDS_COLUMN_PRINTER, 100},
    {IDS_COLUMN_COPIES, 46},
    {IDS_COLUMN_PAPER, 70},
    {IDS_COLUMN_PRINT_AREA, 60},
    {IDS_COLUMN_COLOR, 130},
    {IDS_COLUMN_ORIENTATION, 82},
}};

// Images of bitmap 2005 for the name column.
inline constexpr int kSheafDocumentImage = 11;
inline constexpr int kOtherEntryImage = 1;

// A colour mode (0 colour, 1 black and white, 2 grayscale); empty for any
// other value.
std::wstring ColourModeText(std::int32_t mode);
// A print alignment 0 to 5; empty for any other value.
std::wstring AlignmentText(std::int32_t alignment);
// 1 portrait, 2 landscape; empty for any other value.
std::wstring OrientationText(std::int32_t orientation);

// The name column: the entry's file name (empty without one) and its image.
std::wstring EntryNameText(const CBatchPrintProp& entry);
int EntryImage(const CBatchPrintProp& entry);

// The texts of columns 1 to 6 for entry, in column order.
std::array<std::wstring, 6> SettingsSummary(const CBatchPrintProp& entry);
