// The writer and the reader keep the same limits: a job that saves loads
// again with the same values, and a job the reader would refuse is never
// written (the old file stays). Each limit is tried from both sides.
#include <gtest/gtest.h>

#include <functional>

#include "jobfile/job_file_text.h"
#include "native/jobfile/job_file_fixture.h"

namespace {

using job_file_limits::kMaxFileBytes;
using job_file_limits::kMaxValueLength;

constexpr wchar_t kJobPath[] = L"C:\\Jobs\\a.bpj";
const std::string kOldFile = "<configuration_file/>\n";

// count copies of piece.
std::wstring Repeat(const std::wstring& piece, std::size_t count) {
    std::wstring text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// A character outside the basic plane: one character, two UTF-16 units.
const std::wstring kClef = L"\U0001D11E";

struct Field {
    const char* name;
    std::function<void(CBatchPrintProp&, const std::wstring&)> set;
    std::function<std::wstring(const CBatchPrintProp&)> get;
};

std::wstring Text(const wchar_t* value) { return value != nullptr ? value : L""; }

// Every text the file stores; the file name is the whole "FileName" value.
std::vector<Field> TextFields() {
    return {
        {"FileName",
         [](CBatchPrintProp& e, const std::wstring& v) {
             // "C:\" and the rest as the document's name.
             SetString(e.folder, L"C:");
             SetString(e.fileName, v.substr(3).c_str());
         },
         [](const CBatchPrintProp& e) { return Text(e.folder) + L"\\" + Text(e.fileName); }},
        {"PageSize",
         [](CBatchPrintProp& e, const std::wstring& v) { SetString(e.pageSize, v.c_str()); },
         [](const CBatchPrintProp& e) { return Text(e.pageSize); }},
        {"PrinterName",
         [](CBatchPrintProp& e, const std::wstring& v) { SetPrinterName(e.common, v.c_str()); },
         [](const CBatchPrintProp& e) { return Text(e.common.printerName); }},
        {"Print_Range_Str",
         [](CBatchPrintProp& e, const std::wstring& v) { SetPrintRangeStr(e.common, v.c_str()); },
         [](const CBatchPrintProp& e) { return Text(e.common.printRangeStr); }},
        {"PaperName",
         [](CBatchPrintProp& e, const std::wstring& v) { SetPaperName(e.common, v.c_str()); },
         [](const CBatchPrintProp& e) { return Text(e.common.paperName); }},
        {"HPIPPaperName",
         [](CBatchPrintProp& e, const std::wstring& v) { SetHpipPaperName(e.common, v.c_str()); },
         [](const CBatchPrintProp& e) { return Text(e.common.hpipPaperName); }},
    };
}

class JobFileLimitsTest : public JobFileTest {
  protected:
    // A job file the job had before the save under test.
    void StartFromOldFile() {
        state.jobEntries.RemoveAll();
        fs.AddFile(kJobPath, kOldFile);
        state.jobFilePath = kJobPath;
    }

    // Entries of long plain values, the last one sized so the file is exactly
    // bytes long.
    void FillJobOfSize(std::size_t bytes) {
        auto sizeOf = [&]() {
            EXPECT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\measure.bpj", false));
            return FileText(L"C:\\Jobs\\measure.bpj").size();
        };
        state.jobEntries.RemoveAll();
        CBatchPrintProp entry = MakeEntry(L"C:\\Plans", L"Tower.sheaf");
        SetPrintRangeStr(entry.common, std::wstring(kMaxValueLength, L'x').c_str());
        state.jobEntries.Append(entry);
        const std::size_t one = sizeOf();
        state.jobEntries.Append(entry);
        const std::size_t perEntry = sizeOf() - one;
        const std::size_t root = one - perEntry;
        // An entry without the long value, to make up the rest.
        const std::size_t bare = perEntry - kMaxValueLength;
        const std::size_t full = (bytes - root - bare) / perEntry;
        while (state.jobEntries.Size() < full) state.jobEntries.Append(entry);
        const std::size_t rest = bytes - root - bare - full * perEntry;
        ASSERT_LE(rest, 2 * kMaxValueLength);
        CBatchPrintProp last = MakeEntry(L"C:\\Plans", L"Tower.sheaf");
        const std::size_t inRange = std::min(rest, kMaxValueLength);
        SetPrintRangeStr(last.common, std::wstring(inRange, L'y').c_str());
        SetPaperName(last.common, std::wstring(rest - inRange, L'z').c_str());
        state.jobEntries.Append(last);
    }
};

TEST_F(JobFileLimitsTest, EveryTextSavesAndLoadsUpToTheLimitAndNotBeyond) {
    struct Value {
        const char* name;
        std::wstring text;
        bool saves;
    };
    const std::wstring plain(kMaxValueLength - 6, L'x');
    // FileName takes "C:\" + name + ".sheaf": values are sized to the whole text.
    const std::vector<Value> values = {
        {"10,000 ampersands", L"C:\\" + Repeat(L"&", 10000 - 9) + L".sheaf", true},
        {"ampersands at the limit", L"C:\\" + Repeat(L"&", kMaxValueLength - 9) + L".sheaf", true},
        {"every escaped character at the limit",
         L"C:\\" + Repeat(L"&<>\"\t\n\r'", (kMaxValueLength - 9) / 8) +
             std::wstring((kMaxValueLength - 9) % 8, L'&') + L".sheaf",
         true},
        {"outside the basic plane at the limit",
         L"C:\\" + Repeat(kClef, kMaxValueLength - 9) + L".sheaf", true},
        {"plain text at the limit", L"C:\\" + plain.substr(3) + L".sheaf", true},
        {"ampersands one over the limit", L"C:\\" + Repeat(L"&", kMaxValueLength - 8) + L".sheaf",
         false},
        {"outside the basic plane one over",
         L"C:\\" + Repeat(kClef, kMaxValueLength - 8) + L".sheaf", false},
        {"plain text one over", L"C:\\" + plain.substr(3) + L"x.sheaf", false},
    };
    for (const Field& field : TextFields()) {
        for (const Value& value : values) {
            SCOPED_TRACE(std::string(field.name) + ": " + value.name);
            StartFromOldFile();
            CBatchPrintProp entry = MakeEntry(L"C:\\Plans", L"Tower.sheaf");
            field.set(entry, value.text);
            ASSERT_EQ(field.get(entry), value.text);
            state.jobEntries.Append(entry);

            const bool saved = jobFile.SaveJobFile(kJobPath, false);
            ASSERT_EQ(saved, value.saves);
            if (!saved) {
                EXPECT_EQ(FileText(kJobPath), kOldFile);
                EXPECT_EQ(state.jobFilePath, kJobPath);
                continue;
            }
            EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);
            state.jobEntries.RemoveAll();
            ASSERT_EQ(jobFile.LoadJobFile(kJobPath), 1);
            EXPECT_TRUE(field.get(state.jobEntries.At(0)) == value.text);
        }
    }
}

TEST_F(JobFileLimitsTest, AFileAtTheSizeLimitSavesAndLoadsAndOneByteMoreDoesNot) {
    FillJobOfSize(kMaxFileBytes);
    fs.AddFile(kJobPath, kOldFile);
    ASSERT_TRUE(jobFile.SaveJobFile(kJobPath, false));
    ASSERT_EQ(FileText(kJobPath).size(), kMaxFileBytes);
    const std::size_t entries = state.jobEntries.Size();
    EXPECT_EQ(jobFile.LoadJobFile(kJobPath), static_cast<int>(entries));

    // One more character in the last value: refused, the file on disk stays.
    const std::string atLimit = FileText(kJobPath);
    CBatchPrintProp& last = state.jobEntries.At(entries - 1);
    SetPrintRangeStr(last.common, (Text(last.common.printRangeStr) + L"y").c_str());
    fs.AddFile(kJobPath, kOldFile);
    EXPECT_FALSE(jobFile.SaveJobFile(kJobPath, false));
    EXPECT_EQ(FileText(kJobPath), kOldFile);
    // The reader refuses that size too.
    fs.AddFile(kJobPath, atLimit + "\n");
    EXPECT_EQ(jobFile.LoadJobFile(kJobPath), 0);
}

TEST_F(JobFileLimitsTest, TheSizeLimitHoldsForTheTextTheParserGets) {
    // Latin-1 letters beyond ASCII take two bytes each as UTF-8: a file
    // within the limit whose text for the parser is not.
    const std::string umlauts(30000, '\xFC');
    auto latin1Job = [&](std::size_t entries) {
        std::string elements;
        for (std::size_t i = 0; i < entries; ++i)
            elements += EntryElement({{"PrinterName", umlauts}});
        return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><configuration_file>" + elements +
               "</configuration_file>";
    };
    const std::size_t over = kMaxFileBytes / umlauts.size() * 9 / 16;
    const std::string tooLong = latin1Job(over);
    ASSERT_LT(tooLong.size(), kMaxFileBytes);
    ASSERT_GT(2 * tooLong.size(), kMaxFileBytes + kMaxFileBytes / 16);
    EXPECT_EQ(LoadBytes(tooLong, kJobPath), 0);
    EXPECT_EQ(LoadBytes(latin1Job(over / 2), kJobPath), static_cast<int>(over / 2));
}

TEST_F(JobFileLimitsTest, TheSilentRewriteNeverWritesAFileTheReaderRefuses) {
    // '>' is one byte as read and four as written: a file well within the
    // size limit whose rewrite would not be.
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    std::string elements = EntryElement({{"FileName", "C:\\Plans\\Issue"}, {"NoOfSections", "7"}});
    const std::string arrows(30000, '>');
    const std::size_t count = kMaxFileBytes / (4 * arrows.size()) + 10;
    for (std::size_t i = 0; i < count; ++i) elements += EntryElement({{"Print_Range_Str", arrows}});
    const std::string file = "<configuration_file>" + elements + "</configuration_file>";
    ASSERT_LT(file.size(), kMaxFileBytes);

    ASSERT_EQ(LoadBytes(file, kJobPath), static_cast<int>(count + 1));
    EXPECT_EQ(state.jobEntries.At(0).sectionCount, 1);
    // The recount could not be written back: the file stays as it was, and
    // still loads.
    EXPECT_EQ(FileText(kJobPath), file);
    EXPECT_FALSE(state.sectionCountChanged);
    EXPECT_EQ(jobFile.LoadJobFile(kJobPath), static_cast<int>(count + 1));

    // Within the limit, the rewrite is written and reads back.
    const std::string small =
        "<configuration_file>" +
        EntryElement({{"FileName", "C:\\Plans\\Issue"}, {"NoOfSections", "7"}}) +
        EntryElement({{"Print_Range_Str", arrows}}) + "</configuration_file>";
    ASSERT_EQ(LoadBytes(small, kJobPath), 2);
    const std::string rewritten = FileText(kJobPath);
    EXPECT_NE(rewritten, small);
    EXPECT_NE(rewritten.find("NoOfSections=\"1\""), std::string::npos);
    EXPECT_EQ(jobFile.LoadJobFile(kJobPath), 2);
    EXPECT_EQ(Text(state.jobEntries.At(1).common.printRangeStr), std::wstring(30000, L'>'));
}

TEST_F(JobFileLimitsTest, TheReaderCountsAValueAsItDecodes) {
    struct Case {
        const char* name;
        std::string value;
        int result;
    };
    const std::size_t max = kMaxValueLength;
    const std::vector<Case> cases = {
        {"escaped ampersands at the limit",
         [&] {
             std::string v;
             for (std::size_t i = 0; i < max; ++i) v += "&amp;";
             return v;
         }(),
         1},
        {"character references at the limit",
         [&] {
             std::string v;
             for (std::size_t i = 0; i < max; ++i) v += (i % 2 == 0 ? "&#10;" : "&#x1D11E;");
             return v;
         }(),
         1},
        {"line ends of CR LF at the limit",
         [&] {
             std::string v;
             for (std::size_t i = 0; i < max; ++i) v += "\r\n";
             return v;
         }(),
         1},
        {"plain text and one reference over the limit", std::string(max, 'x') + "&amp;", 0},
        {"plain text and one reference at the limit", std::string(max - 1, 'x') + "&amp;", 1},
        {"text outside ASCII at the limit",
         [&] {
             std::string v;
             for (std::size_t i = 0; i < max; ++i) v += "\xC3\xBC";
             return v;
         }(),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "<configuration_file>" + EntryElement({{"PrinterName", c.value}}) +
                                 "<t>" + c.value + "</t></configuration_file>";
        EXPECT_EQ(LoadBytes(text, kJobPath), c.result);
    }
}

}  // namespace
