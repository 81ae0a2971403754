// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Accessible.h"

#include "Application.h"
#include "Content.h"
#include "Gdi.h"

#include <oleacc.h>

#include <atomic>

namespace velmora::toolkit::win32 {

namespace {

// oleacc, and what COM and its strings need, as the system folder has them; looked up once.
struct Oleacc {
    decltype(&::LresultFromObject) lresultFromObject = nullptr;
    decltype(&::CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&::SysAllocString) sysAllocString = nullptr;
    // True only when every function was found and COM was initialised on the calling thread; the
    // pointers are not to be called before checking it.
    bool ready = false;

    static const Oleacc& get()
    {
        // A failed load is kept as well: later calls see ready as false and do not try again.
        static const Oleacc loaded = [] {
            Oleacc o;
            // Needed only during this set-up, so it has no field. A thread that already has COM in
            // the same mode gives S_FALSE, which SUCCEEDED accepts.
            const auto initialize = systemFunction<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
            o.lresultFromObject = systemFunction<decltype(o.lresultFromObject)>(L"oleacc.dll", "LresultFromObject");
            o.createStdAccessibleObject
                = systemFunction<decltype(o.createStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
            o.sysAllocString = systemFunction<decltype(o.sysAllocString)>(L"oleaut32.dll", "SysAllocString");
            // The object is handed to the screen reader through COM, in the window's thread.
            o.ready = initialize && o.lresultFromObject && o.createStdAccessibleObject && o.sysAllocString
                && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
            return o;
        }();
        return loaded;
    }
};

long msaaRole(desktop::AccessibleRole role) noexcept
{
    static constexpr long roles[] = { ROLE_SYSTEM_GRAPHIC, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_TEXT,
        ROLE_SYSTEM_STATICTEXT }; // by desktop::AccessibleRole
    // The enum's value is the index, unchecked, so a role added to the enum needs its entry at the
    // same position in the table.
    return roles[int(role)];
}

/** The system's object for the client area, with our answers and our drawn items after its children. */
class ClientObject final : public IAccessible {
public:
    // Takes over the caller's reference to system, which the destructor releases. The items are
    // asked for once, here, so their numbers stay the same for as long as the object lives.
    ClientObject(HWND window, IAccessible* system, const AccessibleAnswers& answers)
        : window_(window)
        , system_(system)
        , answers_(answers)
        , items_(answers.items ? answers.items() : std::vector<desktop::AccessibleItem> {})
    {
        // Fixes the boundary between the system's child numbers and ours; item(), childWindow()
        // and accHitTest() all count from it.
        system_->get_accChildCount(&systemChildren_);
    }
    ~ClientObject() { system_->Release(); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        // All three interfaces lie on one inheritance line, so the same pointer serves each of
        // them.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // The pointer handed out carries its own reference, which the caller releases.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because references_ is gone once the object deletes itself.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: screen readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        *count = systemChildren_ + LONG(items_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        if (item(child)) {
            *object = nullptr;
            return S_FALSE; // a simple element, answered here by its number
        }
        const HRESULT system = system_->get_accChild(child, object);
        // Success without an object is not enough; the child window is then looked up by its
        // number. For the window itself, number 0, childWindow() finds nothing and the system's
        // answer stands.
        if (system == S_OK && *object)
            return system;
        // The child windows, in the system's order, as Windows' own object gives them and Wine's
        // does not.
        if (const HWND window = childWindow(child))
            return Oleacc::get().createStdAccessibleObject(
                window, OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void**>(object));
        return system;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return ours(child, name, &desktop::AccessibleItem::name, answers_.name, &IAccessible::get_accName);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return systemsOnly(child, value, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return ours(child, description, &desktop::AccessibleItem::description, answers_.description,
            &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        const desktop::AccessibleItem* drawn = item(child);
        // The role given for the window applies to number 0 only; child windows keep the role the
        // system reports.
        if (drawn || (isSelf(child) && answers_.role)) {
            role->vt = VT_I4;
            role->lVal = msaaRole(drawn ? drawn->role : *answers_.role);
            return S_OK;
        }
        return system_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (const desktop::AccessibleItem* drawn = item(child)) {
            state->vt = VT_I4;
            // A hidden item keeps its number and is reported as invisible, so the numbers of the
            // items after it do not shift.
            state->lVal = STATE_SYSTEM_READONLY | (drawn->visible ? 0 : STATE_SYSTEM_INVISIBLE);
            return S_OK;
        }
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return systemsOnly(child, help, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        // Has two results to clear, so it cannot go through systemsOnly().
        if (item(child)) {
            *file = nullptr;
            *topic = 0;
            return S_FALSE;
        }
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return systemsOnly(child, shortcut, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return system_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return system_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return systemsOnly(child, action, &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return item(child) ? S_FALSE : system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        if (const desktop::AccessibleItem* drawn = item(child)) {
            // Items are placed in client coordinates, while the caller expects screen ones. With
            // the client area's corner at 200, 100, an item at 10, 20 is reported at 210, 120; its
            // size is unchanged.
            POINT corner { drawn->place.left, drawn->place.top };
            ClientToScreen(window_, &corner);
            *left = corner.x;
            *top = corner.y;
            *width = drawn->place.width;
            *height = drawn->place.height;
            return S_OK;
        }
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        // Drawn items are reached by number, not by moving from one to the next; the system does
        // not know their numbers, so it is not asked.
        if (item(start)) {
            end->vt = VT_EMPTY;
            return S_FALSE;
        }
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override
    {
        // A child window lies above the drawn items, so the system's answer comes first.
        const HRESULT system = system_->accHitTest(x, y, child);
        // Only a hit on the client area itself may still be a drawn item. A child window, a point
        // outside or a failure is passed on as it is.
        if (system != S_OK || child->vt != VT_I4 || child->lVal != CHILDID_SELF)
            return system;
        POINT point { x, y };
        ScreenToClient(window_, &point);
        // The front one: the items come front to back.
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const RECT place = toRect(items_[i].place);
            // A hidden item is passed over, so a visible one behind it can be hit. PtInRect leaves
            // out the right and bottom edges, so items side by side do not share a pixel.
            if (items_[i].visible && PtInRect(&place, point)) {
                // The reverse of item(): with 3 system children, the first drawn item is number 4.
                child->lVal = systemChildren_ + LONG(i) + 1;
                return S_OK;
            }
        }
        return system;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        // Matches get_accDefaultAction, which reports no action for a drawn item.
        return item(child) ? DISP_E_MEMBERNOTFOUND : system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    using Ask = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

    // A drawn item's text, the window's own where it has one, else the system's.
    HRESULT ours(
        const VARIANT& child, BSTR* out, std::string desktop::AccessibleItem::*text, const std::string& own, Ask ask)
    {
        // An item with an empty text answers S_FALSE and does not fall through to the system,
        // which has no child of that number.
        if (const desktop::AccessibleItem* drawn = item(child))
            return answer(drawn->*text, out);
        if (isSelf(child) && !own.empty())
            return answer(own, out);
        // Reached for child windows, and for the window itself when the host gave no text of its
        // own.
        return (system_->*ask)(child, out);
    }
    // What only the system's objects have: a drawn item has no value, help, shortcut or action.
    HRESULT systemsOnly(const VARIANT& child, BSTR* out, Ask ask)
    {
        *out = nullptr;
        // The result was cleared first, so a caller that ignores S_FALSE finds no stray pointer.
        return item(child) ? S_FALSE : (system_->*ask)(child, out);
    }
    // The type is checked before lVal, since a VARIANT is a union and lVal means something only
    // for VT_I4.
    static bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    HWND childWindow(const VARIANT& child) const
    {
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > systemChildren_)
            return nullptr;
        // Number 1 is the first child in the window order, and each further number is one step
        // along it. If there are fewer windows now than were counted, the walk ends in null.
        HWND window = GetWindow(window_, GW_CHILD);
        for (LONG i = 1; window && i < child.lVal; ++i)
            window = GetWindow(window, GW_HWNDNEXT);
        return window;
    }
    const desktop::AccessibleItem* item(const VARIANT& child) const
    {
        if (child.vt != VT_I4 || child.lVal <= systemChildren_)
            return nullptr;
        // Numbers up to systemChildren_, with 0 and negatives, have already been turned away, so
        // the subtraction cannot wrap. With 3 system children, number 5 gives index 1; an index
        // past the end gives null.
        const auto index = std::size_t(child.lVal - systemChildren_ - 1);
        return index < items_.size() ? &items_[index] : nullptr;
    }
    static HRESULT answer(const std::string& value, BSTR* out)
    {
        *out = value.empty() ? nullptr : Oleacc::get().sysAllocString(widen(value).c_str());
        // S_FALSE with a null string means there is no text. A string that is returned belongs to
        // the caller, who frees it.
        return value.empty() ? S_FALSE : S_OK;
    }

    HWND window_;
    IAccessible* system_;
    // A copy, because a screen reader may hold the object after the caller's answers are gone.
    AccessibleAnswers answers_;
    std::vector<desktop::AccessibleItem> items_; // as they stood when the object was asked for
    // Numbers 1 to this count are the system's children; drawn items follow from the next number
    // on.
    LONG systemChildren_ = 0;
    // Starts at 1 for the creator, whose share answerGetObject() gives up at its end. Atomic, so
    // that counting stays right from more than one thread.
    std::atomic<ULONG> references_ { 1 };
};

} // namespace

LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleAnswers& answers)
{
    // Only the low 32 bits count: OBJID_CLIENT is negative, and in a 64-bit lParam it may arrive
    // without its sign extended. Testing this before Oleacc::get() keeps other requests from
    // loading the libraries.
    if (LONG(lParam) != OBJID_CLIENT)
        return 0;
    const Oleacc& oleacc = Oleacc::get();
    if (!oleacc.ready)
        return 0;
    IAccessible* system = nullptr;
    if (FAILED(oleacc.createStdAccessibleObject(
            window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&system))))
        return 0;
    // From here the new object owns system, so system is not released separately.
    auto* object = new ClientObject(window, system, answers);
    // wParam is passed on as the message brought it. The result, an error code included, becomes
    // the answer to WM_GETOBJECT.
    const LRESULT result = oleacc.lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // Gives up the creator's reference. The object lives on through the references taken for the
    // screen reader; if none was taken, it is deleted here and releases system with it.
    object->Release();
    return result;
}

} // namespace velmora::toolkit::win32
