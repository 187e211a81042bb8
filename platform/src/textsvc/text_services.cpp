/*
 * Creates the engine for a host and answers the host's calls to it. CreateTextServices hands out
 * the ITextServices face with the one starting reference. TxSendMessage sends every message
 * through HandleMessage, which tries its own switch first and then the edit, format and line
 * handlers in that order; the first one that answers gives the result. The constructor copies the
 * host's properties into members, and OnTxPropertyBitsChange copies them again. Messages such as
 * EM_SETREADONLY and EM_SETOPTIONS change only those copies. In-place activation turns repainting
 * on and off, and UI activation shows or hides the caret.
 */
#include "textsvc/text_services_engine.h"

#include <algorithm>
#include <cwchar>

#include "plat/system_colors.h"
#include "plat/window.h"

namespace plat {

// The out pointer is checked first, so that it can be cleared before any other failure. A non-null
// outer unknown is refused with kNoAggregation. The new object starts with the single reference in
// m_references, and that reference belongs to the caller.
HRESULT CreateTextServices(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk) {
    constexpr HRESULT kNoAggregation = static_cast<HRESULT>(0x80040110);
    if (!ppUnk) {
        return E_POINTER;
    }
    *ppUnk = nullptr;
    if (punkOuter) {
        return kNoAggregation;
    }
    if (!pITextHost) {
        return E_INVALIDARG;
    }
    *ppUnk = static_cast<ITextServices*>(new textsvc::TextServices(pITextHost));
    return S_OK;
}

}  // namespace plat

