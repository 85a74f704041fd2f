/*
 * Exercises the holder of a print record that two processes share by name: opening, storing,
 * reading the progress fields and letting go. The tests put a CSharedRecord over a fake shared
 * memory and play the other process by writing raw bytes or by holding the same name. The strings
 * in the record are plain pointers, which mean something in one process alone, so the holder may
 * free just the blocks it made itself. A record has to be opened before a store can succeed, and
 * closing clears the pointers it leaves behind.
 */
#include "handoff/shared_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "model/record_errors.h"
#include "platform/fake/fake_shared_memory.h"

namespace {

constexpr wchar_t kName[] = L"6F9619FF-8B86-D011-B42D-00C04FC964FF";

TEST(SharedRecordTest, AFreshRecordIsAllZeroAndStoresWhatItIsGiven) {
    FakeSharedMemory memory;
    CSharedRecord holder(memory);
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    EXPECT_FALSE(holder.Existed());
    const unsigned char* bytes = memory.Bytes(kName);
    // Stops at the first byte that differs; otherwise one bad record would report every byte.
    for (std::uint32_t i = 0; i < kSharedRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;

    CBatchPrintProp props;
    SetString(props.common.printerName, L"PDF");
    SetString(props.fileName, L"a.sheaf");
    props.progressCount = 5;
    ASSERT_TRUE(holder.StoreAll(props));
    EXPECT_EQ(holder.ProgressCount(), 5);
    EXPECT_STREQ(holder.Record()->common.printerName, L"PDF");
    EXPECT_STREQ(holder.Record()->fileName, L"a.sheaf");
    // The store leaves the first four bytes of the mapping as they were.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], 0) << "header byte " << i;
}

// The failure flag belongs to the printing side. A store from the host's record must not reset a
// failure already reported, while printDone is taken from the source.
TEST(SharedRecordTest, StoringAllKeepsTheFailureFlag) {
    FakeSharedMemory memory;
    CSharedRecord holder(memory);
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    holder.Record()->printFailed = 1;
    CBatchPrintProp props;
    props.printDone = true;
    holder.StoreAll(props);
    EXPECT_EQ(holder.PrintFailed(), 1);
    EXPECT_TRUE(holder.PrintDone());
}

TEST(SharedRecordTest, CreateOrMapFailureLeavesNoRecord) {
    FakeSharedMemory memory;
    CSharedRecord holder(memory);
    // The two failures are set one after the other, because they leave different things to undo: a
    // failed create leaves nothing, a failed map leaves an open mapping that has to be closed.
    memory.failCreate = true;
    EXPECT_FALSE(OpenSharedRecord(holder, kName));
    EXPECT_FALSE(holder.HasView());
    memory.failCreate = false;
    memory.failMap = true;
    EXPECT_FALSE(OpenSharedRecord(holder, kName));
    EXPECT_FALSE(holder.HasView());
    EXPECT_EQ(memory.OpenMappings(), 0) << "the mapping is closed when mapping fails";
    // Without a view a store reports false and writes nowhere.
    EXPECT_FALSE(holder.StoreAll(CBatchPrintProp()));
    EXPECT_EQ(holder.Record(), nullptr);
}

TEST(SharedRecordTest, ForeignStringValuesAreNeverReadOrFreed) {
    FakeSharedMemory memory;
    // Holding the name first makes the record exist before the holder opens it. The variable has
    // to stay in scope, since it keeps the bytes alive.
    auto other = memory.HoldFromAnotherProcess(kName);
    // The other party left addresses that mean nothing in this process.
    auto* stale = reinterpret_cast<CBatchPrintProp*>(memory.Bytes(kName));
    stale->common.printerName = reinterpret_cast<wchar_t*>(0x1234);
    stale->fileName = reinterpret_cast<wchar_t*>(0x5678);
    stale->progressCount = 3;

    CSharedRecord holder(memory);
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    EXPECT_TRUE(holder.Existed());
    EXPECT_EQ(holder.ProgressCount(), 3) << "old contents are seen";

    // No file name is set, so the store must replace the foreign address with null and not leave
    // it in place.
    CBatchPrintProp props;
    SetString(props.common.printerName, L"PDF");
    holder.StoreAll(props);  // would free 0x1234 if it trusted the slot
    EXPECT_STREQ(holder.Record()->common.printerName, L"PDF");
    EXPECT_EQ(holder.Record()->fileName, nullptr);
    CloseSharedRecord(holder);  // would free 0x5678 if it trusted the slot
    EXPECT_FALSE(holder.HasView());
}

TEST(SharedRecordTest, CloseFreesOwnStringsAndUnmaps) {
    FakeSharedMemory memory;
    // Keeps the memory alive after the holder is gone, so that its bytes can still be read at the
    // end.
    auto other = memory.HoldFromAnotherProcess(kName);
    {
        CSharedRecord holder(memory);
        ASSERT_TRUE(OpenSharedRecord(holder, kName));
        CBatchPrintProp props;
        SetString(props.common.paperName, L"A4");
        SetString(props.pageSize, L"A1");
        holder.StoreAll(props);
    }  // destruction closes
    EXPECT_EQ(memory.views, 0);
    EXPECT_EQ(memory.OpenMappings(), 0);
    auto* left = reinterpret_cast<CBatchPrintProp*>(memory.Bytes(kName));
    EXPECT_EQ(left->common.paperName, nullptr) << "freed strings leave no dangling address";
    EXPECT_EQ(left->pageSize, nullptr);
}

// Source and target are the same memory here. The holder has to copy the texts before it frees its
// old blocks: paperName in the source still points at the holder's own "A4", which would otherwise
// be read after being freed.
TEST(SharedRecordTest, ARecordPassedFromTheSharedRecordItselfArrivesWhole) {
    FakeSharedMemory memory;
    auto hostSide = memory.HoldFromAnotherProcess(kName);
    CSharedRecord holder(memory);
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    CBatchPrintProp first;
    SetString(first.common.printerName, L"Old printer");
    SetString(first.common.paperName, L"A4");
    ASSERT_TRUE(holder.StoreAll(first));

    // The host writes its own choice into the record and passes the record.
    auto* mapped = reinterpret_cast<CBatchPrintProp*>(memory.Bytes(kName));
    wchar_t hostName[] = L"Host PDF";
    // This overwrites the pointer to the holder's "Old printer" block. The holder can free that
    // block later just because it keeps track of its own strings apart from the record.
    mapped->common.printerName = hostName;
    mapped->common.copies = 4;
    ASSERT_TRUE(holder.StoreAll(*mapped));

    const CBatchPrintProp* record = holder.Record();
    ASSERT_NE(record->common.printerName, nullptr) << "the host's printer name arrives";
    EXPECT_STREQ(record->common.printerName, L"Host PDF");
    EXPECT_NE(record->common.printerName, hostName) << "as a copy of the module's own";
    EXPECT_STREQ(record->common.paperName, L"A4");
    EXPECT_EQ(record->common.copies, 4);
    // The old printer name's block is freed (the leak check sees it otherwise);
    // the copy is freed at close and the host's own text is never touched.
    CloseSharedRecord(holder);
    EXPECT_STREQ(hostName, L"Host PDF");
    EXPECT_EQ(mapped->common.printerName, nullptr);

    // The same holder can be opened again after a close, and StoreCommon must handle a source
    // inside the record in the same way as StoreAll.
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    CommonPrintProperties common;
    SetString(common.paperName, L"A2");
    ASSERT_TRUE(holder.StoreCommon(common));
    mapped->common.paperName = hostName;
    ASSERT_TRUE(holder.StoreCommon(mapped->common));
    EXPECT_STREQ(holder.Record()->common.paperName, L"Host PDF");
}

// Bytes another process may leave in the progress fields.
TEST(SharedRecordTest, ProgressFlagsCountOnlyAsTheValueOne) {
    FakeSharedMemory memory;
    auto printing = memory.HoldFromAnotherProcess(kName);
    CSharedRecord holder(memory);
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    unsigned char* bytes = memory.Bytes(kName);
    const std::size_t done = offsetof(CBatchPrintProp, printDone);
    const std::size_t failed = offsetof(CBatchPrintProp, printFailed);

    // Any byte may turn up here, since another process writes it. Reading it as a plain bool would
    // take 2 or 0xFF for true.
    for (unsigned char byte : {0x02, 0xFF, 0x00}) {
        bytes[done] = byte;
        EXPECT_FALSE(holder.PrintDone()) << int(byte);
    }
    bytes[done] = 1;
    EXPECT_TRUE(holder.PrintDone());

    // The whole 32-bit value is compared: 0x101 has a low byte of 1 and is still no failure.
    // PrintFailed returns the value as it stands, Failed gives the verdict.
    for (std::int32_t value : {2, 255, -1, 0x101, 0}) {
        std::memcpy(bytes + failed, &value, sizeof(value));
        EXPECT_FALSE(holder.Failed()) << value;
        EXPECT_EQ(holder.PrintFailed(), value);
    }
    const std::int32_t one = 1;
    std::memcpy(bytes + failed, &one, sizeof(one));
    EXPECT_TRUE(holder.Failed());

    // A store copies the host's flags as 0 or 1, and leaves printDone as the
    // source says it: any non-zero byte of a host record is true.
    CBatchPrintProp host;
    // Written through a byte pointer, because an assignment to the bool would already make it 1.
    // The offset of collate within the common part is used for the whole record, which relies on
    // that part lying at its start.
    reinterpret_cast<unsigned char*>(&host)[done] = 0xFF;
    reinterpret_cast<unsigned char*>(&host)[offsetof(CommonPrintProperties, collate)] = 2;
    ASSERT_TRUE(holder.StoreAll(host));
    EXPECT_EQ(bytes[done], 1);
    EXPECT_EQ(bytes[offsetof(CommonPrintProperties, collate)], 1);

    bytes[done] = 0;
    holder.SetPrintDone();
    EXPECT_EQ(bytes[done], 1) << "the module writes 1";
}

TEST(SharedRecordTest, AStoreThatRunsOutOfMemoryLeavesTheRecordAsItWas) {
    FakeSharedMemory memory;
    CSharedRecord holder(memory);
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    CBatchPrintProp first;
    SetString(first.common.printerName, L"PDF");
    SetString(first.fileName, L"a.sheaf");
    holder.StoreAll(first);

    CBatchPrintProp next;
    SetString(next.common.printerName, L"Plotter");
    SetString(next.fileName, L"b.sheaf");
    // Set after both records have their strings, so that the allocations inside StoreAll are the
    // ones that fail.
    SetStringBlockAllocatorForTesting([](std::size_t) -> wchar_t* { return nullptr; });
    EXPECT_THROW(holder.StoreAll(next), COutOfMemoryError);
    // The allocator is a setting for the whole program and has to be put back before any other
    // string is made.
    SetStringBlockAllocatorForTesting(nullptr);
    // Both old strings are still there and readable, so the new texts have to be allocated before
    // an old one is freed or replaced.
    EXPECT_STREQ(holder.Record()->common.printerName, L"PDF");
    EXPECT_STREQ(holder.Record()->fileName, L"a.sheaf");
}

}  // namespace
