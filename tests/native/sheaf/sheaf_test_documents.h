// Small documents for the format tests: every shape kind, every units code,
// a sheet without paper, text outside the basic Latin range.
#pragma once

#include "sheaf/sheaf_document.h"

inline SheafDocument EveryShapeDocument() {
    SheafDocument doc;
    SheafSheet a;
    a.paper = SheafPaper{297, 210, kSheafUnitsMillimetres};
    SheafAddItem(a, SheafLine{{0, 0}, {297, 210}}, {10, 20, 30}, 0.35);
    SheafAddItem(a, SheafPolyline{{{1, 1}, {2.5, 3.25}, {-4, 1e-7}}}, {0, 128, 0}, 0);
    SheafAddItem(a, SheafRectangle{{10, 10}, {287, 200}}, {0, 0, 0}, 0.7);
    SheafAddItem(a, SheafArc{{50, 50}, 12.5, -90, 270}, {0, 0, 255}, 0.25);
    SheafAddItem(a, SheafFilledArea{{{0, 0}, {5, 0}, {5, 5}, {0, 5}}}, {200, 200, 0}, 0);
    SheafAddItem(a,
                 SheafText{{20, 20},
                           5,
                           "Gr\xC3\xBC\xC3\x9F"
                           "e & <Ma\xC3\x9F>"},
                 {1, 2, 3}, 0);
    a.markup.color = {255, 0, 0};
    a.markup.penWidth = 0.5;
    SheafAddMarkup(a, SheafText{{30, 30}, 3.5, "Check \"this\" 'now'"});
    SheafAddMarkup(a, SheafArc{{100, 100}, 10, 0, 360});
    doc.sheets.push_back(a);

    SheafSheet b;  // no paper, nothing on it
    doc.sheets.push_back(b);

    SheafSheet c;
    c.paper = SheafPaper{8.5, 11, kSheafUnitsInches};
    SheafAddItem(c, SheafLine{{0.1, 0.1}, {8.4, 10.9}}, {255, 255, 255}, 0.01);
    doc.sheets.push_back(c);

    SheafSheet d;
    d.paper = SheafPaper{59.4, 42, kSheafUnitsCentimetres};
    d.markup.color = {0, 0, 255};
    doc.sheets.push_back(d);

    SheafSheet e;
    e.paper = SheafPaper{400, 300, kSheafUnitsNone};
    doc.sheets.push_back(e);
    return doc;
}