namespace plat::textsvc {
namespace {

// All 32 bits of the position the bar holds, not only the 16 of a high word.
int ThumbPositionOf(WPARAM wparam) {
    // For example, a wparam of (70000 << 16) | SB_THUMBTRACK gives 70000, which a 16-bit high word
    // could not carry.
    return static_cast<int>(static_cast<DWORD>(wparam >> 16));
}

}  // namespace

// The properties are read before any message arrives, so the bits, limits, password character and
// formats are already in place for the first call.
TextServices::TextServices(ITextHost* host) : m_host(host) {
    ReadProperties();
}

// m_format.font belongs to the engine and is freed here. The fonts in m_runFonts free themselves
// through their unique_ptr deleters.
TextServices::~TextServices() {
    if (m_format.font) {
        pango_font_description_free(m_format.font);
    }
}

// IUnknown and ITextServices get the same pointer. Each success adds a reference that the caller
// must release, and a failure sets *object to null.
HRESULT TextServices::QueryInterface(REFIID iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_ITextServices) {
        *object = static_cast<ITextServices*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TextServices::AddRef() {
    return ++m_references;
}

// The count is kept in a local because the object may be deleted before the return, and after the
// delete no member may be read.
ULONG TextServices::Release() {
    ULONG left = --m_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Each property is asked for separately. When the host fails a query, the current value stays, so
// a host that answers only some queries leaves the rest at their defaults (32767 characters and
// '*'). The mask 0xFFFFFFFF asks for all the property bits.
void TextServices::ReadProperties() {
    DWORD bits = 0;
    if (SUCCEEDED(m_host->TxGetPropertyBits(0xFFFFFFFF, &bits))) {
        m_bits = bits;
    }
    DWORD bars = 0;
    if (SUCCEEDED(m_host->TxGetScrollBars(&bars))) {
        m_scrollBars = bars;
    }
    DWORD maxLength = 0;
    if (SUCCEEDED(m_host->TxGetMaxLength(&maxLength))) {
        m_maxLength = maxLength;
    }
    wchar_t password = 0;
    if (SUCCEEDED(m_host->TxGetPasswordChar(&password))) {
        m_passwordChar = password;
    }
    ReadCharFormat();
    ReadParaFormat();
}

// S_FALSE tells the host that the message was not handled, and *result is then 0. A handled
// message whose answer is 0 still returns S_OK.
HRESULT TextServices::TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    std::optional<LRESULT> answer = HandleMessage(msg, wparam, lparam);
    if (result) {
        *result = answer.value_or(0);
    }
    return answer ? S_OK : S_FALSE;
}

// point is built from lparam for every message, but only the mouse cases use it. Messages this
// switch does not take go on to the edit, format and line handlers in turn. A std::nullopt from
// the line handler means that no handler took the message.
std::optional<LRESULT> TextServices::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    switch (msg) {
        case WM_SETTEXT:
            // A null lparam sets empty text instead of failing.
            SetText(lparam ? reinterpret_cast<const wchar_t*>(lparam) : L"");
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(WindowText().size());
        case WM_GETTEXT:
            return CopyWindowText(reinterpret_cast<wchar_t*>(lparam), wparam);
        case WM_SETFOCUS:
            OnFocus(true);
            return 0;
        case WM_KILLFOCUS:
            OnFocus(false);
            return 0;
        case WM_KEYDOWN:
            // OnKeyDown's optional is passed through, so a key it does not take stays unhandled
            // for the host.
            return OnKeyDown(static_cast<UINT>(wparam));
        case WM_CHAR:
        case WM_IME_CHAR:
            // IME characters go the same way as typed ones, and wparam is cut to a single wchar_t.
            OnCharacter(static_cast<wchar_t>(wparam));
            return 0;
        case WM_IME_STARTCOMPOSITION:
            OnCompositionStart();
            return 0;
        case WM_IME_COMPOSITION:
            OnComposition(lparam);
            return 0;
        case WM_IME_ENDCOMPOSITION:
            OnCompositionEnd();
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(point, (wparam & MK_SHIFT) != 0);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(point);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(point);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp();
            return 0;
        case WM_CAPTURECHANGED:
            EndSelecting();
            return 0;
        case WM_TIMER:
            return OnTimer(static_cast<UINT>(wparam));
        case WM_MOUSEWHEEL:
            // A single-line field leaves the wheel unhandled.
            if (!IsMultiLine()) {
                return std::nullopt;
            }
            OnWheel(GET_WHEEL_DELTA_WPARAM(wparam));
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            // The scroll code is in the low word; the thumb position comes from the bits above it.
            OnScrollMessage(msg == WM_VSCROLL, LOWORD(wparam), ThumbPositionOf(wparam));
            return 0;
        case WM_COPY:
            Copy();
            return 0;
        case WM_CUT:
            Cut();
            return 0;
        case WM_PASTE:
            Paste();
            return 0;
        case WM_CLEAR:
            // A read-only field ignores the clear but still answers 0.
            if (!IsReadOnly()) {
                ReplaceSelection(L"", EditKind::Other);
            }
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            return Undo() ? TRUE : FALSE;
        case EM_REDO:
            return Redo() ? TRUE : FALSE;
        default:
            break;
    }
    if (std::optional<LRESULT> answer = HandleEditMessage(msg, wparam, lparam)) {
        return answer;
    }
    if (std::optional<LRESULT> answer = HandleFormatMessage(msg, wparam, lparam)) {
        return answer;
    }
    return HandleLineMessage(msg, wparam, lparam);
}

std::optional<LRESULT> TextServices::HandleEditMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case EM_GETSEL: {
            auto start = static_cast<DWORD>(SelectionStart());
            auto end = static_cast<DWORD>(SelectionEnd());
            if (wparam) {
                *reinterpret_cast<DWORD*>(wparam) = start;
            }
            if (lparam) {
                *reinterpret_cast<DWORD*>(lparam) = end;
            }
            // Each end gets only 16 bits in the packed answer. If either end is past 0xFFFF, the
            // answer is -1 and the caller must read the DWORDs. For example, a start of 3 and an
            // end of 70000 answer -1, with 70000 stored through lparam.
            return start > 0xFFFF || end > 0xFFFF
                       ? -1
                       : static_cast<LRESULT>(
                             MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
        }
        case EM_SETSEL:
            // wparam goes through intptr_t so that a start of -1 keeps its sign when it is
            // narrowed to LONG. The answer is the selection end after SetSelection.
            SetSelection(static_cast<LONG>(static_cast<std::intptr_t>(wparam)),
                         static_cast<LONG>(lparam));
            return SelectionEnd();
        case EM_EXGETSEL:
            if (lparam) {
                *reinterpret_cast<CHARRANGE*>(lparam) = {SelectionStart(), SelectionEnd()};
            }
            return 0;
        case EM_EXSETSEL:
            if (lparam) {
                const auto& range = *reinterpret_cast<const CHARRANGE*>(lparam);
                SetSelection(range.cpMin, range.cpMax);
            }
            return SelectionEnd();
        case EM_REPLACESEL:
            // A non-zero wparam makes the replacement undoable. The history is sealed afterwards
            // in either case.
            ReplaceSelection(lparam ? reinterpret_cast<const wchar_t*>(lparam) : L"",
                             EditKind::Other, wparam != 0);
            m_history.Seal();
            return 0;
        case EM_GETSELTEXT: {
            std::wstring selected = SelectedText();
            // The buffer receives the text and its terminator; the returned count leaves the
            // terminator out.
            if (lparam) {
                std::wmemcpy(reinterpret_cast<wchar_t*>(lparam), selected.c_str(),
                             selected.size() + 1);
            }
            return static_cast<LRESULT>(selected.size());
        }
        case EM_LIMITTEXT:
        case EM_EXLIMITTEXT: {
            auto limit = static_cast<DWORD>(msg == EM_LIMITTEXT ? wparam : lparam);
            // A limit of zero gives 32767, the same value the field starts with. EM_LIMITTEXT
            // takes the limit from wparam, and EM_EXLIMITTEXT takes it from lparam.
            m_maxLength = limit ? limit : 32767;
            return 0;
        }
        case EM_GETLIMITTEXT:
            return m_maxLength;
        case EM_SETEVENTMASK: {
            DWORD old = m_eventMask;
            m_eventMask = static_cast<DWORD>(lparam);
            return old;
        }
        case EM_GETEVENTMASK:
            return m_eventMask;
        case EM_SETREADONLY:
            // Only the engine's copy changes. The next OnTxPropertyBitsChange reads the host's
            // bits again and replaces this copy whenever the host answers.
            m_bits = wparam ? (m_bits | TXTBIT_READONLY) : (m_bits & ~TXTBIT_READONLY);
            return TRUE;
        case EM_SETPASSWORDCHAR:
            m_passwordChar = static_cast<wchar_t>(wparam);
            // A zero character clears TXTBIT_USEPASSWORD, which turns IsPassword false.
            // ShownTextChanged is needed because ShownText masks every character while IsPassword
            // is true.
            m_bits =
                m_passwordChar ? (m_bits | TXTBIT_USEPASSWORD) : (m_bits & ~TXTBIT_USEPASSWORD);
            ShownTextChanged();
            return 0;
        case EM_GETPASSWORDCHAR:
            return IsPassword() ? m_passwordChar : 0;
        case EM_CANUNDO:
            // In a read-only field both answers are FALSE, even when the history holds steps.
            return m_history.CanUndo() && !IsReadOnly() ? TRUE : FALSE;
        case EM_CANREDO:
            return m_history.CanRedo() && !IsReadOnly() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            m_history.Clear();
            return 0;
        case EM_SETUNDOLIMIT:
            m_history.SetLimit(static_cast<std::size_t>(wparam));
            return static_cast<LRESULT>(wparam);
        case EM_GETMODIFY:
            return m_modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            m_modified = wparam != 0;
            return 0;
        case EM_CANPASTE:
            return IsReadOnly() ? FALSE : TRUE;
        case EM_HIDESELECTION:
            m_bits = wparam ? (m_bits | TXTBIT_HIDESELECTION) : (m_bits & ~TXTBIT_HIDESELECTION);
            Repaint();
            return 0;
        case EM_SETOPTIONS:
            return SetOptions(wparam, static_cast<DWORD>(lparam));
        case EM_GETOPTIONS:
            return Options();
        case EM_SETLANGOPTIONS:
            m_languageOptions = static_cast<DWORD>(lparam);
            return TRUE;
        case EM_GETLANGOPTIONS:
            return m_languageOptions;
        case EM_SETTARGETDEVICE:
            return TRUE;
        default:
            return std::nullopt;
    }
}

