// Where the keys below HKEY_LOCAL_MACHINE live: Wine's registry of the prefix when Wine is
// there, else the store. Key names are full paths below the root with single backslashes.
#pragma once

#include <string>

#include "plat/registry.h"
#include "registry_store.h"

namespace plat::registry {

class Hive {
public:
    virtual ~Hive() = default;
    // ERROR_SUCCESS when the key exists, ERROR_FILE_NOT_FOUND when it does not.
    virtual LSTATUS OpenKey(const std::string& name) = 0;
    // Makes the key and its missing parents.
    virtual LSTATUS CreateKey(const std::string& name) = 0;
    // Sets the value, making the key when it is missing.
    virtual LSTATUS SetValue(const std::string& key, const std::string& name,
                             const Value& value) = 0;
    virtual LSTATUS QueryValue(const std::string& key, const std::string& name, Value& value) = 0;
};

Hive& StoreHive();
Hive& WineHive();

// Moves the keys of the store into Wine's registry, the store's file going once Wine has them.
// False when Wine did not take them; a store that cannot be read stays as it is.
bool CarryStoreIntoWine();

}  // namespace plat::registry
