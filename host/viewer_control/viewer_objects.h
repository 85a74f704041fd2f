// The control's object model: the document object with its check, the
// sections collection, each section and its paper. The document object and
// the collection read the control's state live, so after a failed open they
// report no document and no sections; a section keeps the document it was
// taken from, so it stays valid whatever the control opens next.
#pragma once

#include <memory>

#include "SheafViewerControl.h"
#include "sheaf/sheaf_document.h"

// What the control has open; shared with the objects it hands out.
struct ViewerState {
    std::shared_ptr<const SheafDocument> document;  // null: nothing usable is open
};

// Each returns a new object with one reference for the caller.
IMeridanDocument* NewDocumentObject(std::shared_ptr<const ViewerState> state);
IMeridanSections* NewSectionsObject(std::shared_ptr<const ViewerState> state);
IMeridanSection* NewSectionObject(std::shared_ptr<const SheafDocument> document,
                                  std::size_t sheetIndex);
IMeridanPaper* NewPaperObject(const SheafPaper& paper);