// The options live in the property bits and the scroll-bar bits, where the host put them.
DWORD TextServices::Options() const {
    // ECO_NOHIDESEL is the opposite of TXTBIT_HIDESELECTION, so a field that hides its selection
    // reports the option cleared.
    DWORD options = m_scrollBars & (ECO_AUTOVSCROLL | ECO_AUTOHSCROLL);
    options |= Has(TXTBIT_AUTOWORDSEL) ? ECO_AUTOWORDSELECTION : 0;
    options |= Has(TXTBIT_HIDESELECTION) ? 0 : ECO_NOHIDESEL;
    options |= IsReadOnly() ? ECO_READONLY : 0;
    options |= Has(TXTBIT_SAVESELECTION) ? ECO_SAVESEL : 0;
    return options;
}

// The current options are combined with the given ones by the operation, and then every option is
// written back. For example, ECOOP_AND with only ECO_READONLY keeps read-only if it was set,
// clears word selection and both auto-scroll bits, and sets TXTBIT_HIDESELECTION because
// ECO_NOHIDESEL drops out. An unknown operation returns 0 and changes nothing.
LRESULT TextServices::SetOptions(WPARAM operation, DWORD given) {
    DWORD options = Options();
    switch (operation) {
        case ECOOP_SET:
            options = given;
            break;
        case ECOOP_OR:
            options |= given;
            break;
        case ECOOP_AND:
            options &= given;
            break;
        case ECOOP_XOR:
            options ^= given;
            break;
        default:
            return 0;
    }
    auto set = [this](DWORD bit, bool on) { m_bits = on ? (m_bits | bit) : (m_bits & ~bit); };
    set(TXTBIT_AUTOWORDSEL, options & ECO_AUTOWORDSELECTION);
    set(TXTBIT_HIDESELECTION, !(options & ECO_NOHIDESEL));
    set(TXTBIT_READONLY, options & ECO_READONLY);
    set(TXTBIT_SAVESELECTION, options & ECO_SAVESEL);
    // Only the two auto-scroll bits in m_scrollBars change; the window-style bits beside them stay
    // as the host gave them.
    m_scrollBars = (m_scrollBars & ~(ECO_AUTOVSCROLL | ECO_AUTOHSCROLL)) |
                   (options & (ECO_AUTOVSCROLL | ECO_AUTOHSCROLL));
    Repaint();
    // The answer is read back through Options, so given bits that Options does not map are left
    // out of it.
    return Options();
}

