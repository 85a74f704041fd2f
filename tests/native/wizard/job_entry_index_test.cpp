// The index of the job's entries against the plain answer, a scan of every
// entry with the comparison ignoring case, through thousands of adds and
// removals (repeated keys, removed slots taken again, growth) and rebuilds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "contract/ordinal_case.h"
#include "model/job_entry_list.h"
#include "wizard/job_entry_index.h"

namespace {

using Pair = std::pair<std::wstring, std::wstring>;

bool ScanFinds(const std::vector<Pair>& entries, const Pair& wanted) {
    for (const Pair& entry : entries)
        if (SameIgnoringCase(entry.first, wanted.first) &&
            SameIgnoringCase(entry.second, wanted.second))
            return true;
    return false;
}

// A name and folder from a small alphabet, so that pairs meet again often
// and differ in case now and then.
Pair RandomPair(std::mt19937& random) {
    static const std::wstring names[] = {L"a.sheaf",
                                         L"A.SHEAF",
                                         L"\u00C4rger.sheaf",
                                         L"\u00E4rger.sheaf",
                                         L"l\u0131ste.sheaf",
                                         L"Liste.sheaf",
                                         L"\u03A3\u03C7\u03AD\u03B4\u03B9\u03BF",
                                         L"\u03C3\u03C7\u0388\u0394\u0399\u039F"};
    std::uniform_int_distribution<int> name(0, 7);
    std::uniform_int_distribution<int> folder(0, 40);
    const int f = folder(random);
    return {names[name(random)],
            (f % 2 ? L"C:\\PLANS\\" : L"C:\\plans\\") + std::to_wstring(f / 2)};
}

TEST(JobEntryIndexTest, AnswersAsAScanOfEveryEntryThroughAddsAndRemovals) {
    std::mt19937 random(20261226);
    CJobEntryIndex index;
    std::vector<Pair> entries;
    std::uniform_int_distribution<int> action(0, 9);
    for (int step = 0; step < 20000; ++step) {
        const int what = action(random);
        if (what < 5 || entries.empty()) {
            const Pair pair = RandomPair(random);
            index.Add(pair.first, pair.second);
            entries.push_back(pair);
        } else if (what < 8) {
            std::uniform_int_distribution<std::size_t> pick(0, entries.size() - 1);
            const std::size_t at = pick(random);
            index.Remove(entries[at].first, entries[at].second);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            const Pair probe = RandomPair(random);
            ASSERT_EQ(index.Contains(probe.first, probe.second), ScanFinds(entries, probe))
                << "step " << step;
        }
        ASSERT_EQ(index.entryCount(), entries.size());
    }
    // At the end, pairs of every kind: present, removed, never added.
    for (int i = 0; i < 2000; ++i) {
        const Pair probe = RandomPair(random);
        EXPECT_EQ(index.Contains(probe.first, probe.second), ScanFinds(entries, probe));
    }
}

TEST(JobEntryIndexTest, ARebuildIndexesNamedEntriesAndCountsEveryOne) {
    CJobEntryList list;
    const wchar_t* names[] = {L"Tower.sheaf", nullptr, L"TOWER.SHEAF", L"Annex"};
    for (const wchar_t* name : names) {
        CBatchPrintProp entry;
        SetString(entry.fileName, name);
        SetString(entry.folder, L"C:\\Pl\u00E4ne");
        list.Append(entry);
    }
    CJobEntryIndex index;
    index.Add(L"old.sheaf", L"C:\\Old");
    index.Rebuild(list);
    EXPECT_EQ(index.entryCount(), 4u);
    EXPECT_FALSE(index.Contains(L"old.sheaf", L"C:\\Old")) << "a rebuild forgets the rest";
    EXPECT_TRUE(index.Contains(L"tower.sheaf", L"c:\\PL\u00C4NE"));
    EXPECT_TRUE(index.Contains(L"annex", L"C:\\Pl\u00E4ne"));
    EXPECT_FALSE(index.Contains(L"Annex", L"C:\\Plane"));
    // The same entry twice: one removal leaves the other.
    index.Remove(L"Tower.sheaf", L"C:\\Pl\u00E4ne");
    EXPECT_TRUE(index.Contains(L"Tower.sheaf", L"C:\\Pl\u00E4ne"));
    index.Remove(L"tower.SHEAF", L"C:\\pl\u00E4ne");
    EXPECT_FALSE(index.Contains(L"Tower.sheaf", L"C:\\Pl\u00E4ne"));
    EXPECT_EQ(index.entryCount(), 2u);
}

}  // namespace
