// The fonts of all widgets, one object per normalised font description.
#pragma once

#include <unordered_map>

#include "DMMapT.h"
#include "DMSmartPtrT.h"
#include "IDMRender.h"

namespace DM {

class DUIFontPool {
public:
    DUIFontPool();

    // The font a description names, made on first use with the default render object; an
    // empty description gives the default font. Answers are remembered by description until
    // the default font changes, since widgets ask on every paint.
    IDMFont* GetFont(const DMStringT& description);
    // Later descriptions take what they do not name from this one.
    bool SetDefaultFont(const DMStringT& description);
    const plat::LOGFONTW& GetDefaultLogFont() const { return m_defaultFont; }

private:
    IDMFont* LookUpFont(const DMStringT& description);
    IDMFont* FontFor(const DMStringT& key, const plat::LOGFONTW& font);

    DMMapT<DMStringT, DMSmartPtrT<IDMFont>> m_fonts;
    std::unordered_map<DMStringT, IDMFont*> m_answers;
    plat::LOGFONTW m_defaultFont{};
    DMStringT m_strDefaultFace;
};

}  // namespace DM
