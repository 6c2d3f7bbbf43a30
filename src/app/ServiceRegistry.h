#pragma once

#include "desktop/Lifecycle.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

// Process-wide objects keyed by their type, at most one per type, never removed. An object is
// started (its onInit hook, for a Lifecycle) on its first lookup; registering starts it too.
class ServiceRegistry {
public:
    // Registers `instance` under T and starts it. A T registered already stays, and the new
    // instance is dropped; the registered one is returned.
    template <typename T> T& put(std::shared_ptr<T> instance, bool permanent) {
        auto [it, inserted] = m_entries.try_emplace(std::type_index(typeid(T)));
        if (inserted) {
            it->second.instance = instance;
            it->second.permanent = permanent;
            if constexpr (std::is_base_of_v<Lifecycle, T>)
                it->second.lifecycle = instance.get();
        }
        start(it->second);
        return *static_cast<T*>(it->second.instance.get());
    }

    // The registered T, started now if this is its first lookup; null when none is registered.
    template <typename T> T* find() {
        auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end())
            return nullptr;
        start(it->second);
        return static_cast<T*>(it->second.instance.get());
    }

    template <typename T> bool isPermanent() const {
        auto it = m_entries.find(std::type_index(typeid(T)));
        return it != m_entries.end() && it->second.permanent;
    }

private:
    struct Entry {
        std::shared_ptr<void> instance;
        Lifecycle* lifecycle = nullptr;
        bool permanent = false;
        bool started = false;
    };
    static void start(Entry& entry) {
        if (entry.started)
            return;
        entry.started = true;
        if (entry.lifecycle) {
            entry.lifecycle->onInit();
            entry.lifecycle->initialised = true;
        }
    }

    std::unordered_map<std::type_index, Entry> m_entries;
};
