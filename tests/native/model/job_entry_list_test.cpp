/*
 * Exercises CJobEntryList with small entries that differ in their file name: growth, access by
 * index, removal, deep copies, failed copies and whole-list swaps. Entry builds the values, and
 * the list keeps copies with string blocks of their own. The out-of-memory test replaces the
 * string allocator for one scope, so its source entries have to exist before that scope begins.
 */
#include "model/job_entry_list.h"

#include <gtest/gtest.h>

#include "model/record_errors.h"

namespace {

CBatchPrintProp Entry(const wchar_t* name) {
    CBatchPrintProp e;
    SetString(e.fileName, name);
    return e;
}

TEST(JobEntryListTest, AppendSetAtAndAccess) {
    CJobEntryList list;
    EXPECT_EQ(list.Append(Entry(L"a.sheaf")), 0u);
    EXPECT_EQ(list.Append(Entry(L"b.sheaf")), 1u);
    // Writing past the end grows the list: with two entries stored, index 4 gives size 5 and
    // leaves slots 2 and 3 at their defaults.
    list.SetAt(4, Entry(L"e.sheaf"));
    ASSERT_EQ(list.Size(), 5u);
    EXPECT_STREQ(list.At(1).fileName, L"b.sheaf");
    EXPECT_EQ(list.At(2).fileName, nullptr) << "grown slots are default entries";
    EXPECT_EQ(list.At(3).common.orientation, 2);
    EXPECT_STREQ(list.At(4).fileName, L"e.sheaf");

    list.SetAt(0, Entry(L"z.sheaf"));
    EXPECT_STREQ(list.At(0).fileName, L"z.sheaf");
    list.RemoveAt(0);
    EXPECT_STREQ(list.At(0).fileName, L"b.sheaf");
    list.RemoveAll();
    EXPECT_TRUE(list.Empty());
}

TEST(JobEntryListTest, IndexOutsideTheListRaisesInvalidArgument) {
    CJobEntryList list;
    list.Append(Entry(L"a.sheaf"));
    EXPECT_THROW(list.At(1), CInvalidArgumentError);
    EXPECT_THROW(static_cast<const CJobEntryList&>(list).At(7), CInvalidArgumentError);
    EXPECT_THROW(list.RemoveAt(1), CInvalidArgumentError);
}

TEST(JobEntryListTest, StoredEntriesAreIndependentCopies) {
    CJobEntryList list;
    CBatchPrintProp e = Entry(L"a.sheaf");
    list.Append(e);
    SetString(e.fileName, L"changed.sheaf");
    EXPECT_STREQ(list.At(0).fileName, L"a.sheaf");
    EXPECT_NE(list.At(0).fileName, e.fileName);
}

wchar_t* FailingAllocator(std::size_t) { return nullptr; }

// Scope guard for the shared allocator hook: the destructor puts the normal allocator back, so
// later string copies work again.
class NoBlocks {
  public:
    NoBlocks() { SetStringBlockAllocatorForTesting(&FailingAllocator); }
    ~NoBlocks() { SetStringBlockAllocatorForTesting(nullptr); }
    NoBlocks(const NoBlocks&) = delete;
    NoBlocks& operator=(const NoBlocks&) = delete;
};

TEST(JobEntryListTest, StoringACopyThatCannotBeMadeChangesNothing) {
    CJobEntryList list;
    list.Append(Entry(L"a.sheaf"));
    list.Append(Entry(L"b.sheaf"));
    const CBatchPrintProp source = Entry(L"new.sheaf");
    {
        NoBlocks none;
        // Index 5 would need six slots, so the size check below shows that the copy is made before
        // the list grows.
        EXPECT_THROW(list.SetAt(5, source), COutOfMemoryError);
        EXPECT_THROW(list.SetAt(1, source), COutOfMemoryError);
        EXPECT_THROW(list.Append(source), COutOfMemoryError);
    }
    ASSERT_EQ(list.Size(), 2u) << "the list did not grow";
    EXPECT_STREQ(list.At(0).fileName, L"a.sheaf");
    EXPECT_STREQ(list.At(1).fileName, L"b.sheaf");
}

TEST(JobEntryListTest, SwapExchangesWholeLists) {
    CJobEntryList job;
    job.Append(Entry(L"a.sheaf"));
    // The address is kept to show later that the swap hands over the block itself.
    const wchar_t* block = job.At(0).fileName;
    CJobEntryList read;
    read.Append(Entry(L"x.sheaf"));
    read.Append(Entry(L"y.sheaf"));
    job.Swap(read);
    ASSERT_EQ(job.Size(), 2u);
    EXPECT_STREQ(job.At(1).fileName, L"y.sheaf");
    ASSERT_EQ(read.Size(), 1u);
    EXPECT_EQ(read.At(0).fileName, block) << "entries change lists without being copied";
}

}  // namespace
