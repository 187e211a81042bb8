// The browser's events turned into calls of the web widget's handler.
#include "Common/ActiveX/DUIIE.h"

namespace DM {
namespace {

// The arguments of one event in their natural order; by-reference variants are followed.
class EventArguments {
public:
    // Holds a reference to the caller's parameters, so it must not outlive them; Invoke's local
    // empty set lives until Dispatch returns.
    explicit EventArguments(plat::DISPPARAMS& parameters) : m_parameters(parameters) {}

    // True when at least count arguments exist and, for any nonzero count, the array is present;
    // extra arguments are accepted.
    bool Has(UINT count) const {
        return m_parameters.cArgs >= count && (count == 0 || m_parameters.rgvarg);
    }
    // DISPPARAMS lists arguments last to first, so index 0 is the final array element: with cArgs
    // 7, At(0) reads rgvarg[6] and At(6) reads rgvarg[0]. Callers must check Has first, since At
    // does no range check.
    const plat::VARIANT& At(UINT index) const {
        return plat::DereferencedVariant(m_parameters.rgvarg[m_parameters.cArgs - 1 - index]);
    }
    // A non-string argument yields an empty text instead of failing, so handlers always get a
    // valid pointer.
    const wchar_t* Text(UINT index) const {
        const plat::VARIANT& value = At(index);
        return value.vt == plat::VT_BSTR ? value.bstrVal.c_str() : L"";
    }
    long Int(UINT index) const {
        const plat::VARIANT& value = At(index);
        return value.vt == plat::VT_I4 ? value.lVal : 0;
    }
    bool Bool(UINT index) const {
        const plat::VARIANT& value = At(index);
        // VT_BOOL is true when not VARIANT_FALSE, VT_I4 when nonzero; any other type reads as
        // false.
        return value.vt == plat::VT_BOOL ? value.boolVal != plat::VARIANT_FALSE
                                         : value.vt == plat::VT_I4 && value.lVal != 0;
    }
    // The slot getters return a writable pointer only for the exact by-reference type and nullptr
    // otherwise, so handlers must test before writing back.
    plat::LONG* IntSlot(UINT index) const {
        const plat::VARIANT& value = At(index);
        return value.vt == (plat::VT_I4 | plat::VT_BYREF) ? value.plVal : nullptr;
    }
    plat::VARIANT_BOOL* Flag(UINT index) const {
        const plat::VARIANT& value = At(index);
        return value.vt == (plat::VT_BOOL | plat::VT_BYREF) ? value.pboolVal : nullptr;
    }
    plat::IDispatch* Object(UINT index) const {
        const plat::VARIANT& value = At(index);
        return value.vt == plat::VT_DISPATCH ? value.pdispVal : nullptr;
    }
    plat::IDispatch** ObjectSlot(UINT index) const {
        const plat::VARIANT& value = At(index);
        return value.vt == (plat::VT_DISPATCH | plat::VT_BYREF) ? value.ppdispVal : nullptr;
    }
    // Unlike the typed getters, this hands out the argument whatever its type, made writable.
    plat::VARIANT* Variant(UINT index) const { return const_cast<plat::VARIANT*>(&At(index)); }

private:
    plat::DISPPARAMS& m_parameters;
};

// How many arguments each event of the handler's table carries; -1 for an id not in it.
int ArgumentCount(plat::DISPID member) {
    // Each count covers the highest index Dispatch reads for that event: BEFORENAVIGATE2 reads
    // indexes 0 to 6, hence 7. An event added to Dispatch's switch needs a count here, or it is
    // reported as not found.
    switch (member) {
        case plat::DISPID_BEFORENAVIGATE2:
            return 7;
        case plat::DISPID_NEWWINDOW3:
        case plat::DISPID_NAVIGATEERROR:
            return 5;
        case plat::DISPID_CLIENTTOHOSTWINDOW:
        case plat::DISPID_COMMANDSTATECHANGE:
        case plat::DISPID_DOCUMENTCOMPLETE:
        case plat::DISPID_FILEDOWNLOAD:
        case plat::DISPID_NAVIGATECOMPLETE2:
        case plat::DISPID_NEWWINDOW2:
        case plat::DISPID_PROGRESSCHANGE:
        case plat::DISPID_WINDOWCLOSING:
        case plat::DISPID_WINDOWSTATECHANGED:
            return 2;
        case plat::DISPID_ONFULLSCREEN:
        case plat::DISPID_ONMENUBAR:
        case plat::DISPID_ONSTATUSBAR:
        case plat::DISPID_ONTHEATERMODE:
        case plat::DISPID_ONTOOLBAR:
        case plat::DISPID_ONVISIBLE:
        case plat::DISPID_PRINTTEMPLATEINSTANTIATION:
        case plat::DISPID_PRINTTEMPLATETEARDOWN:
        case plat::DISPID_PRIVACYIMPACTEDSTATECHANGE:
        case plat::DISPID_PROPERTYCHANGE:
        case plat::DISPID_SETPHISHINGFILTERSTATUS:
        case plat::DISPID_SETSECURELOCKICON:
        case plat::DISPID_STATUSTEXTCHANGE:
        case plat::DISPID_TITLECHANGE:
        case plat::DISPID_WINDOWSETHEIGHT:
        case plat::DISPID_WINDOWSETLEFT:
        case plat::DISPID_WINDOWSETRESIZABLE:
        case plat::DISPID_WINDOWSETTOP:
        case plat::DISPID_WINDOWSETWIDTH:
            return 1;
        case plat::DISPID_DOWNLOADBEGIN:
        case plat::DISPID_DOWNLOADCOMPLETE:
        case plat::DISPID_ONQUIT:
            return 0;
        default:
            return -1;
    }
}

}  // namespace

plat::HRESULT DMIEEvtDispatch::QueryInterface(plat::REFIID iid, void** object) {
    // The out pointer is cleared before the interface test, so an unsupported request leaves it
    // null; all three accepted interfaces get the same IDispatch pointer.
    if (!object) {
        return plat::E_POINTER;
    }
    *object = nullptr;
    if (iid != plat::IID_IUnknown && iid != plat::IID_IDispatch &&
        iid != plat::DIID_DWebBrowserEvents2) {
        return plat::E_NOINTERFACE;
    }
    *object = static_cast<plat::IDispatch*>(this);
    return plat::S_OK;
}

plat::HRESULT DMIEEvtDispatch::GetTypeInfoCount(UINT* count) {
    // Zero type descriptions are reported; events are reached by dispatch ids alone.
    if (!count) {
        return plat::E_POINTER;
    }
    *count = 0;
    return plat::S_OK;
}

plat::HRESULT DMIEEvtDispatch::Invoke(plat::DISPID member, plat::REFIID iid, plat::LCID, plat::WORD,
                                      plat::DISPPARAMS* parameters, plat::VARIANT*,
                                      plat::EXCEPINFO*, UINT*) {
    // The reserved interface argument must be IID_NULL, and nothing is dispatched before a handler
    // is set.
    if (iid != plat::IID_NULL || !m_pHandler) {
        return plat::E_INVALIDARG;
    }
    // A null parameter pointer becomes an empty set, so events with no arguments still reach the
    // handler while the others fail the count check.
    plat::DISPPARAMS none{nullptr, nullptr, 0, 0};
    return Dispatch(member, parameters ? *parameters : none);
}

plat::HRESULT DMIEEvtDispatch::Dispatch(plat::DISPID member, plat::DISPPARAMS& parameters) {
    // Unknown ids are rejected before the arguments are looked at, and the count check comes
    // before any read through At, which keeps the reads below inside the array.
    int count = ArgumentCount(member);
    if (count < 0) {
        return plat::DISP_E_MEMBERNOTFOUND;
    }
    EventArguments a(parameters);
    if (!a.Has(static_cast<UINT>(count))) {
        return plat::DISP_E_BADPARAMCOUNT;
    }
    // Invoke has already checked m_pHandler; every handler call gets the owning window first.
    IDMWebEvent& h = *m_pHandler;
    DUIWND w = m_hOwner;
    switch (member) {
        case plat::DISPID_BEFORENAVIGATE2:
            // Flag and the other slot getters may pass nullptr, and Variant(4) passes the argument
            // as it came.
            return h.BeforeNavigate2(w, a.Object(0), a.Text(1), a.Int(2), a.Text(3), a.Variant(4),
                                     a.Text(5), a.Flag(6));
        case plat::DISPID_CLIENTTOHOSTWINDOW:
            return h.ClientToHostWindow(w, a.IntSlot(0), a.IntSlot(1));
        case plat::DISPID_COMMANDSTATECHANGE:
            // The owner learns the command state before the handler, so it sees it whatever the
            // handler returns.
            m_owner.OnCommandState(a.Int(0), a.Bool(1));
            return h.CommandStateChange(w, a.Int(0), a.Bool(1));
        case plat::DISPID_DOCUMENTCOMPLETE:
            return h.DocumentComplete(w, a.Object(0), a.Text(1));
        case plat::DISPID_DOWNLOADBEGIN:
            return h.DownloadBegin(w);
        case plat::DISPID_DOWNLOADCOMPLETE:
            return h.DownloadComplete(w);
        case plat::DISPID_FILEDOWNLOAD:
            return h.FileDownload(w, a.Bool(0), a.Flag(1));
        case plat::DISPID_NAVIGATECOMPLETE2:
            return h.NavigateComplete2(w, a.Object(0), a.Text(1));
        case plat::DISPID_NAVIGATEERROR:
            return h.NavigateError(w, a.Object(0), a.Text(1), a.Text(2), a.Int(3), a.Flag(4));
        case plat::DISPID_NEWWINDOW2:
            return h.NewWindow2(w, a.ObjectSlot(0), a.Flag(1));
        case plat::DISPID_NEWWINDOW3:
            // The long read by Int is cast to DWORD, so a negative value becomes a large unsigned
            // one; a non-integer argument reads as 0.
            return h.NewWindow3(w, a.ObjectSlot(0), a.Flag(1), static_cast<DWORD>(a.Int(2)),
                                a.Text(3), a.Text(4));
        case plat::DISPID_ONFULLSCREEN:
            return h.OnFullScreen(w, a.Bool(0));
        case plat::DISPID_ONMENUBAR:
            return h.OnMenuBar(w, a.Bool(0));
        case plat::DISPID_ONQUIT:
            return h.OnQuit(w);
        case plat::DISPID_ONSTATUSBAR:
            return h.OnStatusBar(w, a.Bool(0));
        case plat::DISPID_ONTHEATERMODE:
            return h.OnTheaterMode(w, a.Bool(0));
        case plat::DISPID_ONTOOLBAR:
            return h.OnToolBar(w, a.Bool(0));
        case plat::DISPID_ONVISIBLE:
            return h.OnVisible(w, a.Bool(0));
        case plat::DISPID_PRINTTEMPLATEINSTANTIATION:
            return h.PrintTemplateInstantiation(w, a.Object(0));
        case plat::DISPID_PRINTTEMPLATETEARDOWN:
            return h.PrintTemplateTeardown(w, a.Object(0));
        case plat::DISPID_PRIVACYIMPACTEDSTATECHANGE:
            return h.PrivacyImpactedStateChange(w, a.Bool(0));
        case plat::DISPID_PROGRESSCHANGE:
            return h.ProgressChange(w, a.Int(0), a.Int(1));
        case plat::DISPID_PROPERTYCHANGE:
            return h.PropertyChange(w, a.Text(0));
        case plat::DISPID_SETPHISHINGFILTERSTATUS:
            return h.SetPhishingFilterStatus(w, a.Int(0));
        case plat::DISPID_SETSECURELOCKICON:
            return h.SetSecureLockIcon(w, a.Int(0));
        case plat::DISPID_STATUSTEXTCHANGE:
            return h.StatusTextChange(w, a.Text(0));
        case plat::DISPID_TITLECHANGE:
            return h.TitleChange(w, a.Text(0));
        case plat::DISPID_WINDOWCLOSING:
            return h.WindowClosing(w, a.Bool(0), a.Flag(1));
        case plat::DISPID_WINDOWSETHEIGHT:
            return h.WindowSetHeight(w, a.Int(0));
        case plat::DISPID_WINDOWSETLEFT:
            return h.WindowSetLeft(w, a.Int(0));
        case plat::DISPID_WINDOWSETRESIZABLE:
            return h.WindowSetResizable(w, a.Bool(0));
        case plat::DISPID_WINDOWSETTOP:
            return h.WindowSetTop(w, a.Int(0));
        case plat::DISPID_WINDOWSETWIDTH:
            return h.WindowSetWidth(w, a.Int(0));
        case plat::DISPID_WINDOWSTATECHANGED:
            return h.WindowStateChanged(w, static_cast<DWORD>(a.Int(0)),
                                        static_cast<DWORD>(a.Int(1)));
        // Reached only by an id that ArgumentCount counts but this switch lacks; each of the 34
        // counted ids has a case.
        default:
            return plat::DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace DM
