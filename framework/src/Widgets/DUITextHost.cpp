/*
 * Acts as the host side of a text-services engine for a DUIRichEdit widget. Init gets the engine
 * through a creation function supplied by DUIEditHelper, passing this object as its host, and the
 * engine then calls back through the ITextHost methods here. Most callbacks forward to the widget
 * (scroll bars, invalidation, caret, timers, focus, capture) or use the container's window handle
 * for device contexts, coordinates and input-method contexts. Property queries read the widget's
 * fields on each call, so the engine sees their current values when it next asks. The host is
 * reference counted and deletes itself at zero, and its destructor releases the engine held in
 * m_pServ.
 */
#include "DUITextHost.h"

#include "DUICaret.h"
#include "DUIEditHelper.h"
#include "DUIRichEdit.h"
#include "plat/cursor.h"
#include "plat/system_colors.h"
#include "plat/timer.h"
#include "plat/window.h"

namespace DM {
namespace {

// Maps a platform scroll-bar code to the widget's bar flags; any code other than horizontal or
// vertical maps to DMSB_BOTH.
int BarBits(int bar) {
    return bar == plat::SB_HORZ ? DMSB_HORZ : bar == plat::SB_VERT ? DMSB_VERT : DMSB_BOTH;
}

}  // namespace

DUITextHost::DUITextHost(DUIRichEdit* edit) : m_pRichEdit(edit) {}

DUITextHost::~DUITextHost() {
    if (m_pServ) {
        m_pServ->Release();
    }
}

bool DUITextHost::Init() {
    DUIEditHelper* helper = DUIEditHelper::GetObjPtr();
    plat::PCreateTextServices create = helper ? helper->CreateTextServicesFunc() : nullptr;
    plat::IUnknown* engine = nullptr;
    // Fails when there is no helper or creation function, when creation returns anything but S_OK,
    // or when it yields no object.
    if (!create || create(nullptr, this, &engine) != plat::S_OK || !engine) {
        return false;
    }
    plat::HRESULT found =
        engine->QueryInterface(plat::IID_ITextServices, reinterpret_cast<void**>(&m_pServ));
    // The creation reference is dropped here, so the engine is kept alive only by the interface
    // QueryInterface stored in m_pServ.
    engine->Release();
    return found == plat::S_OK && m_pServ;
}

plat::HRESULT DUITextHost::QueryInterface(plat::REFIID iid, void** object) {
    if (!object) {
        return plat::E_POINTER;
    }
    // Only IUnknown and ITextHost are answered, and each success adds a reference the caller must
    // release.
    if (iid == plat::IID_IUnknown || iid == plat::IID_ITextHost) {
        *object = static_cast<plat::ITextHost*>(this);
        AddRef();
        return plat::S_OK;
    }
    *object = nullptr;
    return plat::E_NOINTERFACE;
}

plat::ULONG DUITextHost::AddRef() {
    return ++m_cRefs;
}

plat::ULONG DUITextHost::Release() {
    plat::ULONG left = --m_cRefs;
    // The host deletes itself at zero, so nothing may touch its members after a Release that
    // returns 0.
    if (left == 0) {
        delete this;
    }
    return left;
}

plat::HWND DUITextHost::HostWindow() const {
    IDMContainer* container = m_pRichEdit->GetContainer();
    // Without a container this yields null, and the DC, coordinate, timer and input-method calls
    // below then pass a null window to the platform.
    return container ? container->OnGetHWnd() : nullptr;
}

plat::HDC DUITextHost::TxGetDC() {
    return plat::GetDC(HostWindow());
}

int DUITextHost::TxReleaseDC(plat::HDC hdc) {
    return plat::ReleaseDC(HostWindow(), hdc);
}

plat::BOOL DUITextHost::TxShowScrollBar(int bar, plat::BOOL show) {
    m_pRichEdit->ShowScrollBar(BarBits(bar), show != 0);
    return 1;
}

plat::BOOL DUITextHost::TxEnableScrollBar(int bars, int arrowFlags) {
    // The arrows count as enabled only for ESB_ENABLE_BOTH; any other flag value passes false.
    m_pRichEdit->EnableScrollBar(BarBits(bars), arrowFlags == plat::ESB_ENABLE_BOTH);
    return 1;
}

plat::BOOL DUITextHost::TxSetScrollRange(int bar, plat::LONG minimum, int maximum,
                                         plat::BOOL redraw) {
    // Any bar other than SB_VERT is treated as horizontal here, unlike BarBits, which sends
    // unknown codes to both bars.
    return m_pRichEdit->SetScrollRange(bar == plat::SB_VERT, minimum, maximum, redraw != 0);
}

// The guard keeps a scroll the widget passes to the engine from coming back to it.
plat::BOOL DUITextHost::TxSetScrollPos(int bar, int position, plat::BOOL redraw) {
    // While the flag is set, the new position is dropped but success is still reported.
    if (m_pRichEdit->m_bScrollPending) {
        return 1;
    }
    return m_pRichEdit->SetScrollPos(bar == plat::SB_VERT, position, redraw != 0);
}

void DUITextHost::TxInvalidateRect(const plat::RECT* rect, plat::BOOL mode) {
    // Only a given rectangle with mode zero is invalidated alone; a null rectangle or a nonzero
    // mode repaints the whole m_rcWindow.
    m_pRichEdit->InvalidateRect(rect && !mode ? *rect : m_pRichEdit->m_rcWindow);
}

void DUITextHost::TxViewChange(plat::BOOL update) {
    if (update) {
        m_pRichEdit->InvalidateRect(m_pRichEdit->m_rcWindow);
    }
}

// No platform caret is drawn: the caret widget is what shows.
plat::BOOL DUITextHost::TxCreateCaret(plat::HBITMAP, int width, int height) {
    if (DUICaret* caret = m_pRichEdit->GetCaret()) {
        // The bitmap is ignored, and only the size reaches the caret widget.
        caret->SetCaretSize(width, height);
    }
    return 1;
}

plat::BOOL DUITextHost::TxShowCaret(plat::BOOL show) {
    DUICaret* caret = m_pRichEdit->GetCaret();
    // Showing is refused with 0 while the host is not UI-active, as set by TxActivate and
    // TxDeactivate; hiding is always allowed.
    if (show && !m_fUiActive) {
        return 0;
    }
    if (caret) {
        if (show) {
            caret->Show();
        } else {
            caret->Hide();
        }
    }
    return 1;
}

// The engine places the input method at the caret itself, as it knows the caret's line.
plat::BOOL DUITextHost::TxSetCaretPos(int x, int y) {
    m_ptCaret = {x, y};
    RECT client{};
    m_pRichEdit->GetClientRect(client);
    if (DUICaret* caret = m_pRichEdit->GetCaret()) {
        // m_ptCaret keeps the raw point, and the caret gets it relative to the client rectangle's
        // top-left: (130, 45) with a client corner at (100, 40) becomes (30, 5).
        caret->SetCaretPos(x - client.left, y - client.top);
    }
    return 1;
}

plat::BOOL DUITextHost::TxSetTimer(plat::UINT id, plat::UINT timeout) {
    m_pRichEdit->SetTimerEx(id, timeout);
    return 1;
}

void DUITextHost::TxKillTimer(plat::UINT id) {
    // A timer the widget does not report as its own is killed as a platform timer on the host
    // window instead.
    if (m_pRichEdit->KillTimerEx(id) != DM_ECODE_OK) {
        plat::KillTimer(HostWindow(), id);
    }
}

void DUITextHost::TxScrollWindowEx(int, int, const plat::RECT*, const plat::RECT*, plat::HRGN,
                                   plat::RECT*, plat::UINT) {
    // Scroll amounts and rectangles are ignored: the whole widget is repainted.
    m_pRichEdit->Invalidate();
}

void DUITextHost::TxSetCapture(plat::BOOL capture) {
    IDMContainer* container = m_pRichEdit->GetContainer();
    if (!container) {
        return;
    }
    if (capture) {
        // Capture goes to the widget's DUI window through the container, not to a platform window.
        container->OnSetCapture(m_pRichEdit->GetDUIWnd());
    } else {
        container->OnReleaseCapture();
    }
}

void DUITextHost::TxSetFocus() {
    m_pRichEdit->SetFocus();
}

void DUITextHost::TxSetCursor(plat::HCURSOR cursor, plat::BOOL) {
    plat::SetCursor(cursor);
}

plat::BOOL DUITextHost::TxScreenToClient(plat::POINT* point) {
    return plat::ScreenToClient(HostWindow(), point);
}

plat::BOOL DUITextHost::TxClientToScreen(plat::POINT* point) {
    return plat::ClientToScreen(HostWindow(), point);
}

plat::HRESULT DUITextHost::TxActivate(plat::LONG* oldState) {
    // The previous state is reported as 1 or 0 before the host becomes active.
    if (oldState) {
        *oldState = m_fUiActive ? 1 : 0;
    }
    m_fUiActive = true;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxDeactivate(plat::LONG) {
    m_fUiActive = false;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetClientRect(plat::RECT* rect) {
    // Any error code from the widget becomes E_FAIL.
    return m_pRichEdit->GetClientRect(*rect) == DM_ECODE_OK ? plat::S_OK : plat::E_FAIL;
}

plat::HRESULT DUITextHost::TxGetViewInset(plat::RECT* rect) {
    *rect = m_pRichEdit->m_rcInset;
    return plat::S_OK;
}

// The engine gets pointers into the widget's own default formats, which stay valid only while the
// widget lives.
plat::HRESULT DUITextHost::TxGetCharFormat(const plat::CHARFORMATW** format) {
    *format = &m_pRichEdit->m_cfDef;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetParaFormat(const plat::PARAFORMAT** format) {
    *format = &m_pRichEdit->m_pfDef;
    return plat::S_OK;
}

plat::COLORREF DUITextHost::TxGetSysColor(int index) {
    return plat::GetSysColor(index);
}

// The engine paints no background of its own, so what lies behind the widget shows through.
plat::HRESULT DUITextHost::TxGetBackStyle(plat::TXTBACKSTYLE* style) {
    *style = plat::TXTBACK_TRANSPARENT;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetMaxLength(plat::DWORD* length) {
    *length = static_cast<plat::DWORD>(m_pRichEdit->m_cchTextMost);
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetScrollBars(plat::DWORD* bars) {
    *bars = m_pRichEdit->m_dwStyle & 0x3020C0;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetPasswordChar(wchar_t* character) {
    *character = m_pRichEdit->m_chPasswordChar;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetAcceleratorPos(plat::LONG* position) {
    *position = m_pRichEdit->m_lAccelPos;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetExtent(plat::SIZE* extent) {
    *extent = m_pRichEdit->m_sizeExtent;
    return plat::S_OK;
}

plat::HRESULT DUITextHost::OnTxCharFormatChange(const plat::CHARFORMATW*) {
    // Format changes are accepted without being stored, so the widget's defaults stay as they
    // were.
    return plat::S_OK;
}

plat::HRESULT DUITextHost::OnTxParaFormatChange(const plat::PARAFORMAT*) {
    return plat::S_OK;
}

plat::HRESULT DUITextHost::TxGetPropertyBits(plat::DWORD mask, plat::DWORD* bits) {
    const DUIRichEdit& edit = *m_pRichEdit;
    plat::DWORD answer = 0;
    // Each bit is computed from the widget's current styles and flags and then masked, so a
    // read-only multiline edit asked with mask TXTBIT_READONLY gets only that bit.
    answer |= edit.IsEditStyle(plat::ES_MULTILINE) ? plat::TXTBIT_MULTILINE : 0;
    answer |= edit.IsEditStyle(plat::ES_READONLY) ? plat::TXTBIT_READONLY : 0;
    answer |= edit.IsEditStyle(plat::ES_PASSWORD) ? plat::TXTBIT_USEPASSWORD : 0;
    answer |= edit.m_fRich ? plat::TXTBIT_RICHTEXT : 0;
    // This is the one inverted bit: the selection is hidden unless ES_NOHIDESEL is set.
    answer |= edit.IsEditStyle(plat::ES_NOHIDESEL) ? 0 : plat::TXTBIT_HIDESELECTION;
    answer |= edit.m_fSaveSelection ? plat::TXTBIT_SAVESELECTION : 0;
    answer |= edit.m_fEnableAutoWordSel ? plat::TXTBIT_AUTOWORDSEL : 0;
    answer |= edit.m_fWordWrap ? plat::TXTBIT_WORDWRAP : 0;
    answer |= edit.m_fAllowBeep ? plat::TXTBIT_ALLOWBEEP : 0;
    *bits = answer & mask;
    return plat::S_OK;
}

// The resize request is answered here; every other notification becomes an event.
plat::HRESULT DUITextHost::TxNotify(plat::DWORD notify, void* data) {
    if (notify == plat::EN_REQUESTRESIZE) {
        return plat::S_OK;
    }
    DMEventRENotifyArgs event(m_pRichEdit);
    event.m_iNotify = notify;
    event.m_pv = data;
    m_pRichEdit->FireEvent(event);
    // The handler's m_hr becomes the engine's result, so event handlers decide what the engine
    // sees.
    return static_cast<plat::HRESULT>(event.m_hr);
}

plat::HIMC DUITextHost::TxImmGetContext() {
    return plat::ImmGetContext(HostWindow());
}

void DUITextHost::TxImmReleaseContext(plat::HIMC context) {
    plat::ImmReleaseContext(HostWindow(), context);
}

// No selection bar is reserved.
plat::HRESULT DUITextHost::TxGetSelectionBarWidth(plat::LONG* width) {
    *width = 0;
    return plat::S_OK;
}

}  // namespace DM
