// Host arrays: the handle addresses the elements, enlarging always moves the
// array, and a handle that is not a live array is refused, never followed.
#include <gtest/gtest.h>

#include "host_readback.h"
#include "tkhost/host.h"

namespace {

using tkhost::ArrayOwner;
using tkhost::Host;

// A handle is the address of the first element, so the test reads and writes through it as a plain
// int pointer. Any such pointer kept across an enlargement is therefore stale.
TEST(HostArrays, EnlargingMovesTheArrayAndKeepsItsElements) {
    Host host;
    ProArray a = nullptr;
    ASSERT_EQ(host.array_alloc(2, sizeof(int), 1, &a, ArrayOwner::addin), PRO_TK_NO_ERROR);
    static_cast<int*>(a)[0] = 11;
    static_cast<int*>(a)[1] = 22;
    ProArray before = a;
    // The resize gets the address of the handle because it rewrites it. The copy taken just before
    // is the only way to ask about the old place afterwards.
    ASSERT_EQ(host.array_resize(&a, 5), PRO_TK_NO_ERROR);
    EXPECT_NE(a, before) << "an enlarged array moves";
    EXPECT_FALSE(host.array_live(before)) << "the old handle is stale";
    EXPECT_TRUE(host.array_live(a));
    EXPECT_EQ(static_cast<int*>(a)[0], 11);
    EXPECT_EQ(static_cast<int*>(a)[1], 22);
    // Going from 2 to 5 elements, indices 0 and 1 are carried over and 2 to 4 are new, so index 4
    // checks the far end of the zeroed part.
    EXPECT_EQ(static_cast<int*>(a)[4], 0) << "new elements are zeroed";
    ProArray same = a;
    ASSERT_EQ(host.array_resize(&a, 3), PRO_TK_NO_ERROR);
    EXPECT_EQ(a, same) << "shrinking stays in place";
    EXPECT_EQ(host.array_free(&a, ArrayOwner::addin), PRO_TK_NO_ERROR);
    EXPECT_EQ(a, nullptr);
}

TEST(HostArrays, RefusesBadArgumentsAndHandles) {
    Host host;
    ProArray a = nullptr;
    // A count of 0 is a valid empty array, while an element size or a growth of 0 is refused even
    // when nothing is to be stored.
    struct Case {
        const char* name;
        int n, size, growth;
        bool ok;
    } cases[] = {
        {"empty", 0, 4, 1, true},         {"some elements", 3, 4, 10, true}, {"negative count", -1, 4, 1, false},
        {"zero element size", 0, 0, 1, false}, {"zero growth", 0, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProArray p = nullptr;
        // Comparing the status with success first reduces it to a bool, so the table fixes which
        // arguments are refused but not with which status.
        EXPECT_EQ(host.array_alloc(c.n, c.size, c.growth, &p, ArrayOwner::addin) == PRO_TK_NO_ERROR, c.ok);
        EXPECT_EQ(p != nullptr, c.ok) << "a refused allocation writes no handle";
        if (p != nullptr) host.array_free(&p, ArrayOwner::addin);
    }
    EXPECT_EQ(host.array_alloc(0, 4, 1, nullptr, ArrayOwner::addin), PRO_TK_BAD_INPUTS);

    ASSERT_EQ(host.array_alloc(1, 4, 1, &a, ArrayOwner::addin), PRO_TK_NO_ERROR);
    // Freeing sets the handle it is given to null. The copy keeps the old address, without which
    // the second free would only repeat the null handle case further down.
    ProArray copy = a;
    ASSERT_EQ(host.array_free(&a, ArrayOwner::addin), PRO_TK_NO_ERROR);
    EXPECT_EQ(host.array_free(&copy, ArrayOwner::addin), PRO_TK_BAD_INPUTS) << "no double free";
    int not_an_array[4] = {};
    // This address is non-null and readable, but the host never handed it out. It must be refused
    // by lookup and not by what lies in memory around it.
    ProArray foreign = &not_an_array[2];
    EXPECT_EQ(host.array_free(&foreign, ArrayOwner::addin), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(host.array_resize(&foreign, 3), PRO_TK_BAD_INPUTS);
    ProArray null_array = nullptr;
    EXPECT_EQ(host.array_free(&null_array, ArrayOwner::addin), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(host.array_free(nullptr, ArrayOwner::addin), PRO_TK_BAD_INPUTS);

    ProArray hosts = nullptr;
    ASSERT_EQ(host.array_alloc(1, 8, 1, &hosts, ArrayOwner::host), PRO_TK_NO_ERROR);
    EXPECT_EQ(host.array_free(&hosts, ArrayOwner::addin), PRO_TK_BAD_INPUTS) << "the host's array stays the host's";
    EXPECT_TRUE(host.array_live(hosts));
}

TEST(HostArrays, TracksLiveArraysByOwner) {
    Host host;
    ProArray a = nullptr, b = nullptr, v = nullptr;
    // Arrays without elements count as live too, until they are freed.
    host.array_alloc(0, 4, 1, &a, ArrayOwner::addin);
    host.array_alloc(0, 4, 1, &b, ArrayOwner::addin);
    host.array_alloc(0, 8, 1, &v, ArrayOwner::host);
    EXPECT_EQ(host.live_arrays(ArrayOwner::addin), 2u);
    EXPECT_EQ(host.live_arrays(ArrayOwner::host), 1u);
    // Growing from 0 to 100 elements gives the array a new address, so the old entry has to go
    // when the new one comes, or the count would be 3.
    host.array_resize(&a, 100);
    EXPECT_EQ(host.live_arrays(ArrayOwner::addin), 2u) << "a move is not a new array";
    host.array_free(&a, ArrayOwner::addin);
    EXPECT_EQ(host.live_arrays(ArrayOwner::addin), 1u);
}

TEST(HostArrays, CallsReachTheArraysThroughTheTable) {
    Host host;
    // The signatures are written out by hand because host_fn casts the table's pointer to whatever
    // type it is asked for. The compiler can't notice a mismatch.
    auto alloc = tk_test::host_fn<ProError (*)(int, int, int, ProArray*)>("ProArrayAlloc");
    auto size = tk_test::host_fn<ProError (*)(ProArray, int*)>("ProArraySizeGet");
    auto free_fn = tk_test::host_fn<ProError (*)(ProArray*)>("ProArrayFree");
    ASSERT_TRUE(alloc && size && free_fn);
    ProArray a = nullptr;
    ASSERT_EQ(alloc(3, 4, 1, &a), PRO_TK_NO_ERROR);
    int n = -1;
    EXPECT_EQ(size(a, &n), PRO_TK_NO_ERROR);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(free_fn(&a), PRO_TK_NO_ERROR);
    n = -1;
    ProArray stale = host.live_arrays(ArrayOwner::addin) == 0 ? reinterpret_cast<ProArray>(&n) : nullptr;
    EXPECT_EQ(size(stale, &n), PRO_TK_BAD_INPUTS);
    // The log names arrays by number and other pointers by a fixed word, so the expected text
    // holds no address and is the same in every run. The address of n shows as ptr, and -2 is
    // PRO_TK_BAD_INPUTS.
    std::vector<std::string> want = {"ProArrayAlloc(3, 4, 1, &) -> 0", "ProArraySizeGet(array#1, &) -> 0",
                                     "ProArrayFree(&array#1) -> 0", "ProArraySizeGet(ptr, &) -> -2"};
    std::vector<std::string> got;
    for (const tkhost::Call& c : host.calls()) got.push_back(c.str());
    EXPECT_EQ(got, want);
}

}  // namespace
