/*
 * Appends to a sheet's two lists, moving the by-value shape in and checking nothing.
 */
#include "sheaf/sheaf_document.h"

void SheafAddItem(SheafSheet& sheet, SheafShape shape, SheafColor color, double penWidth) {
    sheet.content.push_back(SheafItem{std::move(shape), color, penWidth});
}

void SheafAddMarkup(SheafSheet& sheet, SheafShape shape) {
    sheet.markup.shapes.push_back(std::move(shape));
}
