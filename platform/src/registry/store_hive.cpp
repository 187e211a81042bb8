// The hive kept in the store's file: every operation reads the file, and every change writes it
// whole.
#include "registry_hive.h"

namespace plat::registry {
namespace {

// Holds no state between calls; the one static instance from StoreHive serves every caller.
class FileHive final : public Hive {
public:
    LSTATUS OpenKey(const std::string& name) override {
        std::optional<Store> store = Load();
        if (!store) {
            // An unreadable store gives ERROR_ACCESS_DENIED here, while QueryValue reports it as
            // not found.
            return ERROR_ACCESS_DENIED;
        }
        return store->contains(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }

    LSTATUS CreateKey(const std::string& name) override {
        std::optional<Store> store = Load();
        if (!store) {
            return ERROR_ACCESS_DENIED;
        }
        if (store->contains(name)) {
            return ERROR_SUCCESS;
        }
        // Every missing parent becomes a key of its own, as on Windows.
        for (std::size_t end = name.find('\\');; end = name.find('\\', end + 1)) {
            std::string level = name.substr(0, end);
            Key& key = (*store)[level];
            key.name = key.name.empty() ? level : key.name;
            if (end == std::string::npos) {
                break;
            }
        }
        return Save(*store) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }

    LSTATUS SetValue(const std::string& key, const std::string& name, const Value& value) override {
        std::optional<Store> store = Load();
        if (!store) {
            return ERROR_ACCESS_DENIED;
        }
        // A missing key is made here without its parents, unlike CreateKey.
        Key& stored = (*store)[key];
        stored.name = stored.name.empty() ? key : stored.name;
        // A value name differing only in case replaces the old value and keeps the old spelling.
        stored.values[name] = value;
        return Save(*store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
    }

    LSTATUS QueryValue(const std::string& key, const std::string& name, Value& value) override {
        std::optional<Store> store = Load();
        // A missing or unreadable store and a missing key both give ERROR_FILE_NOT_FOUND.
        if (!store || !store->contains(key)) {
            return ERROR_FILE_NOT_FOUND;
        }
        const auto& values = store->at(key).values;
        auto it = values.find(name);
        if (it == values.end()) {
            return ERROR_FILE_NOT_FOUND;
        }
        value = it->second;
        return ERROR_SUCCESS;
    }
};

}  // namespace

Hive& StoreHive() {
    static FileHive hive;
    return hive;
}

}  // namespace plat::registry
