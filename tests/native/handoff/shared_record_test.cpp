#include "handoff/shared_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/fake/fake_shared_memory.h"

namespace {

constexpr wchar_t kName[] = L"6F9619FF-8B86-D011-B42D-00C04FC964FF";

TEST(SharedRecordTest, AFreshRecordIsAllZeroAndStoresWhatItIsGiven) {
    FakeSharedMemory memory;
    CSharedRecord holder(memory);
    ASSERT_TRUE(OpenSharedRecord(holder, kName));
    EXPECT_FALSE(holder.Existed());
    const unsigned char* bytes = memory.Bytes(kName);
    for (std::uint32_t i = 0; i < kSharedRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;

    CBatchPrintProp props;
    SetString(props.common.printerName, L"PDF");
    SetString(props.fileName, L"a.sheaf");
    props.progressCount = 5;
    ASSERT_TRUE(holder.StoreAll(props));
    EXPECT_EQ(holder.ProgressCount(), 5);
    EXPECT_STREQ(holder.Record()->common.printerName, L"PDF");
    EXPECT_STREQ(holder.Record()->fileName, L"a.sheaf");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], 0) << "header byte " << i;
}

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
    memory.failCreate = true;
    EXPECT_FALSE(OpenSharedRecord(holder, kName));
    EXPECT_FALSE(holder.HasView());
    memory.failCreate = false;
    memory.failMap = true;
    EXPECT_FALSE(OpenSharedRecord(holder, kName));
    EXPECT_FALSE(holder.HasView());
    EXPECT_EQ(memory.OpenMappings(), 0) << "the mapping is closed when mapping fails";
    EXPECT_FALSE(holder.StoreAll(CBatchPrintProp()));
    EXPECT_EQ(holder.Record(), nullptr);
}

TEST(SharedRecordTest, ForeignStringValuesAreNeverReadOrFreed) {
    FakeSharedMemory memory;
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

}  // namespace