std::optional<LRESULT> TextServices::HandleFormatMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case EM_SETBKGNDCOLOR: {
            // The old colour is the one that was shown, which is the system window colour when
            // none was set. A non-zero wparam returns to the system colour and ignores lparam.
            COLORREF old = m_background.value_or(m_host->TxGetSysColor(COLOR_WINDOW));
            if (wparam) {
                m_background.reset();
            } else {
                m_background = static_cast<COLORREF>(lparam);
            }
            Repaint();
            return old;
        }
        case EM_GETCHARFORMAT:
        case EM_GETPARAFORMAT:
        case EM_SETCHARFORMAT:
        case EM_SETPARAFORMAT:
            return FormatMessage(msg, wparam, lparam);
        default:
            return std::nullopt;
    }
}

// This gives the raw m_text, without the password mask and without an active composition.
HRESULT TextServices::TxGetText(std::wstring* text) {
    if (!text) {
        return E_INVALIDARG;
    }
    *text = m_text;
    return S_OK;
}

HRESULT TextServices::TxSetText(const wchar_t* text) {
    SetText(text ? text : L"");
    return S_OK;
}

// The rectangle is kept so that ClientRect can fall back on it when the host cannot answer.
// m_inPlaceActive is set before ViewChanged, because Repaint only asks for painting while it is
// set. The layout is invalidated because the view width may have changed.
HRESULT TextServices::OnTxInPlaceActivate(const RECT* prcClient) {
    m_inPlaceActive = true;
    m_givenClient = prcClient ? std::optional<RECT>(*prcClient) : std::nullopt;
    InvalidateLayout();
    ViewChanged();
    return S_OK;
}

HRESULT TextServices::OnTxInPlaceDeactivate() {
    // Capture is released only while a drag-selection runs, and this must happen before
    // EndSelecting ends it. From then on Repaint does nothing.
    if (m_selecting) {
        m_host->TxSetCapture(FALSE);
    }
    EndSelecting();
    m_inPlaceActive = false;
    return S_OK;
}

// UI activity decides only whether the caret shows: a host that deactivates the engine around
// a change of its own and activates it again takes nothing from the focus, so a composition,
// the run of typing and the selection stay as they were.
HRESULT TextServices::OnTxUIActivate() {
    UpdateCaret();
    return S_OK;
}

HRESULT TextServices::OnTxUIDeactivate() {
    // The host is told to hide the caret only when it is shown; focus, composition and selection
    // stay as they are.
    if (m_caretShown) {
        m_caretShown = false;
        m_host->TxShowCaret(FALSE);
    }
    return S_OK;
}

// The mask and bits arguments are ignored, and every property is read again. The layout is
// invalidated before ScrollCaretIntoView, so that the caret is measured in a layout built with the
// new bits.
HRESULT TextServices::OnTxPropertyBitsChange(DWORD, DWORD) {
    ReadProperties();
    InvalidateLayout();
    ScrollCaretIntoView();
    ViewChanged();
    return S_OK;
}

HRESULT TextServices::TxGetDropTarget(IDropTarget** ppDropTarget) {
    if (!ppDropTarget) {
        return E_INVALIDARG;
    }
    *ppDropTarget = static_cast<IDropTarget*>(this);
    // The reference added here is for the caller, as in QueryInterface.
    AddRef();
    return S_OK;
}

}  // namespace plat::textsvc
