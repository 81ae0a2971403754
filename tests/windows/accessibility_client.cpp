// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// accessibility_client: what a screen reader reads of the Velmora window through MSAA. Finds the
// window, asks it for its client area's accessible object, and prints one line for it and one
// for each child, in UTF-8: the role, the state, the place on the screen, the name and the
// description, separated by tabs. A child window is read through its own client area's object,
// as a screen reader does.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text)
{
    if (!text)
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string read(IAccessible* object, LONG id, BSTR (*get)(IAccessible*, VARIANT))
{
    VARIANT child {};
    child.vt = VT_I4;
    child.lVal = id;
    const BSTR text = get(object, child);
    std::string result = utf8(text);
    SysFreeString(text);
    return result;
}

void print(IAccessible* object, LONG id)
{
    VARIANT child {};
    child.vt = VT_I4;
    child.lVal = id;
    VARIANT role {};
    VARIANT state {};
    object->get_accRole(child, &role);
    object->get_accState(child, &state);
    LONG left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, child);
    const std::string name = read(object, id, [](IAccessible* o, VARIANT c) {
        BSTR text = nullptr;
        o->get_accName(c, &text);
        return text;
    });
    const std::string description = read(object, id, [](IAccessible* o, VARIANT c) {
        BSTR text = nullptr;
        o->get_accDescription(c, &text);
        return text;
    });
    std::printf("%ld\t0x%lx\t%ld,%ld,%ld,%ld\t%s\t%s\n", role.vt == VT_I4 ? role.lVal : -1L,
        state.vt == VT_I4 ? state.lVal : 0L, left, top, width, height, name.c_str(), description.c_str());
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = nullptr;
    for (int i = 0; i < 100 && !window; ++i, Sleep(100))
        window = FindWindowW(L"VelmoraForm", nullptr);
    IAccessible* root = nullptr;
    if (!window || FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                       reinterpret_cast<void**>(&root)))) {
        std::fprintf(stderr, "accessibility_client: no accessible Velmora window\n");
        return 1;
    }
    print(root, CHILDID_SELF);
    LONG count = 0;
    root->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    AccessibleChildren(root, 0, count, children.data(), &obtained);
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[std::size_t(i)];
        if (child.vt == VT_DISPATCH) {
            IAccessible* windowObject = nullptr;
            HWND handle = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&windowObject)))) {
                WindowFromAccessibleObject(windowObject, &handle);
                windowObject->Release();
            }
            IAccessible* client = nullptr;
            if (handle && SUCCEEDED(AccessibleObjectFromWindow(handle, OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(&client)))) {
                print(client, CHILDID_SELF);
                client->Release();
            }
            child.pdispVal->Release();
        } else if (child.vt == VT_I4) {
            print(root, child.lVal);
        }
    }
    root->Release();
    CoUninitialize();
    return 0;
}
