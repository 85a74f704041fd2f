// Hostile and odd job files, each a row: the result LoadJobFile gives, and
// whether the previous job is kept. The same table runs on both parsers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "jobfile/job_file_text.h"
#include "native/jobfile/job_file_fixture.h"

namespace {

std::string Job(const std::string& elements) {
    return "<configuration_file>" + elements + "</configuration_file>";
}

// Widens each ASCII character to two bytes by adding a zero high byte, before it for big endian
// and after it for little endian: "<" becomes 00 3C or 3C 00. Characters beyond ASCII would come
// out wrong, so callers pass ASCII only.
std::string Utf16(const std::string& ascii, bool bigEndian, bool bom) {
    std::string out;
    if (bom) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

// A file outside the job file that no load may read.
std::string SecretPath() {
#ifdef _WIN32
    return "C:/windows/temp/sbp_jobfile_secret.txt";
#else
    return "/tmp/sbp_jobfile_secret.txt";
#endif
}

std::string Repeat(std::size_t count, const std::string& element) {
    std::string text;
    // The rows repeat elements 100,000 times, so the space is reserved once instead of growing
    // step by step.
    text.reserve(count * element.size());
    for (std::size_t i = 0; i < count; ++i) text += element;
    return text;
}

// Puts one entry under depth levels of "n". Inside Job the root and the entry add two more levels,
// so a depth of kMaxDepth - 3 places the entry at level kMaxDepth - 1, and a depth of kMaxDepth
// places it at kMaxDepth + 2.
std::string Nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "<n>";
    text += EntryElement();
    for (std::size_t i = 0; i < depth; ++i) text += "</n>";
    return text;
}

struct Row {
    const char* name;
    std::string bytes;
    int result;              // of LoadJobFile
    // Null also skips the printer check for a row that does load, as with the value at the length
    // limit.
    const wchar_t* printer;  // of the first entry read, when result > 0
    // Unreadable files keep the previous job; a readable one replaces it
    // even when it holds no entry.
    bool keepsPrevious() const { return result == 0 && !readable; }
    // Needed because a result of 0 has two meanings: the file was refused, or it was read and held
    // no entries. Rows leave it false unless they mean the second.
    bool readable = false;
};

std::vector<Row> Rows() {
    const std::string entry = EntryElement();
    // Each entity repeats the one before it ten times, so lol9 stands for 10^8 copies of "lol",
    // about 300 MB from a short file. The row expects the file to be refused.
    const std::string laughs =
        "<!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
        "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
        "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
        "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
        "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
        "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
        "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">]>" +
        Job(EntryElement({{"PrinterName", "&lol9;"}}));
    // The entity points to the file that the load test writes, and is used both in an attribute
    // value and as element text, so that either way of expanding it is covered.
    const std::string external =
        "<!DOCTYPE configuration_file [<!ENTITY secret SYSTEM \"file://" + SecretPath() + "\">]>" +
        Job(EntryElement({{"PrinterName", "&secret;"}}) + "<Sheaf_File>&secret;</Sheaf_File>");
    // One character past the limit; the row at the limit drops a character with substr(1) to land
    // exactly on it.
    const std::string longValue(job_file_limits::kMaxValueLength + 1, 'v');
    const std::string fiftyMegabytes(50u * 1024u * 1024u, 'x');

