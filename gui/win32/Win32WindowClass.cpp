/*
 * Shares one registration of the editor's window class among all live windows. The first
 * constructor registers it with the given procedure and with this module's handle, later
 * constructors only count, and the destructor of the last counted user unregisters it. All of this
 * runs under one mutex.
 */
#include "gui/win32/Win32WindowClass.h"

#include <mutex>

namespace orv {
namespace {

std::mutex usersMutex;
// This counts the live objects that registered successfully; it is guarded by usersMutex.
int users = 0;

}  // namespace

const wchar_t* Win32WindowClass::name() { return L"OrvMorixEditorWindow"; }

HINSTANCE Win32WindowClass::module() {
    HMODULE self = nullptr;
    // The handle is the one for the module containing this code rather than the host executable.
    // Its reference count is left unchanged.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Win32WindowClass::name), &self);
    return self;
}

Win32WindowClass::Win32WindowClass(WNDPROC procedure) {
    std::lock_guard<std::mutex> lock(usersMutex);
    if (users == 0) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = module();
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = name();
        // A class that already exists counts as success. A real failure leaves users unchanged and
        // registered_ false, so the destructor does nothing.
        if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;
    }
    ++users;
    registered_ = true;
}

Win32WindowClass::~Win32WindowClass() {
    if (!registered_) return;
    std::lock_guard<std::mutex> lock(usersMutex);
    // Only the last registered user unregisters the class.
    if (--users == 0) UnregisterClassW(name(), module());
}

}  // namespace orv
