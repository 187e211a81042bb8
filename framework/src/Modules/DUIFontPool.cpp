/*
 * Turns font descriptions into shared font objects in two layers. GetFont first checks m_answers,
 * a bounded map from the raw description to the font. On a miss, LookUpFont trims and lower-cases
 * the text and parses it over the default LOGFONT. FontFor then finds or creates the font in
 * m_fonts, which owns every font. SetDefaultFont changes the base for later parsing and clears
 * only the answers, so fonts already made stay in m_fonts.
 */
#include "DUIFontPool.h"

#include <cwchar>
#include "DMStringHelpers.h"

#include "DMApp.h"
#include "DMFontDesc.h"
#include "DMRegType.h"

namespace DM {
namespace {

// Beyond this many remembered descriptions the answers start again.
constexpr std::size_t kMostAnswers = 1024;

}  // namespace

// The platform's default interface font at 14 pixels, in the Song face.
DUIFontPool::DUIFontPool() : m_strDefaultFace(L"宋体") {
    // A negative height, in the LOGFONT convention, asks for the character height rather than the
    // cell height.
    m_defaultFont.lfHeight = -14;
    m_defaultFont.lfWeight = plat::FW_NORMAL;
    m_defaultFont.lfCharSet = plat::DEFAULT_CHARSET;
    std::wcscpy(m_defaultFont.lfFaceName, m_strDefaultFace.c_str());
}

IDMFont* DUIFontPool::FontFor(const DMStringT& key, const plat::LOGFONTW& font) {
    // m_fonts keeps the reference, so callers get a borrowed pointer that lives as long as the
    // pool entry.
    if (DMSmartPtrT<IDMFont>* present = m_fonts.Find(key)) {
        return present->get();
    }
    IDMRender* render = nullptr;
    if (DMApp::GetObjPtr()->GetDefRegObj(&render, DMREG_Render) != DM_ECODE_OK) {
        return nullptr;
    }
    // Adopt takes over the reference the registry handed out, so the render object is let go when
    // this returns.
    auto renderer = DMSmartPtrT<IDMRender>::Adopt(render);
    IDMFont* created = nullptr;
    if (renderer->CreateFont(&font, &created) != DM_ECODE_OK) {
        return nullptr;
    }
    // A failed creation stores nothing, so the next call for the same key tries again.
    m_fonts.SetAt(key, DMSmartPtrT<IDMFont>::Adopt(created));
    return created;
}

IDMFont* DUIFontPool::GetFont(const DMStringT& description) {
    auto answered = m_answers.find(description);
    if (answered != m_answers.end()) {
        return answered->second;
    }
    IDMFont* font = LookUpFont(description);
    if (font) {
        // A full map is emptied rather than trimmed: the 1025th new description clears all 1024
        // and is stored alone. Null results are never stored.
        if (m_answers.size() >= kMostAnswers) {
            m_answers.clear();
        }
        m_answers.emplace(description, font);
    }
    return font;
}

IDMFont* DUIFontPool::LookUpFont(const DMStringT& description) {
    DMStringT text = LowerCase(TrimSpaces(description));
    // Keying by the normalised text lets different spellings of one font share one object; text
    // that does not parse gets the default font under its cleaned text.
    if (std::optional<plat::LOGFONTW> font = ParseFontDescription(text, m_defaultFont)) {
        return FontFor(NormalisedFontText(*font), *font);
    }
    return FontFor(text, m_defaultFont);
}

bool DUIFontPool::SetDefaultFont(const DMStringT& description) {
    std::optional<plat::LOGFONTW> font = ParseFontDescription(description, m_defaultFont);
    if (!font) {
        return false;
    }
    m_defaultFont = *font;
    m_strDefaultFace = font->lfFaceName;
    // Remembered answers were parsed against the old default, so they no longer hold.
    m_answers.clear();
    return true;
}

}  // namespace DM
