#pragma once
// HTML Help as the system's code binds it at run time: HtmlHelpW of the
// module "hhctrl.ocx". The stand-in shows no help file: it checks that the
// file exists, keeps one top-level window (class "HH Parent", its text the
// topic) per file and window type, and writes every request it served into
// a journal that tests and the UI tool read.
//
// Commands served: HH_DISPLAY_TOPIC ("file::topic>type" in pszFile, or the
// topic as a string in dwData; the window type is "main" unless named),
// HH_HELP_CONTEXT (dwData the context number), HH_GET_WIN_HANDLE (dwData
// the window type's name) and HH_CLOSE_ALL. Every other command answers
// null with ERROR_NOT_SUPPORTED; a missing file answers null with
// ERROR_FILE_NOT_FOUND.
#include <string>
#include <vector>

#include "velwin/export.h"
#include "velwin/win_types.h"

#define HH_DISPLAY_TOPIC 0x0000u
#define HH_DISPLAY_TOC 0x0001u
#define HH_DISPLAY_INDEX 0x0002u
#define HH_DISPLAY_SEARCH 0x0003u
#define HH_DISPLAY_TEXT_POPUP 0x000Eu
#define HH_HELP_CONTEXT 0x000Fu
#define HH_CLOSE_ALL 0x0012u
#define HH_GET_WIN_HANDLE 0x0020u

using PFNHTMLHELPW = HWND(WINAPI*)(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);

namespace velwin::htmlhelp {

struct Request {
  std::string command;  // "topic", "context", "window", "close all"
  std::u16string file;
  std::u16string topic;  // the topic, the context number or the window type
  std::u16string type;   // the window type
  bool served = false;   // whether a window answered
};

// What hhctrl.ocx's HtmlHelpW does.
VELWIN_EXPORT HWND Call(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
// The requests so far, oldest first; Take empties the journal.
VELWIN_EXPORT std::vector<Request> Journal();
VELWIN_EXPORT std::vector<Request> TakeJournal();

}  // namespace velwin::htmlhelp
