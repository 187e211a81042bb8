/*
 * Hands platform drag-and-drop to widget-level targets. RegisterDragDrop keeps one target per
 * widget handle. Each DragOver hit-tests the root widget tree at the cursor. When the widget under
 * the cursor changes, the old widget's target gets DragLeave and the new one gets DragEnter with
 * the data object kept from the window's DragEnter. DragLeave and Drop end the drag for the
 * current widget and drop the data object.
 */
#include "DUIDropTargetDispatch.h"

#include "DUIWindow.h"
#include "plat/window.h"

namespace DM {

bool DUIDropTargetDispatch::RegisterDragDrop(DUIWND widget, plat::IDropTarget* target) {
    // A second registration for the same widget is refused, and the first target stays in place.
    if (m_targets.Find(widget)) {
        return false;
    }
    m_targets.SetAt(widget, DMSmartPtrT<plat::IDropTarget>(target));
    return true;
}

bool DUIDropTargetDispatch::UnRegisterDragDrop(DUIWND widget) {
    // Removing the map entry drops the reference the map held.
    return m_targets.RemoveKey(widget);
}

plat::HRESULT DUIDropTargetDispatch::QueryInterface(plat::REFIID iid, void** object) {
    if (!object) {
        return plat::E_POINTER;
    }
    // IUnknown and IDropTarget are answered with the same pointer. No AddRef is made, which
    // matches AddRef doing nothing.
    bool known = iid == plat::IID_IUnknown || iid == plat::IID_IDropTarget;
    *object = known ? static_cast<plat::IDropTarget*>(this) : nullptr;
    return known ? plat::S_OK : plat::E_NOINTERFACE;
}

plat::HRESULT DUIDropTargetDispatch::DragEnter(plat::IDataObject* data, DWORD keys,
                                               plat::POINTL point, DWORD* effect) {
    // The data object is kept because a later move onto another widget must pass it to that
    // widget's DragEnter.
    m_pDataObject = DMSmartPtrT<plat::IDataObject>(data);
    return DragOver(keys, point, effect);
}

plat::HRESULT DUIDropTargetDispatch::DragOver(DWORD keys, plat::POINTL point, DWORD* effect) {
    DUIWND widget = WidgetAt(point);
    // Over no widget, the call returns S_OK, `effect` is left as it came and the current widget
    // does not change.
    if (!widget) {
        return plat::S_OK;
    }
    // While the cursor stays over the same widget, the drag is forwarded to its target. A widget
    // with no target reports DROPEFFECT_NONE.
    if (widget == m_hCurrent) {
        if (plat::IDropTarget* target = TargetOf(widget)) {
            return target->DragOver(keys, point, effect);
        }
        *effect = plat::DROPEFFECT_NONE;
        return plat::S_OK;
    }
    // The previous widget is told it was left before the current widget changes.
    if (plat::IDropTarget* previous = TargetOf(m_hCurrent)) {
        previous->DragLeave();
    }
    m_hCurrent = widget;
    if (plat::IDropTarget* target = TargetOf(widget)) {
        return target->DragEnter(m_pDataObject.get(), keys, point, effect);
    }
    *effect = plat::DROPEFFECT_NONE;
    return plat::S_OK;
}

// The drag left the window or was given up: the widget under it is told, as when the drag
// moves on to another widget, so that it takes away what it showed for the drag.
plat::HRESULT DUIDropTargetDispatch::DragLeave() {
    if (plat::IDropTarget* target = TargetOf(m_hCurrent)) {
        target->DragLeave();
    }
    m_hCurrent = 0;
    m_pDataObject.Release();
    return plat::S_OK;
}

plat::HRESULT DUIDropTargetDispatch::Drop(plat::IDataObject* data, DWORD keys, plat::POINTL point,
                                          DWORD* effect) {
    // The drop goes to the widget last entered, without a new hit test. The dispatcher answers
    // S_OK whatever the target returns.
    if (plat::IDropTarget* target = TargetOf(m_hCurrent)) {
        target->Drop(data, keys, point, effect);
    }
    m_hCurrent = 0;
    m_pDataObject.Release();
    return plat::S_OK;
}

DUIWND DUIDropTargetDispatch::WidgetAt(plat::POINTL point) const {
    POINT client{point.x, point.y};
    // The screen point is turned into host client coordinates before the root tree is hit-tested.
    plat::ScreenToClient(m_pRoot->GetContainer()->OnGetHWnd(), &client);
    return m_pRoot->HitTestPoint(client);
}

plat::IDropTarget* DUIDropTargetDispatch::TargetOf(DUIWND widget) {
    DMSmartPtrT<plat::IDropTarget>* found = m_targets.Find(widget);
    // Null when the widget has no registered target. The pointer is borrowed from the map's entry.
    return found ? found->get() : nullptr;
}

}  // namespace DM
