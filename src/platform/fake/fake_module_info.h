/*
 * Answers module, version and resource queries from maps a test fills beforehand.
 * AddResourceModule ties a path to a handle, LoadResourceModule hands that handle out and notes it
 * in loaded, and FreeResourceModule removes it, so whatever remains in loaded has not been freed.
 */
#pragma once

#include <map>
#include <set>
#include <utility>

#include "platform/fake/fake_text.h"
#include "platform/module_info.h"

class FakeModuleInfo : public IModuleInfo {
  public:
    std::optional<std::wstring> ModuleFileName(ModuleHandle module) override {
        auto it = moduleFiles.find(module);
        if (it == moduleFiles.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::wstring> VersionText(const std::wstring& path,
                                            const std::wstring& subBlock) override {
        // The path is matched without regard to case, the sub-block exactly as written.
        auto it = versionTexts.find({fake::Folded(path), subBlock});
        if (it == versionTexts.end()) return std::nullopt;
        return it->second;
    }
    ModuleHandle LoadResourceModule(const std::wstring& path) override {
        // Noted before the lookup, so failed attempts and their order can be checked as well.
        loadAttempts.push_back(path);
        auto it = loadable.find(fake::Folded(path));
        if (it == loadable.end()) return 0;
        loaded.insert(it->second);
        return it->second;
    }
    void FreeResourceModule(ModuleHandle module) override { loaded.erase(module); }
    std::wstring LoadResourceString(ModuleHandle module, unsigned id) override {
        auto it = strings.find({module, id});
        return it == strings.end() ? std::wstring() : it->second;
    }

    // Set-up.
    void AddResourceModule(const std::wstring& path, ModuleHandle handle) {
        loadable[fake::Folded(path)] = handle;
    }

    std::map<ModuleHandle, std::wstring> moduleFiles;
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> versionTexts;
    std::map<std::wstring, ModuleHandle> loadable;
    std::map<std::pair<ModuleHandle, unsigned>, std::wstring> strings;
    std::vector<std::wstring> loadAttempts;
    // A set, not a count: after two loads of one handle a single free removes it.
    std::set<ModuleHandle> loaded;
};
