/*
 * Hosts the platform's text services engine as a windowless edit widget through a DUITextHost made
 * in OnCreate; engine calls go through ToEngine or PropertyChanged, which do nothing while no
 * engine exists. While loading, attribute handlers only store members; later they also send the
 * engine the property bits to re-read. OnCreate builds the default formats, starts the engine
 * inactive and sends the loaded text. Focus messages activate and deactivate it, OnNcCalcSize
 * hands it HIMETRIC extents and margins, and OnPaint has it draw into the canvas's bitmap.
 * Messages no handler takes fall to DefDUIProc, which passes them to the engine.
 */
#include "DUIRichEdit.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "DMApp.h"
#include "DMAttrTable.h"
#include "DMRectHelpers.h"
#include "DUICaret.h"
#include "DUIRicheditDropTarget.h"
#include "DUITextHost.h"
#include "plat/input.h"
#include "plat/keyboard.h"
#include "plat/messages.h"
#include "plat/paint.h"

namespace DMAttr {

// Each name defined here has an entry in SetAttribute's table; those RepaintsOnChange lists also
// repaint after a change.
DMATTR_DEFINE(DUIRichEditAttr, INT_editstyle)
DMATTR_DEFINE(DUIRichEditAttr, INT_maxbuf)
DMATTR_DEFINE(DUIRichEditAttr, bool_brichtext)
DMATTR_DEFINE(DUIRichEditAttr, bool_bwordwrap)
DMATTR_DEFINE(DUIRichEditAttr, bool_ballowbeep)
DMATTR_DEFINE(DUIRichEditAttr, bool_bautowordsel)
DMATTR_DEFINE(DUIRichEditAttr, bool_bmultilines)
DMATTR_DEFINE(DUIRichEditAttr, RECT_rcinsertmargin)
DMATTR_DEFINE(DUIRichEditAttr, COLOR_clrtext)
DMATTR_DEFINE(DUIRichEditAttr, FONT_font)
DMATTR_DEFINE(DUIRichEditAttr, OPTION_align)
DMATTR_DEFINE(DUIRichEditAttr, STRING_text)
DMATTR_DEFINE(DUIRichEditAttr, bool_bhscroll)
DMATTR_DEFINE(DUIRichEditAttr, bool_bvscroll)
DMATTR_DEFINE(DUIRichEditAttr, bool_bautohscroll)
DMATTR_DEFINE(DUIRichEditAttr, bool_bautovscroll)
DMATTR_DEFINE(DUIRichEditAttr, bool_breadonly)
DMATTR_DEFINE(DUIRichEditAttr, bool_bwantreturn)
DMATTR_DEFINE(DUIRichEditAttr, bool_bpassword)
DMATTR_DEFINE(DUIRichEditAttr, CHAR_passwordchar)
DMATTR_DEFINE(DUIRichEditAttr, bool_bnumber)
DMATTR_DEFINE(DUIRichEditAttr, bool_benabledrag)
DMATTR_DEFINE(DUIRichEditAttr, COLOR_clrcaret)
DMATTR_DEFINE(DUIRichEditAttr, INT_caretanimatecount)
DMATTR_DEFINE(DUIRichEditAttr, bool_bautosel)
DMATTR_DEFINE(DUIRichEditAttr, bool_bsinglevcenter)

}  // namespace DMAttr

