// What tests of several groups share about the simulated host: the host codes
// of their scenes, the selection buffer read back by owner name, and host
// functions taken from its table.
#ifndef TESTS_SUPPORT_HOST_READBACK_H
#define TESTS_SUPPORT_HOST_READBACK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tkhost/host.h"

namespace tk_test {

// Host codes the test scenes use: item types (6 is what mode 1 collects) and
// feature types (955 and 1238 are the ones the prompt names).
constexpr int surface = 6;
constexpr int edge = 2;
constexpr int axis = 5;
constexpr int extrude = 955;
constexpr int form = 1238;
constexpr int round_feat = 917;

// One entry of the selection buffer, with its owner by name.
struct Sel {
    int type = 0;
    int id = 0;
    std::string owner;
    bool operator==(const Sel&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sel& s) {
    return os << "item(" << s.type << "," << s.id << "," << s.owner << ")";
}

inline std::vector<Sel> buffer_of(const tkhost::Host& host) {
    std::vector<Sel> out;
    for (const ProModelitem& item : host.selection_buffer())
        out.push_back({item.type, item.id, item.owner != nullptr ? item.owner->name : std::string("<none>")});
    return out;
}

// A host function taken from the host's own table, to call the host as an
// add-in would without going through one.
template <typename Fn>
Fn host_fn(const char* name) {
    const tk_host_entry* table = tkhost::Host::table();
    for (uint32_t i = 0; i < tkhost::Host::table_size(); ++i)
        if (std::string(table[i].name) == name) return reinterpret_cast<Fn>(table[i].fn);
    ADD_FAILURE() << "the host's table lacks " << name;
    return nullptr;
}

// Puts a selection of the item into the active host's selection buffer.
inline void preselect(const ProModelitem& item) {
    auto alloc = host_fn<ProError (*)(ProAsmcomppath*, ProModelitem*, ProSelection*)>("ProSelectionAlloc");
    auto add = host_fn<ProError (*)(ProSelection)>("ProSelbufferSelectionAdd");
    ASSERT_TRUE(alloc != nullptr && add != nullptr);
    ProModelitem copy = item;
    ProSelection sel = nullptr;
    ASSERT_EQ(alloc(nullptr, &copy, &sel), PRO_TK_NO_ERROR);
    ASSERT_EQ(add(sel), PRO_TK_NO_ERROR);
}

}  // namespace tk_test

#endif
