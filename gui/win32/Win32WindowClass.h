#pragma once

#include <windows.h>

namespace orv {

// The window class of the editor's windows, registered by this module while any window uses it
// and unregistered with the last, so that no class points into a module the host unloaded.
// Double clicks come from the class style.
class Win32WindowClass {
public:
    explicit Win32WindowClass(WNDPROC procedure);
    ~Win32WindowClass();
    Win32WindowClass(const Win32WindowClass&) = delete;
    Win32WindowClass& operator=(const Win32WindowClass&) = delete;

    bool registered() const { return registered_; }
    static const wchar_t* name();
    static HINSTANCE module();

private:
    bool registered_ = false;
};

}  // namespace orv
