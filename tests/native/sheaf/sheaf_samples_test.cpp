// The sample documents: what the generator tool wrote reads back as the
// documents themselves, in the form the name asks for, and the set covers
// what the tests and the demo rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"
#include "sheaf_samples/sheaf_samples.h"

namespace {

TEST(SheafSamples, ToolOutputReadsBackAsTheDocuments) {
    // The folder is set by the build, and the generator tool must have filled it before this test
    // runs.
    const std::filesystem::path folder(SBP_SHEAF_SAMPLES_DIR);
    for (const SheafSample& sample : SheafMakeSamples()) {
        const std::filesystem::path path = folder / sample.fileName;
        const SheafReadResult r = LoadSheafFile(path);
        // Stops the test at the first sample that cannot be read, since comparing its document
        // would say nothing more.
        ASSERT_TRUE(r.ok) << sample.fileName << ": " << r.error;
        EXPECT_EQ(r.document, sample.document) << sample.fileName;
        EXPECT_EQ(SheafFormForPath(path), sample.form) << sample.fileName;
        const SheafWriteResult written = WriteSheafFile(sample.document, sample.form);
        ASSERT_TRUE(written.ok);
        EXPECT_EQ(SheafDetectForm(written.bytes), sample.form) << sample.fileName;
    }
    // Nothing but the samples: no temporary file left behind.
    std::size_t files = 0;
    // Every entry is counted, including a subfolder, but the walk does not go down into one.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, SheafMakeSamples().size());
}

TEST(SheafSamples, CoverSizesUnitsOrientationsAndCounts) {
    std::set<std::int32_t> units;
    // Each flag is only ever raised, so one fitting sample anywhere in the set is enough. The
    // conditional assignments below choose one of two flags and set that one.
    bool landscape = false, portrait = false, mixed = false, withoutPaper = false,
         allWithoutPaper = false, binary = false, text = false;
    std::size_t most = 0;
    for (const SheafSample& s : SheafMakeSamples()) {
        EXPECT_EQ(SheafValidateDocument(s.document), "") << s.fileName;
        (s.form == SheafForm::kBinary ? binary : text) = true;
        most = std::max(most, s.document.sheets.size());
        // Starts afresh for each document, so that mixed means different sizes within one
        // document. The units are not part of the pair: equal numbers in different units count as
        // one size.
        std::set<std::pair<double, double>> sizes;
        bool anyPaper = false;
        for (const SheafSheet& sheet : s.document.sheets) {
            EXPECT_FALSE(sheet.content.empty()) << s.fileName;
            EXPECT_FALSE(sheet.markup.shapes.empty()) << s.fileName;
            if (!sheet.paper) {
                withoutPaper = true;
                // Skips the rest of the loop, which reads the paper and needs it to be present.
                continue;
            }
            anyPaper = true;
            units.insert(sheet.paper->unitsCode);
            sizes.insert({sheet.paper->firstExtent, sheet.paper->secondExtent});
            (sheet.paper->firstExtent > sheet.paper->secondExtent ? landscape : portrait) = true;
        }
        mixed = mixed || sizes.size() > 1;
        // Raised by a document in which no sheet has paper, a stricter case than a single sheet
        // without it.
        allWithoutPaper = allWithoutPaper || !anyPaper;
    }
    // Exact equality: a sample with a further units code fails here just as a missing one does.
    EXPECT_EQ(units, (std::set<std::int32_t>{-1, 0, 1, 2}));
    EXPECT_TRUE(landscape && portrait && mixed && withoutPaper && allWithoutPaper);
    EXPECT_TRUE(binary && text);
    EXPECT_GE(most, 100u);
}

}  // namespace
