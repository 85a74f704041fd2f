// Which printer and paper the print settings dialog opens on, from the
// settings it starts from and what the spooler offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PaperOffer {
    std::int16_t id = 0;
    std::wstring name;
    std::int32_t width = 0;  // tenths of a millimetre
    std::int32_t height = 0;
};

// The destinations the dialog offers: the spooler's printers in their order,
// then "Publish to PDF". A spooler printer of that name (case ignored) is
// left out rather than listed twice: wherever the name is stored it means
// publishing, so such a queue could never be printed on from a job.
std::vector<std::wstring> DestinationChoices(const std::vector<std::wstring>& printers);

// The papers of "Publish to PDF", from the standard paper table, in its order.
std::vector<PaperOffer> PublishToPdfPapers();

// The printer named in the settings when the spooler has it (names compared
// exactly, then ignoring the case of ASCII letters), else the default
// printer, else the first; -1 when there is none.
int ChoosePrinter(const std::vector<std::wstring>& printers, const wchar_t* named,
                  const std::wstring& defaultPrinter);

// The paper with the settings' identifier, else the one with their name,
// else the printer's current paper, else the first; -1 when there is none.
int ChoosePaper(const std::vector<PaperOffer>& papers, std::int16_t id, const wchar_t* name,
                std::int16_t currentId);
