// Sheaf documents as files: saved whole or not at all, loaded by content,
// with a bound on what is read.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "native/sheaf/sheaf_test_documents.h"
#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"

namespace {

std::u8string AsciiU8(const std::string& s) { return {s.begin(), s.end()}; }

// A fresh folder with a space and a non-ASCII letter in its name, removed
// with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        path_ =
            std::filesystem::temp_directory_path() /
            std::filesystem::path(u8"sheaf file test \u00E9 " + AsciiU8(std::to_string(random())));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::size_t Entries() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(path_)) n += e.exists() ? 1 : 0;
        return n;
    }

  private:
    std::filesystem::path path_;
};

std::string Contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SheafFile, SavesAndLoadsBothFormsByContent) {
    TempFolder folder;
    const SheafDocument doc = EveryShapeDocument();
    for (SheafForm form : {SheafForm::kBinary, SheafForm::kText}) {
        // The extension does not decide how a file is read; its content does.
        const auto path =
            folder.Path() /
            std::filesystem::path(form == SheafForm::kText ? u8"Pl\u00E4n.sheaf" : u8"x.SHEAFX");
        std::string error = "stale";
        ASSERT_TRUE(SaveSheafFile(path, doc, form, error)) << error;
        EXPECT_EQ(error, "");
        const SheafReadResult r = LoadSheafFile(path);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.document, doc);
        const SheafWriteResult bytes = WriteSheafFile(doc, form);
        EXPECT_EQ(Contents(path), std::string(bytes.bytes.begin(), bytes.bytes.end()));
    }
    EXPECT_EQ(folder.Entries(), 2u);  // no temporary files left
    EXPECT_EQ(SheafFormForPath("a/b.SheafX"), SheafForm::kText);
    EXPECT_EQ(SheafFormForPath("a/b.sheaf"), SheafForm::kBinary);
    EXPECT_EQ(SheafFormForPath("a/b.sheafx.bak"), SheafForm::kBinary);
    EXPECT_EQ(SheafFormForPath(std::filesystem::path(u8"\u30B7.\u30B7\u30FC\u30C8")),
              SheafForm::kBinary);
    EXPECT_EQ(SheafFormForPath(std::filesystem::path(u8"\u30B7\u30FC\u30C8.sheafX")),
              SheafForm::kText);
}

TEST(SheafFile, AFailedSaveLeavesTheOldFileAsItWas) {
    TempFolder folder;
    const auto path = folder.Path() / "plan.sheaf";
    std::string error;
    ASSERT_TRUE(SaveSheafFile(path, EveryShapeDocument(), SheafForm::kBinary, error)) << error;
    const std::string before = Contents(path);

    SheafDocument bad = EveryShapeDocument();
    bad.sheets[0].paper->firstExtent = -1;
    EXPECT_FALSE(SaveSheafFile(path, bad, SheafForm::kBinary, error));
    EXPECT_NE(error.find("not positive"), std::string::npos) << error;
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(folder.Entries(), 1u);

    // A save over the file replaces it whole.
    SheafDocument other;
    other.sheets.emplace_back();
    ASSERT_TRUE(SaveSheafFile(path, other, SheafForm::kBinary, error)) << error;
    EXPECT_EQ(LoadSheafFile(path).document, other);
    EXPECT_EQ(folder.Entries(), 1u);

    EXPECT_FALSE(
        SaveSheafFile(folder.Path() / "missing" / "a.sheaf", other, SheafForm::kText, error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

TEST(SheafFile, LoadRefusesMissingEmptyAndOversizedFiles) {
    TempFolder folder;
    SheafReadResult r = LoadSheafFile(folder.Path() / "none.sheaf");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot be opened"), std::string::npos) << r.error;

    r = LoadSheafFile(folder.Path());  // a folder is no document
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error, "");

    const auto empty = folder.Path() / "empty.sheaf";
    std::ofstream(empty, std::ios::binary).close();
    r = LoadSheafFile(empty);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("not a Sheaf document"), std::string::npos) << r.error;

    // At the size limit a file is read (and refused for what it holds);
    // one byte beyond, it is refused for its size.
    const auto big = folder.Path() / "big.sheafx";
    {
        std::ofstream out(big, std::ios::binary);
        out << "<";
    }
    std::filesystem::resize_file(big, kSheafMaxFileBytes);
    r = LoadSheafFile(big);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.find("larger than"), std::string::npos) << r.error;
    std::filesystem::resize_file(big, kSheafMaxFileBytes + 1);
    r = LoadSheafFile(big);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("larger than the file size limit"), std::string::npos) << r.error;
}

}  // namespace
