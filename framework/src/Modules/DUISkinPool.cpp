/*
 * Keeps skins in named pools, each a reference-counted map from lower-case id to skin, filled from
 * XML elements whose children are created through the registry. GetSkin resolves "id" or "pool:id"
 * references through LookUpSkin and FindSkin. It remembers each result, null ones included, in a
 * bounded map that AddSkinPoolItem clears. UpdateSkins offers each change entry to every skin and
 * lists those that report success. The list is read by IsSkinUpdated and lasts until ForgetUpdated
 * or the next UpdateSkins.
 */
#include "DUISkinPool.h"

#include <algorithm>
#include "DMStringHelpers.h"

#include "DMApp.h"
#include "DMRegType.h"
#include "IDMLog.h"

namespace DM {
namespace {

// Beyond this many remembered references the answers start again.
constexpr std::size_t kMostAnswers = 1024;

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result is never empty.
std::vector<DMStringT> Split(const DMStringT& text, wchar_t separator) {
    std::vector<DMStringT> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != DMStringT::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

DMSmartPtrT<IDMSkin> DUISkinPool::CreateSkin(const DMXmlNode& definition) {
    IDMSkin* created = nullptr;
    DMStringT kind = definition.GetName();
    // The child element's name picks the registered skin class.
    if (DMApp::GetObjPtr()->CreateRegObj(&created, kind.c_str(), DMREG_Skin) != DM_ECODE_OK) {
        LOG_ERR(L"[mid](skinpool)类型无法解析！,请查看是否写错:%ls\n", kind.c_str());
        return {};
    }
    auto skin = DMSmartPtrT<IDMSkin>::Adopt(created);
    DMXmlNode node = definition;
    skin->InitDMData(node);
    // A skin that fails its own check is dropped and never stored.
    if (skin->IsValid() != DM_ECODE_OK) {
        LOG_ERR(L"[mid](skin)无效！,将自动移除:%ls\n", definition.Attribute(L"id").c_str());
        return {};
    }
    return skin;
}

void DUISkinPool::AddSkinPoolItem(const DMXmlNode& element) {
    DMStringT name = LowerCase(element.Attribute(L"name"));
    DMSmartPtrT<DMSkinPoolItem> pool;
    // A second element with the same name adds to the existing pool rather than replacing it.
    if (DMSmartPtrT<DMSkinPoolItem>* present = m_pools.Find(name)) {
        pool = *present;
    } else {
        pool = DMSmartPtrT<DMSkinPoolItem>::Adopt(new DMSkinPoolItem);
    }
    for (DMXmlNode child = element.FirstChild(); child.IsValid(); child = child.NextSibling()) {
        DMStringT id = LowerCase(child.Attribute(L"id"));
        if (id.empty()) {
            LOG_ERR(L"[mid](skin)未设置id,将自动忽视:%ls\n", child.GetName().c_str());
            continue;
        }
        // The first definition of an id wins; later duplicates are skipped without a log.
        if (pool->m_skins.Find(id)) {
            continue;
        }
        if (DMSmartPtrT<IDMSkin> skin = CreateSkin(child)) {
            pool->m_skins.SetAt(id, skin);
        }
    }
    m_pools.SetAt(name, pool);
    // Remembered answers may be null or come from another pool, and the new skins could change
    // either.
    m_answers.clear();
}

IDMSkin* DUISkinPool::FindSkin(const DMStringT& pool, const DMStringT& id, bool searchAll) {
    if (DMSmartPtrT<DMSkinPoolItem>* named = m_pools.Find(pool)) {
        if (DMSmartPtrT<IDMSkin>* skin = (*named)->m_skins.Find(id)) {
            return skin->get();
        }
    }
    IDMSkin* found = nullptr;
    // ForEach cannot stop early, so the found check keeps the first hit in the map's iteration
    // order.
    if (searchAll) {
        m_pools.ForEach([&](const DMStringT&, const DMSmartPtrT<DMSkinPoolItem>& item) {
            if (!found) {
                if (const DMSmartPtrT<IDMSkin>* skin = item->m_skins.Find(id)) {
                    found = skin->get();
                }
            }
        });
    }
    return found;
}

IDMSkin* DUISkinPool::GetSkin(const DMStringT& reference) {
    auto answered = m_answers.find(reference);
    if (answered != m_answers.end()) {
        return answered->second;
    }
    // Unlike the font pool, misses are remembered too, so a missing reference asked on every paint
    // does not rescan all pools.
    if (m_answers.size() >= kMostAnswers) {
        m_answers.clear();
    }
    IDMSkin* skin = LookUpSkin(reference);
    m_answers.emplace(reference, skin);
    return skin;
}

IDMSkin* DUISkinPool::LookUpSkin(const DMStringT& reference) {
    if (reference.empty()) {
        return nullptr;
    }
    std::vector<DMStringT> parts = Split(reference, L':');
    // "a:b:c" is rejected; "a:b" looks for id b in pool a and then in every pool; "b" searches
    // every pool.
    if (parts.size() > 2) {
        LOG_ERR(L"[mid]skin-%ls设置错误\n", reference.c_str());
        return nullptr;
    }
    DMStringT pool = parts.size() == 2 ? LowerCase(parts[0]) : DMStringT();
    return FindSkin(pool, LowerCase(parts.back()), true);
}

void DUISkinPool::UpdateSkins(const DMStringT& changes) {
    // Each call starts a fresh list, so only the last set of changes counts.
    m_updated.clear();
    // Empty entries, such as the one after a trailing ';', are skipped. A skin accepting two
    // entries is listed twice, which IsSkinUpdated tolerates.
    for (const DMStringT& entry : Split(changes, L';')) {
        if (entry.empty()) {
            continue;
        }
        m_pools.ForEach([&](const DMStringT&, const DMSmartPtrT<DMSkinPoolItem>& item) {
            item->m_skins.ForEach([&](const DMStringT&, const DMSmartPtrT<IDMSkin>& skin) {
                if (skin->UpdateSkin(entry.c_str()) == DM_ECODE_OK) {
                    m_updated.push_back(skin.get());
                }
            });
        });
    }
}

bool DUISkinPool::IsSkinUpdated(IDMSkin* skin) const {
    return std::find(m_updated.begin(), m_updated.end(), skin) != m_updated.end();
}

}  // namespace DM