    // Rows with a result above 0 show what the reader tolerates: another root name, entries nested
    // in other elements, numbers too large for 32 bits and booleans written as words. The encoding
    // rows pair up: byte 80 reads as U+0080 when ISO-8859-1 is declared but as U+20AC for
    // windows-1252. The half unit row adds a single byte to UTF-16 text, which leaves an odd
    // number of bytes.
    return {
        {"not XML", "this is not XML", 0, nullptr},
        {"empty", "", 0, nullptr},
        {"truncated mid-element", Job(entry).substr(0, 200), 0, nullptr},
        {"document type with external entity", external, 0, nullptr},
        {"document type, billion laughs", laughs, 0, nullptr},
        {"document type without entities", "<!DOCTYPE configuration_file>" + Job(entry), 0,
         nullptr},
        {"other markup declaration", Job(entry) + "<!ELEMENT x ANY>", 0, nullptr},
        {"attribute of 50 MB", Job(EntryElement({{"PrinterName", fiftyMegabytes}})), 0, nullptr},
        {"value beyond the length limit", Job(EntryElement({{"PrinterName", longValue}})), 0,
         nullptr},
        {"value at the length limit", Job(EntryElement({{"PrinterName", longValue.substr(1)}})), 1,
         nullptr},
        {"100,000 elements without attributes", Job(Repeat(100000, "<Sheaf_File/>")), 0, nullptr,
         true},
        {"100,000 entries, beyond the file size limit", Job(Repeat(100000, entry)), 0, nullptr},
        {"100,000 other elements and one entry", Job(Repeat(100000, "<x a='1'/>") + entry), 1,
         L"PDF"},
        {"nesting beyond the depth limit", Job(Nested(job_file_limits::kMaxDepth)), 0, nullptr},
        {"nesting within the depth limit", Job(Nested(job_file_limits::kMaxDepth - 3)), 1, L"PDF"},
        {"numbers beyond 32 bits", Job(EntryElement({{"Print_Style", "123456789012345678901"}})), 1,
         L"PDF"},
        {"booleans as words", Job(EntryElement({{"Collate", "True"}})), 1, L"PDF"},
        {"root of another name", "<jobs>" + entry + entry + "</jobs>", 2, L"PDF"},
        {"nested elements", Job("<group>" + entry + "<deeper>" + entry + "</deeper></group>"), 2,
         L"PDF"},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF" + Job(entry), 1, L"PDF"},
        {"UTF-8 with declaration",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n" + Job(entry), 1, L"PDF"},
        {"UTF-8 text outside ASCII",
         Job(EntryElement({{"PrinterName", "B\xC3\xBCro \xE5\x9B\xB3 \xF0\x9D\x84\x9E"}})), 1,
         L"B\u00FCro \u56F3 \U0001D11E"},
        {"UTF-8 that does not decode", Job(EntryElement({{"PrinterName", "B\xFCro"}})), 0, nullptr},
        {"UTF-8 overlong form", Job(EntryElement({{"PrinterName", "\xC0\xAF"}})), 0, nullptr},
        {"control character", Job(EntryElement({{"PrinterName", "a\x01"}})), 0, nullptr},
        {"UTF-16 LE with byte order mark",
         Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Job(entry), false, true), 1, L"PDF"},
        {"UTF-16 BE with byte order mark", Utf16(Job(entry), true, true), 1, L"PDF"},
        {"UTF-16 without byte order mark",
         Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Job(entry), false, false), 0,
         nullptr},
        {"UTF-16 cut in half a unit", Utf16(Job(entry), false, true) + "<", 0, nullptr},
        {"ISO-8859-1 declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
             Job(EntryElement({{"PrinterName", "B\xFCro \x80"}})),
         1, L"B\u00FCro \u0080"},
        {"windows-1252 declared",
         "<?xml version='1.0' encoding='Windows-1252'?>" +
             Job(EntryElement({{"PrinterName", "B\xFCro \x80"}})),
         1, L"B\u00FCro \u20AC"},
        {"windows-1252 byte it leaves undefined",
         "<?xml version='1.0' encoding='windows-1252'?>" +
             Job(EntryElement({{"PrinterName", "\x81"}})),
         0, nullptr},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>" + Job(entry), 0,
         nullptr},
        {"byte order mark against declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Job(entry), 0, nullptr},
        {"declaration of another version", "<?xml version=\"1.1\"?>" + Job(entry), 0, nullptr},
        {"declaration not at the start", " <?xml version=\"1.0\"?>" + Job(entry), 0, nullptr},
        {"unterminated comment", Job(entry) + "<!-- open", 0, nullptr},
        {"comments and processing instructions",
         "<!-- <!DOCTYPE x> --><?app data?>" + Job(entry + "<!-- c -->") + "\n", 1, L"PDF"},
    };
}

TEST_F(JobFileTest, BadInputGivesTheStatedResultAndNothingElse) {
    {
        // The inner block closes the stream before any row is loaded, so the content is on disk if
        // a parser follows the entity.
        std::ofstream secret(SecretPath(), std::ios::binary);
        secret << "SECRET-CONTENT";
    }
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        // Each row starts from the same one-entry job and path, because a row that loads replaces
        // both and would otherwise affect the next one.
        state.jobEntries.RemoveAll();
        state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Previous.sheaf"));
        state.jobFilePath = L"C:\\Jobs\\previous.bpj";
        const int result = LoadBytes(row.bytes, L"C:\\Jobs\\row.bpj");
        EXPECT_EQ(result, row.result);
        if (row.keepsPrevious()) {
            // Unreadable: the previous job and its path stay.
            ASSERT_EQ(state.jobEntries.Size(), 1u);
            EXPECT_STREQ(state.jobEntries.At(0).fileName, L"Previous.sheaf");
            EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\previous.bpj");
        } else {
            // A file that was read takes over the path even with no entries: the row of 100,000
            // empty elements ends with row.bpj as its path and an empty job.
            EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\row.bpj");
            EXPECT_EQ(state.jobEntries.Size(), static_cast<std::size_t>(row.result));
        }
        if (row.printer != nullptr && !state.jobEntries.Empty()) {
            EXPECT_STREQ(state.jobEntries.At(0).common.printerName, row.printer);
        }
        // Runs for every row, whatever its expected result, so content pulled in from the outside
        // file would show up here. The null test comes first because a std::wstring cannot be
        // built from a null pointer.
        for (const CBatchPrintProp& e : state.jobEntries) {
            const wchar_t* printer = e.common.printerName;
            EXPECT_TRUE(printer == nullptr ||
                        std::wstring(printer).find(L"SECRET") == std::wstring::npos);
        }
    }
    std::remove(SecretPath().c_str());
}

// Runs the rows with result 0 through CompareJobWithFile, which must tell an unreadable file from
// one that merely differs. The job in memory holds one entry, so the readable row without entries
// counts as changed.
TEST_F(JobFileTest, BadInputIsUnreadableForTheComparisonToo) {
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Tower.sheaf"));
    state.jobFilePath = L"C:\\Jobs\\row.bpj";
    for (const Row& row : Rows()) {
        // Rows that load entries are skipped, since the table does not say how their entries
        // compare with the job in memory.
        if (row.result != 0) continue;
        SCOPED_TRACE(row.name);
        // CompareJobWithFile takes no path, so the bytes go to the file that jobFilePath names,
        // each row replacing the one before.
        fs.AddFile(L"C:\\Jobs\\row.bpj", row.bytes);
        EXPECT_EQ(jobFile.CompareJobWithFile(),
                  row.readable ? CJobFile::JobChanged : CJobFile::JobFileUnreadable);
    }
}

}  // namespace