namespace DM {
namespace {

using DMAttr::DUIRichEditAttr;

// The widget timer message, and the screen's logical resolution that twips and HIMETRIC
// convert with.
constexpr UINT kWidgetThreadTimer = 2338;
constexpr int kPixelsPerInch = 96;
constexpr DWORD kCharFormatMask = 0xF8000007;
constexpr DWORD kParaFormatMask = 0x8001003F;
constexpr LONG kDefaultTabStop = 720;
// Used whenever maxbuf fails to parse and when EM_EXLIMITTEXT asks for a zero limit.
constexpr int kDefaultMaxLength = 0x7FFF;
// Arrows, every key and the selection; without Enter: arrows and the selection.
constexpr UINT kDlgCodeWithReturn = 13;
constexpr UINT kDlgCodeWithoutReturn = 9;

// 2540 HIMETRIC units to the inch: 96 pixels give 2540 and 48 give 1270; integer division
// truncates, so 1 pixel gives 26.
LONG ToHimetric(LONG pixels) {
    return 2540 * pixels / kPixelsPerInch;
}

// GetKeyState sets the high bit of its short result while the key is down, which makes it
// negative.
bool CtrlHeld() {
    return plat::GetKeyState(plat::VK_CONTROL) < 0;
}

// The canvas's clip as rectangles, for an engine that draws past the canvas's own operations;
// none when the canvas cannot tell.
std::optional<std::vector<RECT>> ClipRects(IDMCanvas* canvas) {
    // nullopt means the canvas gave no region, which differs from an empty vector for a region
    // with no rectangles. The adopted pointer releases the region on return, and the vector is
    // sized from GetRectCount before GetRects fills it.
    IDMRegion* made = nullptr;
    if (canvas->GetClipRegion(&made) != DM_ECODE_OK || !made) {
        return std::nullopt;
    }
    auto region = DMSmartPtrT<IDMRegion>::Adopt(made);
    int count = 0;
    region->GetRectCount(count);
    std::vector<RECT> rects(static_cast<std::size_t>(count));
    region->GetRects(rects.data(), count);
    return rects;
}

}  // namespace

DUIRichEdit::DUIRichEdit() {
    m_iAutoBars = 0;
    XmlInfo().m_bFocusable = true;
}

DUIRichEdit::~DUIRichEdit() {
    // Releases the host only if OnDestroy has not already done so and set it to null.
    if (m_pTxtHost) {
        m_pTxtHost->Release();
    }
}

plat::ITextServices* DUIRichEdit::GetTextServices() const {
    // Null before OnCreate makes the host, and after OnDestroy or a failed Init, which is why
    // callers test it.
    return m_pTxtHost ? m_pTxtHost->GetTextService() : nullptr;
}

bool DUIRichEdit::IsPlainSingleLine() const {
    // Plain single line means neither rich text nor ES_MULTILINE; only then can OnNcCalcSize
    // centre vertically.
    return !m_fRich && !IsEditStyle(plat::ES_MULTILINE);
}

bool DUIRichEdit::ToEngine(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // True only when the engine exists and answers S_OK; the result is written even on failure, as
    // 0 then, and may be omitted.
    plat::ITextServices* services = GetTextServices();
    LRESULT answer = 0;
    bool handled =
        services && services->TxSendMessage(message, wParam, lParam, &answer) == plat::S_OK;
    if (result) {
        *result = answer;
    }
    return handled;
}

void DUIRichEdit::PropertyChanged(DWORD mask, DWORD bits) {
    // mask names the properties that changed and bits their new values; without an engine the call
    // is dropped and only the members keep the change.
    if (plat::ITextServices* services = GetTextServices()) {
        services->OnTxPropertyBitsChange(mask, bits);
    }
}

// Operations code uses.

bool DUIRichEdit::SetWindowText(const wchar_t* text) {
    // Goes through the widget's own message map, so OnSetText can raise the length limit first.
    return SendMessage(plat::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int DUIRichEdit::GetWindowTextLength() {
    return static_cast<int>(SendMessage(plat::WM_GETTEXTLENGTH));
}

DMStringT DUIRichEdit::GetWindowText() {
    // One extra character for the terminator; building the result from c_str drops any unused tail
    // if the engine wrote fewer characters.
    int length = GetWindowTextLength();
    DMStringT text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessage(plat::WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return DMStringT(text.c_str());
}

void DUIRichEdit::SetSel(DWORD selection, bool noScroll) {
    // The start is packed in the low word and the end in the high word: 0x00050002 selects from 2
    // to 5. Neither can exceed 65535.
    SendMessage(plat::EM_SETSEL, selection & 0xFFFF, (selection >> 16) & 0xFFFF);
    if (!noScroll) {
        SendMessage(plat::EM_SCROLLCARET);
    }
}

bool DUIRichEdit::SetLimitText(int limit) {
    return SendMessage(plat::EM_EXLIMITTEXT, static_cast<WPARAM>(limit)) != 0;
}

DWORD DUIRichEdit::GetEventMask() {
    return static_cast<DWORD>(SendMessage(plat::EM_GETEVENTMASK));
}

DWORD DUIRichEdit::SetEventMask(DWORD mask) {
    return static_cast<DWORD>(SendMessage(plat::EM_SETEVENTMASK, 0, mask));
}

// Formats.

void DUIRichEdit::BuildCharFormat(IDMFont* font, bool creating) {
    // Measures "A" under the widget's drawing environment, with font selected when given, to get
    // m_nLineHeight for OnNcCalcSize, then reads the canvas's selected font to fill m_cfDef.
    // creating is true only from OnCreate, before the engine exists, so no change notice goes out
    // then.
    DMSmartPtrT<IDMCanvas> canvas = NewCanvas(0, 0);
    if (!canvas) {
        return;
    }
    DUIDrawEnvironStack environs;
    environs.Push(this, canvas.get());
    if (font) {
        canvas->SelectObject(font, nullptr);
    }
    SIZE letter{};
    canvas->MeasureText(L"A", 1, letter);
    m_nLineHeight = letter.cy;
    IDMMetaFile* selected = nullptr;
    canvas->GetObject(&selected, DMF_FONT);
    DMSmartPtrT<IDMFont> current(static_cast<IDMFont*>(selected));
    // The environment is popped before m_cfDef is rebuilt; the font stays alive through the smart
    // pointer.
    environs.Pop(canvas.get());
    m_cfDef = {};
    m_cfDef.cbSize = sizeof(plat::CHARFORMAT2W);
    m_cfDef.dwMask = kCharFormatMask;
    DMColor color;
    // The colour comes from the style, which OnClrText updates even while loading, so the loaded
    // colour reaches the first format.
    GetStyle()->GetTextColor(0, color);
    m_cfDef.crTextColor = color.ToCOLORREF();
    if (current) {
        const plat::LOGFONTW* logFont = current->GetLogFont();
        // Pixels to twips at 1440 per inch: a 16-pixel font gives 240. The sign of lfHeight is
        // dropped.
        m_cfDef.yHeight = std::abs(logFont->lfHeight) * 1440 / kPixelsPerInch;
        m_cfDef.dwEffects |= logFont->lfWeight >= 700 ? plat::CFE_BOLD : 0;
        m_cfDef.dwEffects |= logFont->lfItalic ? plat::CFE_ITALIC : 0;
        m_cfDef.dwEffects |= logFont->lfUnderline ? plat::CFE_UNDERLINE : 0;
        m_cfDef.bCharSet = logFont->lfCharSet;
        m_cfDef.bPitchAndFamily = logFont->lfPitchAndFamily;
        // At most LF_FACESIZE-1 characters are copied; the rest of szFaceName stays zero from the
        // reset above, so the name stays terminated.
        for (int i = 0; i < plat::LF_FACESIZE - 1 && logFont->lfFaceName[i]; ++i) {
            m_cfDef.szFaceName[i] = static_cast<char16_t>(logFont->lfFaceName[i]);
        }
    }
    if (!creating) {
        PropertyChanged(plat::TXTBIT_CHARFORMATCHANGE, plat::TXTBIT_CHARFORMATCHANGE);
    }
}

void DUIRichEdit::ApplyParagraphAlignment() {
    // ES_CENTER wins if both bits are set; OnAlign clears both before setting at most one.
    m_pfDef.wAlignment = IsEditStyle(plat::ES_CENTER)  ? plat::PFA_CENTER
                         : IsEditStyle(plat::ES_RIGHT) ? plat::PFA_RIGHT
                                                       : plat::PFA_LEFT;
}

// Attributes.

template <DWORD Bit, DWORD Property>
DMCode DUIRichEdit::StyleBit(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // The current bit is the default, so a value ParseBool cannot read leaves it as it was. A
    // Property of 0 means the engine is not told, as for want-return and number, which this widget
    // checks itself.
    bool on = (edit.m_dwStyle & Bit) != 0;
    ParseBool(value, on);
    edit.m_dwStyle = on ? (edit.m_dwStyle | Bit) : (edit.m_dwStyle & ~Bit);
    if (!loading && Property) {
        edit.PropertyChanged(Property, on ? Property : 0);
    }
    return DMATTR_OK;
}

// Every bit of the style the engine keeps a property for is told, set or cleared.
DMCode DUIRichEdit::OnEditStyle(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // The whole style word is replaced, and an unparsable value keeps the old one. The scrollbar
    // bit is always reported set; the other three follow the new style.
    int style = static_cast<int>(edit.m_dwStyle);
    ParseInt(value, style);
    edit.m_dwStyle = static_cast<DWORD>(style);
    if (!loading) {
        DWORD mask = plat::TXTBIT_MULTILINE | plat::TXTBIT_SCROLLBARCHANGE | plat::TXTBIT_READONLY |
                     plat::TXTBIT_USEPASSWORD;
        DWORD bits = plat::TXTBIT_SCROLLBARCHANGE;
        bits |= edit.IsEditStyle(plat::ES_MULTILINE) ? plat::TXTBIT_MULTILINE : 0;
        bits |= edit.IsEditStyle(plat::ES_READONLY) ? plat::TXTBIT_READONLY : 0;
        bits |= edit.IsEditStyle(plat::ES_PASSWORD) ? plat::TXTBIT_USEPASSWORD : 0;
        edit.PropertyChanged(mask, bits);
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnMaxBuf(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // Unlike the other parsers here, a failed parse resets the limit to the default instead of
    // keeping the old one.
    if (ParseInt(value, edit.m_cchTextMost) != DM_ECODE_OK) {
        edit.m_cchTextMost = kDefaultMaxLength;
    }
    if (!loading) {
        edit.PropertyChanged(plat::TXTBIT_MAXLENGTHCHANGE, plat::TXTBIT_MAXLENGTHCHANGE);
    }
    return DMATTR_OK;
}

// Each flag handler parses straight into its member and, after loading, reports the member's new
// value under one property bit.
#define DM_RICHEDIT_FLAG(Handler, Member, Property)                                        \
    DMCode DUIRichEdit::Handler(DUIRichEdit& edit, const DMStringT& value, bool loading) { \
        ParseBool(value, edit.Member);                                                     \
        if (!loading) {                                                                    \
            edit.PropertyChanged(Property, edit.Member ? Property : 0);                    \
        }                                                                                  \
        return DMATTR_OK;                                                                  \
    }
DM_RICHEDIT_FLAG(OnRichText, m_fRich, plat::TXTBIT_RICHTEXT)
DM_RICHEDIT_FLAG(OnWordWrap, m_fWordWrap, plat::TXTBIT_WORDWRAP)
DM_RICHEDIT_FLAG(OnAllowBeep, m_fAllowBeep, plat::TXTBIT_ALLOWBEEP)
DM_RICHEDIT_FLAG(OnAutoWordSel, m_fEnableAutoWordSel, plat::TXTBIT_AUTOWORDSEL)
#undef DM_RICHEDIT_FLAG

DMCode DUIRichEdit::OnMultiLines(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // StyleBit is given no property, so the engine hears of the change only after WM_NCCALCSIZE
    // has recomputed margins and centring for the new style.
    StyleBit<plat::ES_MULTILINE, 0>(edit, value, loading);
    if (!loading) {
        edit.SendMessage(plat::WM_NCCALCSIZE);
        bool on = edit.IsEditStyle(plat::ES_MULTILINE);
        edit.PropertyChanged(plat::TXTBIT_MULTILINE, on ? plat::TXTBIT_MULTILINE : 0);
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnClrText(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // PBGRA_NONE marks no colour: a value that does not parse, or parses to it, is ignored without
    // touching the style.
    DMColor color = DMColor::FromValue(PBGRA_NONE);
    ParseColor(value, color);
    if (color == DMColor::FromValue(PBGRA_NONE)) {
        return DMATTR_OK;
    }
    edit.GetStyle()->SetAttribute(L"clrtext", value, loading);
    if (!loading) {
        // After loading, m_cfDef is patched in place; while loading, OnCreate's BuildCharFormat
        // reads the colour from the style instead.
        edit.m_cfDef.crTextColor = color.ToCOLORREF();
        edit.PropertyChanged(plat::TXTBIT_CHARFORMATCHANGE, plat::TXTBIT_CHARFORMATCHANGE);
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnFont(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // The style holds the font; after loading, BuildCharFormat rebuilds the whole character format
    // from it, which also resets the text colour from the style.
    edit.GetStyle()->SetAttribute(L"font", value, loading);
    if (!loading) {
        IDMFont* font = nullptr;
        edit.GetStyle()->GetTextFont(0, &font);
        auto held = DMSmartPtrT<IDMFont>::Adopt(font);
        edit.BuildCharFormat(held.get(), false);
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnAlign(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // Empty fails; any other value sets left alignment unless it equals center or right, compared
    // without case.
    if (value.empty()) {
        return DMATTR_FAIL;
    }
    edit.m_dwStyle &= ~(plat::ES_CENTER | plat::ES_RIGHT);
    if (EqualNoCase(value, L"center")) {
        edit.m_dwStyle |= plat::ES_CENTER;
    } else if (EqualNoCase(value, L"right")) {
        edit.m_dwStyle |= plat::ES_RIGHT;
    }
    if (!loading) {
        edit.ApplyParagraphAlignment();
        edit.PropertyChanged(plat::TXTBIT_PARAFORMATCHANGE, plat::TXTBIT_PARAFORMATCHANGE);
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnText(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // While loading, the text waits in XmlInfo for OnCreate to send it; later it goes through
    // SetWindowText and so through OnSetText.
    if (loading) {
        edit.XmlInfo().m_strText = value;
    } else {
        edit.SetWindowText(value.c_str());
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnPasswordChar(DUIRichEdit& edit, const DMStringT& value, bool) {
    // Only the first character counts; an empty value keeps the old one.
    if (!value.empty()) {
        edit.m_chPasswordChar = value[0];
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnEnableDrag(DUIRichEdit& edit, const DMStringT& value, bool loading) {
    // UpdateDragDrop re-registers with the container to match the new setting.
    ParseBool(value, edit.m_bEnableDragDrop);
    if (!loading) {
        edit.UpdateDragDrop();
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnClrCaret(DUIRichEdit& edit, const DMStringT& value, bool) {
    // Stored for a caret that CreateChildren makes later and copied to one that already exists;
    // the animate count below works the same way.
    ParseColor(value, edit.m_crCaret);
    if (edit.m_pCaret) {
        edit.m_pCaret->m_crCaret = edit.m_crCaret;
    }
    return DMATTR_OK;
}

DMCode DUIRichEdit::OnCaretAnimateCount(DUIRichEdit& edit, const DMStringT& value, bool) {
    ParseInt(value, edit.m_nCaretAnimateCount);
    if (edit.m_pCaret) {
        edit.m_pCaret->SetAnimateCount(edit.m_nCaretAnimateCount);
    }
    return DMATTR_OK;
}

// "editstyle" to "bmultilines" and "bhscroll" to "benabledrag" repaint after a change.
bool DUIRichEdit::RepaintsOnChange(const DMStringT& name) const {
    // Entries are pointers to the name pointers, and each is compared with name ignoring case.
    static const wchar_t* const* kRepainting[] = {
        &DUIRichEditAttr::INT_editstyle,     &DUIRichEditAttr::INT_maxbuf,
        &DUIRichEditAttr::bool_brichtext,    &DUIRichEditAttr::bool_bwordwrap,
        &DUIRichEditAttr::bool_ballowbeep,   &DUIRichEditAttr::bool_bautowordsel,
        &DUIRichEditAttr::bool_bmultilines,  &DUIRichEditAttr::bool_bhscroll,
        &DUIRichEditAttr::bool_bvscroll,     &DUIRichEditAttr::bool_bautohscroll,
        &DUIRichEditAttr::bool_bautovscroll, &DUIRichEditAttr::bool_breadonly,
        &DUIRichEditAttr::bool_bwantreturn,  &DUIRichEditAttr::bool_bpassword,
        &DUIRichEditAttr::CHAR_passwordchar, &DUIRichEditAttr::bool_bnumber,
        &DUIRichEditAttr::bool_benabledrag,
    };
    return std::ranges::any_of(
        kRepainting, [&](const wchar_t* const* entry) { return EqualNoCase(name, *entry); });
}

DMCode DUIRichEdit::SetAttribute(const DMStringT& name, const DMStringT& value, bool loading) {
    using R = DUIRichEdit;
    static const DMAttributeEntry<DUIRichEdit> kTable[] = {
        {&DUIRichEditAttr::INT_editstyle, &R::OnEditStyle},
        {&DUIRichEditAttr::INT_maxbuf, &R::OnMaxBuf},
        {&DUIRichEditAttr::bool_brichtext, &R::OnRichText},
        {&DUIRichEditAttr::bool_bwordwrap, &R::OnWordWrap},
        {&DUIRichEditAttr::bool_ballowbeep, &R::OnAllowBeep},
        {&DUIRichEditAttr::bool_bautowordsel, &R::OnAutoWordSel},
        {&DUIRichEditAttr::bool_bmultilines, &R::OnMultiLines},
        {&DUIRichEditAttr::RECT_rcinsertmargin,
         &RectAttribute<&R::m_rcInsetMargin, DMATTR_PARENTLAYOUT>},
        {&DUIRichEditAttr::COLOR_clrtext, &R::OnClrText},
        {&DUIRichEditAttr::FONT_font, &R::OnFont},
        {&DUIRichEditAttr::OPTION_align, &R::OnAlign},
        {&DUIRichEditAttr::STRING_text, &R::OnText},
        {&DUIRichEditAttr::bool_bhscroll, &R::StyleBit<DMES_HSCROLL, plat::TXTBIT_SCROLLBARCHANGE>},
        {&DUIRichEditAttr::bool_bvscroll, &R::StyleBit<DMES_VSCROLL, plat::TXTBIT_SCROLLBARCHANGE>},
        {&DUIRichEditAttr::bool_bautohscroll,
         &R::StyleBit<plat::ES_AUTOHSCROLL, plat::TXTBIT_SCROLLBARCHANGE>},
        {&DUIRichEditAttr::bool_bautovscroll,
         &R::StyleBit<plat::ES_AUTOVSCROLL, plat::TXTBIT_SCROLLBARCHANGE>},
        {&DUIRichEditAttr::bool_breadonly, &R::StyleBit<plat::ES_READONLY, plat::TXTBIT_READONLY>},
        {&DUIRichEditAttr::bool_bwantreturn, &R::StyleBit<plat::ES_WANTRETURN, 0>},
        {&DUIRichEditAttr::bool_bpassword,
         &R::StyleBit<plat::ES_PASSWORD, plat::TXTBIT_USEPASSWORD>},
        {&DUIRichEditAttr::CHAR_passwordchar, &R::OnPasswordChar},
        {&DUIRichEditAttr::bool_bnumber, &R::StyleBit<plat::ES_NUMBER, 0>},
        {&DUIRichEditAttr::bool_benabledrag, &R::OnEnableDrag},
        {&DUIRichEditAttr::COLOR_clrcaret, &R::OnClrCaret},
        {&DUIRichEditAttr::INT_caretanimatecount, &R::OnCaretAnimateCount},
        {&DUIRichEditAttr::bool_bautosel, &BoolAttribute<&R::m_bAutoSel, DMATTR_OK>},
        {&DUIRichEditAttr::bool_bsinglevcenter,
         &BoolAttribute<&R::m_bSingleLineVCenter, DMATTR_PARENTLAYOUT>},
    };
    DMCode code = DMATTR_FAIL;
    // Table names are matched here. A repaint follows only a successful change after loading whose
    // name is in the repainting list, and any name not in the table goes to the scroll base.
    if (DispatchAttribute(*this, kTable, name, value, loading, code)) {
        if (!loading && code == DMATTR_OK && RepaintsOnChange(name)) {
            InvalidateRect(m_rcWindow);
        }
        return OnAttributeFinished(name, value, loading, code);
    }
    return DUIScrollBase::SetAttribute(name, value, loading);
}

// The caret is made once, after the element's children.
DMCode DUIRichEdit::CreateChildren(DMXmlNode& node) {
    // The base creates the children first, so the caret is inserted after them; the m_pCaret test
    // keeps a second call from making another.
    DUIScrollBase::CreateChildren(node);
    if (m_pCaret) {
        return DM_ECODE_OK;
    }
    m_pCaret = new DUICaret;
    m_pCaret->m_crCaret = m_crCaret;
    m_pCaret->SetAnimateCount(m_nCaretAnimateCount);
    m_pCaret->XmlInfo().m_bNoMsgHandle = true;
    InsertChild(m_pCaret);
    m_pCaret->SetAttribute(L"pos", L"0,0,@0,@0", true);
    m_pCaret->SetVisible(false);
    return DM_ECODE_OK;
}

DMCode DUIRichEdit::OnSetCursor(const POINT& point) {
    plat::ITextServices* services = GetTextServices();
    RECT client{};
    GetClientRect(client);
    // Outside the client area, or without an engine, the call fails and the engine sets no cursor.
    if (!services || !PointInRect(client, point)) {
        return DM_ECODE_FAIL;
    }
    services->OnTxSetCursor(plat::DVASPECT_CONTENT, 0, nullptr, nullptr, nullptr, nullptr, &client,
                            point.x, point.y);
    return DM_ECODE_OK;
}

UINT DUIRichEdit::OnGetDlgCode() {
    return IsEditStyle(plat::ES_WANTRETURN) ? kDlgCodeWithReturn : kDlgCodeWithoutReturn;
}

// Messages.

bool DUIRichEdit::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT& result) {
    using Handler = LRESULT (DUIRichEdit::*)(WPARAM, LPARAM);
    // Handlers run with the message marked handled; one that calls SetMsgHandled(false), as
    // OnKeyDown and OnImeComposition do, lets the scroll base see the message too.
    Handler handler = nullptr;
    switch (message) {
        case plat::WM_CREATE:
            handler = &DUIRichEdit::OnCreate;
            break;
        case plat::WM_DESTROY:
            handler = &DUIRichEdit::OnDestroy;
            break;
        case plat::WM_SETFOCUS:
            handler = &DUIRichEdit::OnSetFocus;
            break;
        case plat::WM_KILLFOCUS:
            handler = &DUIRichEdit::OnKillFocus;
            break;
        case plat::WM_SETTEXT:
            handler = &DUIRichEdit::OnSetText;
            break;
        case plat::WM_PAINT:
            handler = &DUIRichEdit::OnPaint;
            break;
        case plat::WM_SETFONT:
            handler = &DUIRichEdit::OnSetFont;
            break;
        case plat::WM_NCCALCSIZE:
            handler = &DUIRichEdit::OnNcCalcSize;
            break;
        case plat::EM_SETREADONLY:
            handler = &DUIRichEdit::OnSetReadOnly;
            break;
        case plat::WM_KEYDOWN:
            handler = &DUIRichEdit::OnKeyDown;
            break;
        case plat::WM_CHAR:
            handler = &DUIRichEdit::OnChar;
            break;
        case plat::WM_IME_COMPOSITION:
            handler = &DUIRichEdit::OnImeComposition;
            break;
        case plat::WM_MOUSEMOVE:
        case plat::WM_LBUTTONUP:
        case plat::WM_LBUTTONDBLCLK:
            // Mouse moves, releases and double clicks skip the handled flag and go straight to the
            // engine, counting as handled whatever it answers.
            ToEngine(message, wParam, lParam, &result);
            return true;
        case plat::WM_LBUTTONDOWN:
            handler = &DUIRichEdit::OnButtonDown;
            break;
        case plat::WM_RBUTTONDOWN:
            handler = &DUIRichEdit::OnRButtonDown;
            break;
        case plat::EM_EXLIMITTEXT:
            handler = &DUIRichEdit::OnExLimitText;
            break;
        case plat::EM_SETCHARFORMAT:
            handler = &DUIRichEdit::OnSetCharFormat;
            break;
        case plat::EM_SETPARAFORMAT:
            handler = &DUIRichEdit::OnSetParaFormat;
            break;
        case kWidgetThreadTimer:
            handler = &DUIRichEdit::OnEngineTimer;
            break;
        default:
            return DUIScrollBase::ProcessWindowMessage(message, wParam, lParam, result);
    }
    SetMsgHandled(true);
    result = (this->*handler)(wParam, lParam);
    if (IsMsgHandled()) {
        return true;
    }
    return DUIScrollBase::ProcessWindowMessage(message, wParam, lParam, result);
}

// Enter without the want-return bit and without Ctrl stays with the widget base; every other
// message the maps left goes to the engine.
LRESULT DUIRichEdit::DefDUIProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The Enter test matches OnKeyDown's, so an Enter the engine should not see reaches neither
    // path to it.
    if (!GetTextServices() || (message == plat::WM_KEYDOWN && wParam == plat::VK_RETURN &&
                               !IsEditStyle(plat::ES_WANTRETURN) && !CtrlHeld())) {
        return DUIScrollBase::DefDUIProc(message, wParam, lParam);
    }
    // EM_GETRECT gets the client rectangle written before the message is passed on to the engine.
    if (message == plat::EM_GETRECT && lParam) {
        GetClientRect(*reinterpret_cast<RECT*>(lParam));
    }
    LRESULT result = 0;
    if (ToEngine(message, wParam, lParam, &result)) {
        return result;
    }
    return DUIScrollBase::DefDUIProc(message, wParam, lParam);
}

// The formats are built before the host is made and initialised, and creating=true keeps
// BuildCharFormat from notifying an engine that does not exist yet.
LRESULT DUIRichEdit::OnCreate(WPARAM wParam, LPARAM lParam) {
    OnSbCreate(wParam, lParam);
    BuildCharFormat(nullptr, true);
    m_pfDef = {};
    m_pfDef.cbSize = sizeof(plat::PARAFORMAT2);
    m_pfDef.dwMask = kParaFormatMask;
    ApplyParagraphAlignment();
    m_pfDef.cTabCount = 1;
    m_pfDef.rgxTabs[0] = kDefaultTabStop;
    m_pTxtHost = new DUITextHost(this);
    m_pTxtHost->AddRef();
    // On failure the widget lives on without an engine: ToEngine then returns false, and painting,
    // focus and scrolling skip the engine.
    if (!m_pTxtHost->Init()) {
        m_pTxtHost->Release();
        m_pTxtHost = nullptr;
        return 1;
    }
    plat::ITextServices* services = GetTextServices();
    // Activated in place, then UI-deactivated and sent WM_KILLFOCUS, so the engine starts as an
    // unfocused edit until OnSetFocus.
    services->OnTxInPlaceActivate(nullptr);
    m_pTxtHost->SetActive(false);
    services->OnTxUIDeactivate();
    ToEngine(plat::WM_KILLFOCUS, 0, 0);
    LRESULT options = 0;
    ToEngine(plat::EM_GETLANGOPTIONS, 0, 0, &options);
    // Automatic font switching is turned off while automatic keyboard and dual font are turned on;
    // other options stay as the engine had them.
    options = (options & ~static_cast<LRESULT>(plat::IMF_AUTOFONT)) | plat::IMF_AUTOKEYBOARD |
              plat::IMF_DUALFONT;
    ToEngine(plat::EM_SETLANGOPTIONS, 0, options);
    // Through the widget's own rule, so that a longer text raises the limit here as well.
    SendMessage(plat::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(GetText().c_str()));
    // Runs after the engine exists, since UpdateDragDrop registers a drop target only when there
    // is one.
    UpdateDragDrop();
    return 0;
}

LRESULT DUIRichEdit::OnDestroy(WPARAM wParam, LPARAM lParam) {
    // Focus is given up and the drop target removed before the base destroy; the engine is
    // deactivated and the host released after it, so the engine still exists during the base
    // destroy.
    KillFocus();
    if (GetContainer()) {
        GetContainer()->OnUnRegisterDragDrop(GetDUIWnd());
    }
    DUIWindow::OnDestroy(wParam, lParam);
    // Only the pointer is cleared here; a later CreateChildren would make a new caret.
    m_pCaret = nullptr;
    if (plat::ITextServices* services = GetTextServices()) {
        services->OnTxInPlaceDeactivate();
    }
    if (m_pTxtHost) {
        m_pTxtHost->Release();
        m_pTxtHost = nullptr;
    }
    return 0;
}

void DUIRichEdit::UpdateDragDrop() {
    IDMContainer* container = GetContainer();
    if (!container) {
        return;
    }
    // Unregistering first makes each call replace the earlier registration; a new target is
    // registered only when drag is enabled, the edit is writable and an engine exists.
    container->OnUnRegisterDragDrop(GetDUIWnd());
    if (m_bEnableDragDrop && !IsEditStyle(plat::ES_READONLY) && GetTextServices()) {
        auto* target = new DUIRicheditDropTarget(GetTextServices());
        container->OnRegisterDragDrop(GetDUIWnd(), target);
        target->Release();
    }
}

void DUIRichEdit::ActivateEngine(bool focusComes) {
    // OnNcCalcSize passes focusComes false because it keeps the focus and only reactivates the
    // engine.
    m_pTxtHost->SetActive(true);
    GetTextServices()->OnTxUIActivate();
    if (focusComes) {
        ToEngine(plat::WM_SETFOCUS, 0, 0);
    }
}

void DUIRichEdit::DeactivateEngine(bool focusGoes) {
    m_pTxtHost->SetActive(false);
    GetTextServices()->OnTxUIDeactivate();
    if (focusGoes) {
        ToEngine(plat::WM_KILLFOCUS, 0, 0);
    }
    // The caret is hidden on every deactivation, also when the focus stays.
    m_pTxtHost->TxShowCaret(0);
}

LRESULT DUIRichEdit::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    // An unfocusable widget ignores the message entirely, base included.
    if (!IsFocusable()) {
        return 0;
    }
    DUIWindow::OnSetFocus(wParam, lParam);
    if (!GetTextServices()) {
        return 0;
    }
    ActivateEngine(true);
    if (m_bAutoSel) {
        // Selects from 0 to 0xFFFF; OnButtonDown keeps this selection when the same press gave the
        // focus.
        ToEngine(plat::EM_SETSEL, 0, 0xFFFF);
    }
    if (IsEditStyle(plat::ES_PASSWORD) || IsEditStyle(plat::ES_NUMBER)) {
        // Password and number edits take no input method while focused; OnKillFocus restores it.
        DetachInputMethod();
    }
    return 0;
}

// The context goes back whenever it was detached, also when the style changed meanwhile, so
// that the window never stays without its input method.
LRESULT DUIRichEdit::OnKillFocus(WPARAM wParam, LPARAM lParam) {
    DUIWindow::OnKillFocus(wParam, lParam);
    if (GetTextServices()) {
        DeactivateEngine(true);
    }
    // Called whether or not the engine exists; AttachInputMethod does nothing unless a context was
    // detached.
    AttachInputMethod();
    return 0;
}

void DUIRichEdit::DetachInputMethod() {
    plat::HWND window = GetContainer() ? GetContainer()->OnGetHWnd() : nullptr;
    // The detached flag keeps a second call from saving the already-removed context over the one
    // to restore.
    if (!window || m_bImcDetached) {
        return;
    }
    m_hSavedImc = plat::ImmAssociateContext(window, nullptr);
    m_bImcDetached = true;
}

void DUIRichEdit::AttachInputMethod() {
    plat::HWND window = GetContainer() ? GetContainer()->OnGetHWnd() : nullptr;
    if (!m_bImcDetached) {
        return;
    }
    // The flag and saved context are cleared even when the container window is gone, so a later
    // detach starts fresh.
    m_bImcDetached = false;
    if (window) {
        plat::ImmAssociateContext(window, m_hSavedImc);
    }
    m_hSavedImc = nullptr;
}

// The limit is raised before the text goes in, so that a longer text is kept whole.
LRESULT DUIRichEdit::OnSetText(WPARAM, LPARAM text) {
    const auto* chars = reinterpret_cast<const wchar_t*>(text);
    int length = chars ? static_cast<int>(std::wcslen(chars)) : 0;
    int limit = m_cchTextMost;
    // Example: with limit 32767, a 40000-character text raises the limit to 40000 and tells the
    // engine before it takes the text; if the engine fails or answers 0, the member goes back to
    // 32767 and 0 is returned.
    if (length > m_cchTextMost) {
        m_cchTextMost = length;
        PropertyChanged(plat::TXTBIT_MAXLENGTHCHANGE, plat::TXTBIT_MAXLENGTHCHANGE);
    }
    LRESULT result = 0;
    if (!ToEngine(plat::WM_SETTEXT, 0, text, &result) || !result) {
        m_cchTextMost = limit;
        return 0;
    }
    return 1;
}

LRESULT DUIRichEdit::OnPaint(WPARAM canvasParam, LPARAM) {
    auto* canvas = reinterpret_cast<IDMCanvas*>(canvasParam);
    plat::ITextServices* services = GetTextServices();
    if (!canvas || !services) {
        return 0;
    }
    RECT client{};
    GetClientRect(client);
    RECT clip{};
    canvas->GetClipBox(clip);
    // Only the part of the client area inside the canvas's clip is drawn, and it stays pushed as
    // clip until the engine is done.
    RECT update = IntersectRects(client, clip);
    canvas->PushClip(update);
    IDMMetaFile* bitmap = nullptr;
    canvas->GetObject(&bitmap, DMF_BITMAP);
    auto* picture = static_cast<IDMBitmap*>(bitmap);
    POINT origin{};
    canvas->GetViewportOrg(origin);
    // The engine draws straight into the canvas's selected bitmap at the viewport origin, limited
    // by the clip rectangles when the canvas gives them.
    plat::TextCanvas target{picture ? picture->GetBitmap() : nullptr, origin, ClipRects(canvas)};
    services->TxDraw(plat::DVASPECT_CONTENT, 0, nullptr, nullptr, plat::CanvasContext(&target),
                     nullptr, &client, nullptr, &update, nullptr, 0, plat::TXTVIEW_ACTIVE);
    // Over a container that is not translucent, the text area (the client rectangle less the inset
    // margins) has its alpha adjusted to 0xFF after drawing.
    if (GetContainer() && !GetContainer()->OnIsTranslucent()) {
        RECT text{client.left + m_rcInsetMargin.left, client.top + m_rcInsetMargin.top,
                  client.right - m_rcInsetMargin.right, client.bottom - m_rcInsetMargin.bottom};
        canvas->AdjustAlpha(0xFF, &text);
    }
    canvas->PopClip();
    return 0;
}

LRESULT DUIRichEdit::OnSetFont(WPARAM font, LPARAM) {
    BuildCharFormat(reinterpret_cast<IDMFont*>(font), false);
    return 0;
}

// One plain line is centred vertically by equal top and bottom margins.
LRESULT DUIRichEdit::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
    // Example: client height 30 and line height 16 give top and bottom margins of (30-16)/2 = 7,
    // replacing the configured ones. Page sizes stay in pixels, while the extent and inset go to
    // the engine in HIMETRIC.
    OnSbNcCalcSize(wParam, lParam);
    RECT margins = m_rcInsetMargin;
    int width = m_rcClient.right - m_rcClient.left;
    int height = m_rcClient.bottom - m_rcClient.top;
    if (IsPlainSingleLine() && m_bSingleLineVCenter) {
        margins.top = margins.bottom = (height - m_nLineHeight) / 2;
    }
    m_siHoz.nPage = width - margins.left - margins.right;
    m_siVer.nPage = height - margins.top - margins.bottom;
    m_sizeExtent = {ToHimetric(width), ToHimetric(height)};
    m_rcInset = {ToHimetric(margins.left), ToHimetric(margins.top), ToHimetric(margins.right),
                 ToHimetric(margins.bottom)};
    if (!GetTextServices()) {
        return 0;
    }
    // The focus stays where it is: the engine goes on with what it was doing, only its caret
    // is taken away while the client area changes.
    bool focused = IsFocused();
    // If focused, the engine is UI-deactivated without losing focus, told that the extent and
    // client rectangle changed, then reactivated and given the host's focus again.
    if (focused) {
        DeactivateEngine(false);
    }
    PropertyChanged(plat::TXTBIT_EXTENTCHANGE | plat::TXTBIT_CLIENTRECTCHANGE,
                    plat::TXTBIT_EXTENTCHANGE | plat::TXTBIT_CLIENTRECTCHANGE);
    if (focused) {
        ActivateEngine(false);
        m_pTxtHost->TxSetFocus();
    }
    return 0;
}

LRESULT DUIRichEdit::OnSetReadOnly(WPARAM readOnly, LPARAM) {
    // Goes through the attribute so that the style bit, engine notice and repaint all follow; it
    // always answers 1.
    SetAttribute(L"breadonly", readOnly ? L"1" : L"0", false);
    return 1;
}

LRESULT DUIRichEdit::OnKeyDown(WPARAM key, LPARAM lParam) {
    // With want-return, a single-line edit pressed without Ctrl also fires the want-return event,
    // and the key still goes to the engine. Without want-return and without Ctrl, the message is
    // left to the scroll base, unseen by the engine. Ctrl+Enter always reaches the engine.
    if (key == plat::VK_RETURN) {
        bool ctrl = CtrlHeld();
        if (IsEditStyle(plat::ES_WANTRETURN)) {
            if (!ctrl && !IsEditStyle(plat::ES_MULTILINE)) {
                DMEventREWantReturnArgs event(this);
                FireEvent(event);
            }
        } else if (!ctrl) {
            SetMsgHandled(false);
            return 0;
        }
    }
    LRESULT result = 0;
    ToEngine(plat::WM_KEYDOWN, key, lParam, &result);
    return result;
}

LRESULT DUIRichEdit::OnChar(WPARAM character, LPARAM lParam) {
    // Tab passes only with Ctrl, CR and LF with Ctrl or want-return, and a number edit takes only
    // digits, comma, minus and dot; a refused character still counts as handled and returns 0.
    bool ctrl = CtrlHeld();
    bool passes = true;
    if (character == L'\t') {
        passes = ctrl;
    } else if (character == L'\n' || character == L'\r') {
        passes = ctrl || IsEditStyle(plat::ES_WANTRETURN);
    } else if (IsEditStyle(plat::ES_NUMBER)) {
        passes = (character >= L'0' && character <= L'9') || character == L',' ||
                 character == L'-' || character == L'.';
    }
    LRESULT result = 0;
    if (passes) {
        ToEngine(plat::WM_CHAR, character, lParam, &result);
    }
    return result;
}

// A digits-only edit takes no composition.
LRESULT DUIRichEdit::OnImeComposition(WPARAM, LPARAM) {
    // For a number edit the composition is swallowed as handled; any other edit leaves it to the
    // scroll base.
    if (!IsEditStyle(plat::ES_NUMBER)) {
        SetMsgHandled(false);
    }
    return 0;
}

// The focusing press of a select-all-on-focus edit keeps the selection the focus made.
LRESULT DUIRichEdit::OnButtonDown(WPARAM wParam, LPARAM lParam) {
    // When auto-select is on, the press that gives focus is kept from the engine, so its click
    // does not replace the whole-text selection OnSetFocus made.
    if (!IsFocused()) {
        SetFocus();
        if (m_bAutoSel) {
            return 0;
        }
    }
    LRESULT result = 0;
    ToEngine(plat::WM_LBUTTONDOWN, wParam, lParam, &result);
    return result;
}

LRESULT DUIRichEdit::OnRButtonDown(WPARAM, LPARAM point) {
    // Right presses never reach the engine; they only fire the menu event with the press point.
    DMEventRButtonMenuCmdArgs event(this);
    event.m_pt = PointFromLParam(point);
    FireEvent(event);
    return 0;
}

LRESULT DUIRichEdit::OnExLimitText(WPARAM limit, LPARAM) {
    // Zero means kDefaultMaxLength; any other value is taken as given.
    m_cchTextMost = limit ? static_cast<int>(limit) : kDefaultMaxLength;
    PropertyChanged(plat::TXTBIT_MAXLENGTHCHANGE, plat::TXTBIT_MAXLENGTHCHANGE);
    return 1;
}

LRESULT DUIRichEdit::OnSetCharFormat(WPARAM target, LPARAM format) {
    const auto* record = reinterpret_cast<const plat::CHARFORMAT2W*>(format);
    // The size must match CHARFORMAT2W exactly, or nothing happens and 0 is returned.
    if (!record || record->cbSize != sizeof(plat::CHARFORMAT2W)) {
        return 0;
    }
    // With SCF_SELECTION the engine applies the format to the selection; otherwise the record
    // becomes the default format m_cfDef and the engine re-reads it. Either way 1 is returned,
    // whatever the engine answers.
    if (target & plat::SCF_SELECTION) {
        ToEngine(plat::EM_SETCHARFORMAT, target, format);
    } else {
        m_cfDef = *record;
        PropertyChanged(plat::TXTBIT_CHARFORMATCHANGE, plat::TXTBIT_CHARFORMATCHANGE);
    }
    return 1;
}

LRESULT DUIRichEdit::OnSetParaFormat(WPARAM wParam, LPARAM format) {
    const auto* record = reinterpret_cast<const plat::PARAFORMAT2*>(format);
    if (!record || record->cbSize != sizeof(plat::PARAFORMAT2)) {
        return 0;
    }
    ToEngine(plat::WM_GETTEXTLENGTH, 0, 0);
    ToEngine(plat::EM_SETPARAFORMAT, wParam, format);
    return 1;
}

LRESULT DUIRichEdit::OnEngineTimer(WPARAM id, LPARAM) {
    // The widget timer arrives under its own message id and is handed on as WM_TIMER with the same
    // timer id.
    ToEngine(plat::WM_TIMER, id, 0);
    return 0;
}

// A scroll of the widget's bars goes to the engine; the bar then takes the position the
// engine settled on.
bool DUIRichEdit::OnScroll(bool vertical, int code, int position) {
    plat::ITextServices* services = GetTextServices();
    // m_bScrollPending refuses a scroll that arrives while one is being handled, and the refusal
    // returns false.
    if (!services || m_bScrollPending) {
        return false;
    }
    m_bScrollPending = true;
    DUIScrollBase::OnScroll(vertical, code, position);
    LRESULT result = 0;
    // The position goes in the high word and the code in the low word: position 120 with code 5
    // gives 0x00780005.
    ToEngine(vertical ? plat::WM_VSCROLL : plat::WM_HSCROLL,
             (static_cast<WPARAM>(position) << 16) | static_cast<plat::WORD>(code), 0, &result);
    LONG engine = 0;
    if (vertical) {
        services->TxGetVScroll(nullptr, nullptr, &engine, nullptr, nullptr);
    } else {
        services->TxGetHScroll(nullptr, nullptr, &engine, nullptr, nullptr);
    }
    // The bar is moved to the engine's position without a redraw, and a tracking scroll then
    // updates the window at once.
    if (engine != GetScrollPos(vertical)) {
        SetScrollPos(vertical, engine, false);
    }
    m_bScrollPending = false;
    if (code == SB_CODE_TRACK) {
        ScrollUpdateWindow();
    }
    return result == 0;
}

}  // namespace DM
