// Host arrays: a header before the first element holds size, element size and
// growth step; the handle addresses the first element. Every live array is
// known by its handle, so a stale or foreign handle is refused, not followed.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "host_impl.h"

namespace tkhost {

namespace {

// Elements start exactly this many bytes into the block, so a handle is the block's address plus
// this offset. The handle itself can't be passed to free; the block address must be.
constexpr size_t header_size = sizeof(ArrayHeader);

void* handle_of(ArrayHeader* h) { return reinterpret_cast<char*>(h) + header_size; }

// Bytes for a block of `capacity` elements of `elem_size`, or 0 on overflow.
size_t block_bytes(int capacity, int elem_size) {
    size_t cap = static_cast<size_t>(capacity);
    size_t elem = static_cast<size_t>(elem_size);
    // The limit is tested by division because cap * elem could itself wrap around. The 0 returned
    // on overflow can't be mistaken for a real size, since a real one includes the header.
    if (elem != 0 && cap > (std::numeric_limits<size_t>::max() - header_size) / elem) return 0;
    return header_size + cap * elem;
}

}  // namespace

// The pointer is only looked up as a key and never read through, so a freed or foreign address
// gives null.
ArrayHeader* Host::Impl::array_header(const void* array) const {
    if (array == nullptr) return nullptr;
    auto it = arrays.find(array);
    return it == arrays.end() ? nullptr : it->second;
}

ProError Host::array_alloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array, ArrayOwner owner) {
    if (p_array == nullptr || n_objs < 0 || obj_size <= 0 || reallocation_size <= 0) return PRO_TK_BAD_INPUTS;
    // An empty array still gets room for one element: n_objs 0 gives size 0 and capacity 1.
    int capacity = n_objs > 0 ? n_objs : 1;
    size_t bytes = block_bytes(capacity, obj_size);
    if (bytes == 0) return PRO_TK_OUT_OF_MEMORY;
    void* block = std::calloc(1, bytes);
    if (block == nullptr) return PRO_TK_OUT_OF_MEMORY;
    auto* h = new (block) ArrayHeader;
    h->size = n_objs;
    h->elem_size = obj_size;
    h->growth = reallocation_size;
    h->capacity = capacity;
    h->owner = owner;
    h->serial = ++impl_->array_serial;
    void* handle = handle_of(h);
    impl_->arrays.emplace(handle, h);
    *p_array = handle;
    return PRO_TK_NO_ERROR;
}

ProError Host::array_resize(ProArray* p_array, int size) {
    if (p_array == nullptr || size < 0) return PRO_TK_BAD_INPUTS;
    ArrayHeader* h = impl_->array_header(*p_array);
    if (h == nullptr) return PRO_TK_BAD_INPUTS;
    // Shrinking keeps the block, the handle and the capacity. Elements past the new size are not
    // copied by a later enlargement, so they come back as zero bytes.
    if (size <= h->size) {
        h->size = size;
        return PRO_TK_NO_ERROR;
    }
    // Enlarging always moves the array, so a handle kept from before is stale.
    long long steps = (static_cast<long long>(size) + h->growth - 1) / h->growth;
    // Capacity is the size rounded up to a whole number of growth steps: size 7 with growth 3
    // makes 3 steps and capacity 9. If the rounding passes the int range, the exact size is used.
    long long capacity = steps * h->growth;
    if (capacity > std::numeric_limits<int>::max()) capacity = size;
    size_t bytes = block_bytes(static_cast<int>(capacity), h->elem_size);
    if (bytes == 0) return PRO_TK_OUT_OF_MEMORY;
    void* block = std::calloc(1, bytes);
    if (block == nullptr) return PRO_TK_OUT_OF_MEMORY;
    // The copied header carries element size, growth, owner and serial over, so the array keeps
    // its array# number in the log. Only size and capacity are set anew.
    std::memcpy(block, h, header_size + static_cast<size_t>(h->size) * static_cast<size_t>(h->elem_size));
    auto* moved = static_cast<ArrayHeader*>(block);
    moved->size = size;
    moved->capacity = static_cast<int>(capacity);
    // The old block is given up only now, after the new one exists; a failed allocation above
    // leaves the caller's array live and unchanged.
    impl_->arrays.erase(*p_array);
    std::free(h);
    void* handle = handle_of(moved);
    impl_->arrays.emplace(handle, moved);
    *p_array = handle;
    return PRO_TK_NO_ERROR;
}

ProError Host::array_free(ProArray* p_array, ArrayOwner owner) {
    if (p_array == nullptr) return PRO_TK_BAD_INPUTS;
    ArrayHeader* h = impl_->array_header(*p_array);
    // The owner must match, so an add-in's ProArrayFree cannot release an array that the host
    // owns.
    if (h == nullptr || h->owner != owner) return PRO_TK_BAD_INPUTS;
    impl_->arrays.erase(*p_array);
    std::free(h);
    *p_array = nullptr;
    return PRO_TK_NO_ERROR;
}

bool Host::array_live(ProArray array) const { return impl_->array_header(array) != nullptr; }

size_t Host::live_arrays(ArrayOwner owner) const {
    size_t n = 0;
    for (const auto& [handle, h] : impl_->arrays)
        if (h->owner == owner) ++n;
    return n;
}

std::string Host::Impl::render_array(const void* array) const {
    if (array == nullptr) return "null";
    const ArrayHeader* h = array_header(array);
    return h == nullptr ? "ptr" : "array#" + std::to_string(h->serial);
}

std::string Host::Impl::render_array_out(const void* p_array) const {
    if (p_array == nullptr) return "null";
    const ArrayHeader* h = array_header(*static_cast<void* const*>(p_array));
    return h == nullptr ? "&" : "&array#" + std::to_string(h->serial);
}

}  // namespace tkhost
