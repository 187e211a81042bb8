/*
 * Holds a widget style: background, non-client and text colours and fonts, each kept per state,
 * along with skin names, a cursor, a non-client margin, alpha and text alignment. SetAttribute
 * routes each attribute name through a static table to a handler that parses the value into a
 * field and says whether a repaint is needed. Getters fall back to the normal state, index 0, when
 * a state has no value of its own, and skins are looked up by name only when asked for. CopyData
 * lets one style fill in whatever another left at its defaults. The cursor handle is destroyed
 * only when this style created it.
 */
#include "DMStyleImpl.h"

#include <cwchar>

#include "DMApp.h"
#include "DMAttrTable.h"
#include "DMStringHelpers.h"
#include "DMStyleWords.h"
#include "IDMLog.h"

namespace DMAttr {

// Attribute keys for the style; each one also serves as a key in SetAttribute's table.
DMATTR_DEFINE(DUIStyleAttr, STRING_id)
DMATTR_DEFINE(DUIStyleAttr, SKIN_skin)
DMATTR_DEFINE(DUIStyleAttr, SKIN_ncskin)
DMATTR_DEFINE(DUIStyleAttr, RECT_ncmargin)
DMATTR_DEFINE(DUIStyleAttr, STRING_cursor)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrbg)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrbghover)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrbgpush)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrbgdisable)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrbgnoactive)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrnc)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrnchover)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrncpush)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrncdisable)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrncnoactive)
DMATTR_DEFINE(DUIStyleAttr, BYTE_alpha)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrtext)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrtexthover)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrtextpush)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrtextdisable)
DMATTR_DEFINE(DUIStyleAttr, COLOR_clrtextnoactive)
DMATTR_DEFINE(DUIStyleAttr, FONT_font)
DMATTR_DEFINE(DUIStyleAttr, FONT_fonthover)
DMATTR_DEFINE(DUIStyleAttr, FONT_fontpush)
DMATTR_DEFINE(DUIStyleAttr, FONT_fontdisable)
DMATTR_DEFINE(DUIStyleAttr, FONT_fontnoactive)
DMATTR_DEFINE(DUIStyleAttr, INT_textmode)
DMATTR_DEFINE(DUIStyleAttr, OPTION_align)
DMATTR_DEFINE(DUIStyleAttr, OPTION_valign)
DMATTR_DEFINE(DUIStyleAttr, bool_bdot)

}  // namespace DMAttr

