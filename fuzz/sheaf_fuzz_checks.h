// What every readable Sheaf document must allow, checked by the reader
// fuzzers: both writers take it, both readers give back the same document,
// and the renderer draws it at a finite place for every alignment.
#pragma once

#include <cmath>
#include <cstdlib>

#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_recording_canvas.h"
#include "sheaf/sheaf_renderer.h"

inline void CheckReadableDocument(const SheafDocument& document) {
    for (SheafForm form : {SheafForm::kBinary, SheafForm::kText}) {
        const SheafWriteResult written = WriteSheafFile(document, form);
        if (!written.ok) std::abort();
        const SheafReadResult back = ReadSheafFile(written.bytes);
        if (!back.ok || !(back.document == document)) std::abort();
    }
    SheafPageArea page{1000, 700, 20, 30, 950, 640, 11.8, 11.8};
    for (const SheafSheet& sheet : document.sheets) {
        for (std::int32_t alignment = 0; alignment <= 5; ++alignment) {
            const SheafPageTransform t = SheafComputePageTransform(
                SheafExtentOf(sheet), page, {alignment == 5, 250, alignment});
            CSheafRecordingCanvas canvas;
            SheafRenderOptions options;
            options.sheetMode = static_cast<SheafColorMode>(alignment % 3);
            SheafRenderSheet(sheet, t, options, canvas);
            for (const auto& call : canvas.calls)
                for (const SheafDevicePoint& p : call.points)
                    if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
        }
    }
}
