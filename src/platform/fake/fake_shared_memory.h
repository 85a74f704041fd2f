// Named memory shared between holders in one test, with failure injection.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/shared_memory.h"

// Two maps share ownership of each block: objects_ finds it by name, mappings_ by handle. Opening
// a name twice gives two handles to one block, so bytes written through one view show in the
// other.
class FakeSharedMemory : public ISharedMemory {
  public:
    MappingHandle CreateOrOpen(const std::wstring& name, std::uint32_t size,
                               bool& existed) override {
        if (failCreate) return 0;
        auto& object = objects_[name];
        // Indexing the map adds a null entry for a new name, which tells a new object from an
        // existing one. An existing object keeps its bytes and its size, and the size passed in is
        // ignored.
        existed = object != nullptr;
        if (!existed) object = std::make_shared<Block>(size);
        MappingHandle handle = next_++;
        mappings_[handle] = object;
        return handle;
    }
    void* MapView(MappingHandle mapping, std::uint32_t) override {
        if (failMap) return nullptr;
        auto it = mappings_.find(mapping);
        if (it == mappings_.end()) return nullptr;
        ++views;
        // Each view is the block's own memory, not a copy, so unmapping only has to lower the
        // count.
        return it->second->bytes.data();
    }
    void UnmapView(void*) override { --views; }
    void CloseMapping(MappingHandle mapping) override {
        auto it = mappings_.find(mapping);
        if (it == mappings_.end()) return;
        // Looked up while the iterator is still valid; the erase below would invalidate it.
        const std::wstring name = NameOf(it->second);
        mappings_.erase(it);
        // The object goes away with its last handle, as named memory does.
        if (objects_[name].use_count() == 1) objects_.erase(name);
    }

    // Another process holding the object: it then outlives the module's handles.
    std::shared_ptr<void> HoldFromAnotherProcess(const std::wstring& name,
                                                 std::uint32_t size = 256) {
        auto& object = objects_[name];
        if (object == nullptr) object = std::make_shared<Block>(size);
        return object;
    }
    unsigned char* Bytes(const std::wstring& name) {
        auto it = objects_.find(name);
        return it == objects_.end() ? nullptr : it->second->bytes.data();
    }
    int OpenMappings() const { return static_cast<int>(mappings_.size()); }

    bool failCreate = false;
    bool failMap = false;
    int views = 0;

  private:
    struct Block {
        explicit Block(std::uint32_t size) : bytes(size, 0) {}
        // Sized once, at construction, so pointers from MapView and Bytes stay valid as long as
        // the block lives.
        std::vector<unsigned char> bytes;
    };
    std::wstring NameOf(const std::shared_ptr<Block>& block) const {
        for (const auto& [name, object] : objects_)
            if (object == block) return name;
        return {};
    }
    std::map<std::wstring, std::shared_ptr<Block>> objects_;
    std::map<MappingHandle, std::shared_ptr<Block>> mappings_;
    MappingHandle next_ = 0x100;
};