namespace DM {
namespace {

using DMAttr::DUIStyleAttr;

// Marks a state colour as not given; the getters and CopyData treat a colour with this value as
// unset.
const DMColor kUnset = DMColor::FromValue(PBGRA_NONE);

bool IsSet(const DMColor& color) {
    return !(color == kUnset);
}

// A state above 4, or one without its own colour, shows the normal state's colour.
DMColor StateColor(const DMColor (&colors)[DMSTATE_COUNT], int state) {
    // For example, with only clrbg and clrbghover set, state 1 gets the hover colour and state 2
    // gets the normal colour.
    return state >= 0 && state < DMSTATE_COUNT && IsSet(colors[state]) ? colors[state] : colors[0];
}

// Counts the states after the normal one that have their own colour; state 0 never counts.
int SetStates(const DMColor (&colors)[DMSTATE_COUNT]) {
    int count = 0;
    for (int state = 1; state < DMSTATE_COUNT; ++state) {
        count += IsSet(colors[state]);
    }
    return count;
}

// Drops only the plain space character; tabs and other blanks are kept.
DMStringT WithoutSpaces(const DMStringT& text) {
    DMStringT compact;
    for (wchar_t c : text) {
        if (c != L' ') {
            compact += c;
        }
    }
    return compact;
}

// The skin a reference names, written without spaces.
IDMSkin* ResolveSkin(const DMStringT& reference) {
    // A reference with spaces is looked up again once they are removed. An empty reference
    // resolves to no skin without logging.
    if (reference.find(L' ') != DMStringT::npos) {
        return ResolveSkin(WithoutSpaces(reference));
    }
    if (reference.empty()) {
        return nullptr;
    }
    IDMSkin* skin = DMApp::GetObjPtr()->GetSkin(reference);
    if (!skin) {
        LOG_ERR(L"[mid](skin类型)获取失败!:%ls\n", reference.c_str());
    }
    return skin;
}

// The skin gets an extra reference for the caller. A missing skin or a null out pointer fails.
DMCode HandOut(IDMSkin* skin, IDMSkin** out) {
    if (!out || !skin) {
        return DM_ECODE_FAIL;
    }
    skin->AddRef();
    *out = skin;
    return DM_ECODE_OK;
}

}  // namespace

// All state colours start unset except the normal text colour, and the normal font is the
// application default. Centre and middle alignment, like the other starting values, are what
// CopyData treats as unset.
DMStyleImpl::DMStyleImpl() : m_uAlign(DMALIGN_CENTER), m_uVAlign(DMALIGN_MIDDLE) {
    for (int state = 0; state < DMSTATE_COUNT; ++state) {
        m_crBg[state] = kUnset;
        m_crNc[state] = kUnset;
        m_crText[state] = kUnset;
    }
    m_crText[0] = DMColor();
    m_font[0] = DMSmartPtrT<IDMFont>(DMApp::GetObjPtr()->GetFont(L""));
    MakeCursor(m_strCursor);
}

DMStyleImpl::~DMStyleImpl() {
    DropCursor();
}

// Only cursors that this style created are destroyed; system cursors are just forgotten.
void DMStyleImpl::DropCursor() {
    if (m_bOwnCursor && m_hCursor) {
        plat::DestroyCursor(m_hCursor);
    }
    m_hCursor = nullptr;
    m_bOwnCursor = false;
}

// A system cursor name takes priority. Otherwise the name is taken as a skin whose bitmap becomes
// the cursor, with its hotspot at the centre, for example 16,16 for a 32x32 bitmap. On the skin
// path the old cursor survives any failure and is dropped only once the new one exists.
bool DMStyleImpl::MakeCursor(const DMStringT& text) {
    if (int system = SystemCursorFromName(text)) {
        DropCursor();
        m_hCursor = plat::LoadCursorW(nullptr, plat::MAKEINTRESOURCEW(system));
        return m_hCursor != nullptr;
    }
    IDMSkin* skin = DMApp::GetObjPtr()->GetSkin(text);
    IDMBitmap* picture = nullptr;
    if (!skin || skin->GetBitmap(&picture) != DM_ECODE_OK) {
        return false;
    }
    auto owned = DMSmartPtrT<IDMBitmap>::Adopt(picture);
    plat::PixelBuffer pixels{reinterpret_cast<const BYTE*>(owned->GetPixelBits()),
                             owned->GetWidth(), owned->GetHeight(), owned->GetRowBytes()};
    plat::HCURSOR cursor =
        plat::CreateCursorFromPicture(pixels, {owned->GetWidth() / 2, owned->GetHeight() / 2});
    if (!cursor) {
        return false;
    }
    DropCursor();
    m_hCursor = cursor;
    m_bOwnCursor = true;
    return true;
}

// Instantiated once per colour array and state, so this one function serves all fifteen colour
// attributes.
template <DMColor (DMStyleImpl::*Colors)[DMSTATE_COUNT], int State>
DMCode DMStyleImpl::OnColor(DMStyleImpl& style, const DMStringT& value, bool) {
    ParseColor(value, (style.*Colors)[State]);
    return DMATTR_PAINT;
}

// A font name the application does not know leaves the current font in place.
template <int State>
DMCode DMStyleImpl::OnFont(DMStyleImpl& style, const DMStringT& value, bool) {
    if (IDMFont* font = DMApp::GetObjPtr()->GetFont(value)) {
        style.m_font[State] = DMSmartPtrT<IDMFont>(font);
    }
    return DMATTR_PAINT;
}

// Only the name is stored; the skin is resolved on each GetBgSkin or GetNcSkin call. No repaint is
// requested while loading.
template <DMStringT DMStyleImpl::*Reference>
DMCode DMStyleImpl::OnSkin(DMStyleImpl& style, const DMStringT& value, bool loading) {
    style.*Reference = value;
    return loading ? DMATTR_OK : DMATTR_PAINT;
}

DMCode DMStyleImpl::OnNcMargin(DMStyleImpl& style, const DMStringT& value, bool loading) {
    ParseRect(value, style.m_rcNcMargin);
    return loading ? DMATTR_OK : DMATTR_PAINT;
}

// The cursor is built at once, so an unusable name fails here, even though the name is still kept.
DMCode DMStyleImpl::OnCursor(DMStyleImpl& style, const DMStringT& value, bool) {
    style.m_strCursor = value;
    return style.MakeCursor(value) ? DMATTR_OK : DMATTR_FAIL;
}

DMCode DMStyleImpl::OnAlign(DMStyleImpl& style, const DMStringT& value, bool) {
    ParseAlignWord(value, style.m_uAlign);
    return DMATTR_PAINT;
}

DMCode DMStyleImpl::OnVAlign(DMStyleImpl& style, const DMStringT& value, bool) {
    ParseVAlignWord(value, style.m_uVAlign);
    return DMATTR_PAINT;
}

// Names missing from the table go to DMBase. Either way, every result passes through
// OnAttributeFinished.
DMCode DMStyleImpl::SetAttribute(const DMStringT& name, const DMStringT& value, bool loading) {
    using S = DMStyleImpl;
    static const DMAttributeEntry<DMStyleImpl> kTable[] = {
        {&DUIStyleAttr::STRING_id, &StringAttribute<&S::m_strID, DMATTR_OK>},
        {&DUIStyleAttr::SKIN_skin, &S::OnSkin<&S::m_strSkin>},
        {&DUIStyleAttr::SKIN_ncskin, &S::OnSkin<&S::m_strNcSkin>},
        {&DUIStyleAttr::RECT_ncmargin, &S::OnNcMargin},
        {&DUIStyleAttr::STRING_cursor, &S::OnCursor},
        {&DUIStyleAttr::COLOR_clrbg, &S::OnColor<&S::m_crBg, 0>},
        {&DUIStyleAttr::COLOR_clrbghover, &S::OnColor<&S::m_crBg, 1>},
        {&DUIStyleAttr::COLOR_clrbgpush, &S::OnColor<&S::m_crBg, 2>},
        {&DUIStyleAttr::COLOR_clrbgdisable, &S::OnColor<&S::m_crBg, 3>},
        {&DUIStyleAttr::COLOR_clrbgnoactive, &S::OnColor<&S::m_crBg, 4>},
        {&DUIStyleAttr::COLOR_clrnc, &S::OnColor<&S::m_crNc, 0>},
        {&DUIStyleAttr::COLOR_clrnchover, &S::OnColor<&S::m_crNc, 1>},
        {&DUIStyleAttr::COLOR_clrncpush, &S::OnColor<&S::m_crNc, 2>},
        {&DUIStyleAttr::COLOR_clrncdisable, &S::OnColor<&S::m_crNc, 3>},
        {&DUIStyleAttr::COLOR_clrncnoactive, &S::OnColor<&S::m_crNc, 4>},
        {&DUIStyleAttr::BYTE_alpha, &ByteAttribute<&S::m_byAlpha, DMATTR_PAINT>},
        {&DUIStyleAttr::COLOR_clrtext, &S::OnColor<&S::m_crText, 0>},
        {&DUIStyleAttr::COLOR_clrtexthover, &S::OnColor<&S::m_crText, 1>},
        {&DUIStyleAttr::COLOR_clrtextpush, &S::OnColor<&S::m_crText, 2>},
        {&DUIStyleAttr::COLOR_clrtextdisable, &S::OnColor<&S::m_crText, 3>},
        {&DUIStyleAttr::COLOR_clrtextnoactive, &S::OnColor<&S::m_crText, 4>},
        {&DUIStyleAttr::FONT_font, &S::OnFont<0>},
        {&DUIStyleAttr::FONT_fonthover, &S::OnFont<1>},
        {&DUIStyleAttr::FONT_fontpush, &S::OnFont<2>},
        {&DUIStyleAttr::FONT_fontdisable, &S::OnFont<3>},
        {&DUIStyleAttr::FONT_fontnoactive, &S::OnFont<4>},
        {&DUIStyleAttr::INT_textmode, &IntAttribute<&S::m_nTextMode, DMATTR_PAINT>},
        {&DUIStyleAttr::OPTION_align, &S::OnAlign},
        {&DUIStyleAttr::OPTION_valign, &S::OnVAlign},
        {&DUIStyleAttr::bool_bdot, &BoolAttribute<&S::m_bDot, DMATTR_PAINT>},
    };
    DMCode code = DMATTR_FAIL;
    if (!DispatchAttribute(*this, kTable, name, value, loading, code)) {
        code = DMBase::SetAttribute(name, value, loading);
    }
    return OnAttributeFinished(name, value, loading, code);
}

DMCode DMStyleImpl::GetID(wchar_t* buffer, int size) {
    return CopyIdText(m_strID, buffer, size);
}

// Inherits into target: each field of target still at its default takes this style's value, and
// explicit values stay. A value equal to its default cannot be told apart from unset, so it is
// replaced too.
DMCode DMStyleImpl::CopyData(IDMStyle* targetStyle) {
    auto* target = static_cast<DMStyleImpl*>(targetStyle);
    if (!target) {
        return DM_ECODE_FAIL;
    }
    IDMFont* defaultFont = DMApp::GetObjPtr()->GetFont(L"");
    for (int state = 0; state < DMSTATE_COUNT; ++state) {
        for (auto colors : {&DMStyleImpl::m_crBg, &DMStyleImpl::m_crNc, &DMStyleImpl::m_crText}) {
            if (!IsSet((target->*colors)[state])) {
                (target->*colors)[state] = (this->*colors)[state];
            }
        }
        // A state's font counts as unset when it is missing, or, for state 0, when it is still the
        // application default the constructor put there.
        bool unsetFont =
            !target->m_font[state] || (state == 0 && target->m_font[0].get() == defaultFont);
        if (unsetFont) {
            target->m_font[state] = m_font[state];
        }
    }
    const RECT& margin = target->m_rcNcMargin;
    if (margin.left == 0 && margin.top == 0 && margin.right == 0 && margin.bottom == 0) {
        target->m_rcNcMargin = m_rcNcMargin;
    }
    if (target->m_strSkin.empty()) {
        target->m_strSkin = m_strSkin;
    }
    if (target->m_strNcSkin.empty()) {
        target->m_strNcSkin = m_strNcSkin;
    }
    // "arrow" stands for the default cursor here, so target's cursor is rebuilt from this style's
    // name.
    if (target->m_strCursor == L"arrow") {
        target->m_strCursor = m_strCursor;
        target->MakeCursor(m_strCursor);
    }
    if (target->m_byAlpha == 0xFF) {
        target->m_byAlpha = m_byAlpha;
    }
    if (target->m_nTextMode == 0) {
        target->m_nTextMode = m_nTextMode;
    }
    if (target->m_uAlign == DMALIGN_CENTER) {
        target->m_uAlign = m_uAlign;
    }
    if (target->m_uVAlign == DMALIGN_MIDDLE) {
        target->m_uVAlign = m_uVAlign;
    }
    if (!target->m_bDot) {
        target->m_bDot = m_bDot;
    }
    return DM_ECODE_OK;
}

// Text-drawing flags: centred 1, right 2; vertically centred 0x24, bottom 0x28 (both single
// line); "bdot" adds the end ellipsis 0x8000. An explicit text mode wins.
DMCode DMStyleImpl::GetTextAlign(UINT& format) {
    if (m_nTextMode != 0) {
        format = static_cast<UINT>(m_nTextMode);
        return DM_ECODE_OK;
    }
    // For example, right, bottom and bdot give 2 + 0x28 + 0x8000 = 0x802A. Any horizontal
    // alignment other than centre or right adds nothing, and so does any vertical alignment other
    // than middle or bottom.
    format = m_uAlign == DMALIGN_CENTER ? 1 : (m_uAlign == DMALIGN_RIGHT ? 2 : 0);
    if (m_uVAlign == DMALIGN_MIDDLE) {
        format += 0x24;
    } else if (m_uVAlign == DMALIGN_BOTTOM) {
        format += 0x28;
    }
    if (m_bDot) {
        format += 0x8000;
    }
    return DM_ECODE_OK;
}

DMCode DMStyleImpl::GetTextColor(int state, DMColor& color) {
    color = StateColor(m_crText, state);
    return DM_ECODE_OK;
}

// Falls back to the normal-state font when the state is out of range or has no font of its own.
// The chosen font gets a reference for the caller.
DMCode DMStyleImpl::GetTextFont(int state, IDMFont** font) {
    if (!font) {
        return DM_ECODE_FAIL;
    }
    const DMSmartPtrT<IDMFont>& chosen =
        state >= 0 && state < DMSTATE_COUNT && m_font[state] ? m_font[state] : m_font[0];
    if (!chosen) {
        return DM_ECODE_FAIL;
    }
    chosen->AddRef();
    *font = chosen.get();
    return DM_ECODE_OK;
}

// Counts the distinct text looks: the normal one, plus the larger of the number of states with
// their own text colour and the number with their own font. For example, hover and push colours
// with one hover font give 1 + max(2, 1) = 3.
DMCode DMStyleImpl::GetTextStates(int& states) {
    int fonts = 0;
    for (int state = 1; state < DMSTATE_COUNT; ++state) {
        fonts += static_cast<bool>(m_font[state]);
    }
    states = 1 + std::max(SetStates(m_crText), fonts);
    return DM_ECODE_OK;
}

// Hands out the handle without giving up ownership; this style may destroy it when the cursor is
// replaced or the style is destroyed.
DMCode DMStyleImpl::GetCursor(plat::HCURSOR& cursor) {
    if (!m_hCursor) {
        return DM_ECODE_FAIL;
    }
    cursor = m_hCursor;
    return DM_ECODE_OK;
}

DMCode DMStyleImpl::GetBgSkin(IDMSkin** skin) {
    return HandOut(ResolveSkin(m_strSkin), skin);
}

DMCode DMStyleImpl::GetBgColor(int state, DMColor& color) {
    color = StateColor(m_crBg, state);
    return DM_ECODE_OK;
}

// Counts both background and non-client colours: the larger of the two state counts, plus the
// normal state.
DMCode DMStyleImpl::GetBgStates(int& states) {
    states = 1 + std::max(SetStates(m_crBg), SetStates(m_crNc));
    return DM_ECODE_OK;
}

DMCode DMStyleImpl::GetNcMargin(RECT& margin) {
    margin = m_rcNcMargin;
    return DM_ECODE_OK;
}

DMCode DMStyleImpl::GetNcColor(int state, DMColor& color) {
    color = StateColor(m_crNc, state);
    return DM_ECODE_OK;
}

DMCode DMStyleImpl::GetNcSkin(IDMSkin** skin) {
    return HandOut(ResolveSkin(m_strNcSkin), skin);
}

DMCode DMStyleImpl::GetAlpha(BYTE& alpha) {
    alpha = m_byAlpha;
    return DM_ECODE_OK;
}

}  // namespace DM
