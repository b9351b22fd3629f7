// The dialog manager: dialogs from templates, modal runs, dialog keys, message boxes, resources.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/win/win_defs.h"

namespace tarnix::res {
struct DialogTemplate;
class ResourcePack;
}  // namespace tarnix::res

namespace win {

struct DLGTEMPLATE_INDIRECT;
using LPCDLGTEMPLATEW = const tarnix::res::DialogTemplate*;

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM param);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND owner,
                                DLGPROC proc, LPARAM param);
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC proc,
                        LPARAM param);
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND parent,
                                DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL IsDialogMessageW(HWND dialog, MSG* msg);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND dialog, RECT* rect);

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyAcceleratorTable(HACCEL table);
int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* msg);

}  // namespace win

namespace tarnix::platform {

// Resource modules: the program's own pack and language packs, as module handles.
::win::HINSTANCE load_resource_module(std::unique_ptr<tarnix::res::ResourcePack> pack);
bool free_resource_module(::win::HINSTANCE module);
const tarnix::res::ResourcePack* resource_module_pack(::win::HINSTANCE module);
// The data of the resource numbered `name` of `type` in the pack of `instance` (a null instance
// means the program's module); false for a named resource or none.
bool find_module_resource(::win::HINSTANCE instance, ::win::LPCWSTR name, int type,
                          std::span<const std::uint8_t>& data);
// The module that a null instance means; null until the program installs its pack.
void set_program_module(::win::HINSTANCE module);
::win::HINSTANCE program_module();

// Base units of a dialog font: the average character width and the line height in pixels.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};
DialogBaseUnits measure_dialog_font(const std::wstring& face, int points);
// The face and size of dialogs that name no font, and of message boxes.
const wchar_t* system_dialog_face();
int system_dialog_points();
// Dialog units to pixels, as MapDialogRect does: x * cx / 4 and y * cy / 8, rounded (MulDiv).
::win::RECT map_dialog_units(const ::win::RECT& rect, DialogBaseUnits units);

}  // namespace tarnix::platform
