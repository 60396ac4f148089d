// The prompt as a dialog built in memory, and the message as the system's
// message box. Texts cross to the window system as UTF-16, converted with
// the code page of the calling thread's state.
#include <windows.h>

#include <cfenv>
#include <memory>
#include <new>
#include <vector>

#include "prompt.h"
#include "thread_state.h"
#include "win32_module.h"

namespace ambrelon::program {

HINSTANCE gModuleInstance = nullptr;

namespace {

constexpr int kAnswerId = 101;
constexpr int kPromptId = 102;

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// Handed to the dialog procedure as its creation parameter.
struct PositionRecord {
  std::int16_t x;
  std::int16_t y;
};

// Keeps the caller's floating-point settings whatever the window system
// does to them.
class FloatingPointStateGuard {
 public:
  FloatingPointStateGuard() { std::fegetenv(&saved_); }
  ~FloatingPointStateGuard() { std::fesetenv(&saved_); }
  FloatingPointStateGuard(const FloatingPointStateGuard&) = delete;
  FloatingPointStateGuard& operator=(const FloatingPointStateGuard&) = delete;

 private:
  std::fenv_t saved_;
};

UINT ConversionCodePage() {
  const ThreadState* state = CurrentThreadState();
  return state != nullptr ? state->code_page : CP_ACP;
}

// A failed conversion gives the empty text.
std::wstring ToWide(std::string_view text) {
  if (text.empty()) return {};
  const UINT code_page = ConversionCodePage();
  const int length = MultiByteToWideChar(code_page, MB_PRECOMPOSED, text.data(), int(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(std::size_t(length), L'\0');
  if (MultiByteToWideChar(code_page, MB_PRECOMPOSED, text.data(), int(text.size()), wide.data(), length) != length) {
    return {};
  }
  return wide;
}

std::string FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const UINT code_page = ConversionCodePage();
  const int length = WideCharToMultiByte(code_page, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string text(std::size_t(length), '\0');
  if (WideCharToMultiByte(code_page, 0, wide.data(), int(wide.size()), text.data(), length, nullptr, nullptr) !=
      length) {
    return {};
  }
  return text;
}

// What a template holds of a text: up to its first NUL, at most max_length.
std::wstring_view Inserted(std::wstring_view text, int max_length) {
  text = text.substr(0, text.find(L'\0'));
  return text.substr(0, std::size_t(max_length));
}

// A dialog template in memory: DLGTEMPLATE, then DLGITEMTEMPLATE entries,
// each on a 4-byte boundary, as a sequence of 16-bit words.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, WORD item_count, short x, short y, short cx, short cy, std::wstring_view title) {
    AppendLong(style);
    AppendLong(0);  // extended style
    words_.push_back(item_count);
    AppendRect(x, y, cx, cy);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the predefined dialog class
    AppendText(title);
  }

  void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD class_atom, std::wstring_view text) {
    if (words_.size() % 2 != 0) words_.push_back(0);
    AppendLong(style);
    AppendLong(0);  // extended style
    AppendRect(x, y, cx, cy);
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(class_atom);
    AppendText(text);
    words_.push_back(0);  // no creation data
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void AppendLong(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void AppendRect(short x, short y, short cx, short cy) {
    for (short v : {x, y, cx, cy}) words_.push_back(WORD(v));
  }
  void AppendText(std::wstring_view text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }

  // std::vector's storage is aligned for DWORDs, as the template needs.
  std::vector<WORD> words_;
};

void OnInitDialog(HWND dialog, const PositionRecord& position) {
  if (position.x >= 0 && position.y >= 0) {
    SetWindowPos(dialog, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  SetFocus(GetDlgItem(dialog, kAnswerId));
  SendDlgItemMessageA(dialog, kAnswerId, EM_SETSEL, 0, LPARAM(0xFFFF0000));
}

// Ends the dialog with a new UTF-16 copy of the answer, or 0 when the field
// is empty or no copy can be made.
BOOL OnOk(HWND dialog) {
  wchar_t buffer[kMaxAnswerLength + 1];
  const int length = GetWindowTextW(GetDlgItem(dialog, kAnswerId), buffer, kMaxAnswerLength + 1);
  std::wstring* answer = nullptr;
  if (length > 0) answer = new (std::nothrow) std::wstring(buffer, std::size_t(length));
  return EndDialog(dialog, reinterpret_cast<INT_PTR>(answer));
}

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog, *reinterpret_cast<const PositionRecord*>(lparam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          return OnOk(dialog);
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::string PromptForText(std::string_view prompt, std::string_view title, std::string_view default_text,
                          std::int16_t x, std::int16_t y) {
  const FloatingPointStateGuard keep_floating_point_state;
  const std::wstring wide_prompt = ToWide(prompt);
  const std::wstring wide_title = ToWide(title);
  const std::wstring wide_default = ToWide(default_text);

  std::wstring_view caption = Inserted(wide_title, kMaxTitleLength);
  const std::wstring default_caption = ToWide(kDefaultCaption);
  if (caption.empty()) caption = default_caption;

  DialogTemplate form(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME, 4, 65, 65, 150, 100, caption);
  form.AddItem(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 82, 140, 12, kAnswerId, kEditAtom,
               Inserted(wide_default, kMaxInsertedLength));
  form.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 104, 5, 40, 10, IDOK, kButtonAtom, L"OK");
  form.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 104, 19, 40, 10, IDCANCEL, kButtonAtom, L"Cancel");
  form.AddItem(WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 5, 95, 72, kPromptId, kStaticAtom,
               Inserted(wide_prompt, kMaxInsertedLength));

  PositionRecord position{x, y};
  const INT_PTR result =
      DialogBoxIndirectParamA(gModuleInstance, form.Get(), nullptr, PromptProc, reinterpret_cast<LPARAM>(&position));
  // -1 means the dialog could not be created: no answer, as after Cancel.
  if (result == 0 || result == -1) return {};
  const std::unique_ptr<std::wstring> answer(reinterpret_cast<std::wstring*>(result));
  return FromWide(*answer);
}

std::int32_t ShowMessage(std::string_view message, std::uint32_t style, std::string_view caption) {
  const FloatingPointStateGuard keep_floating_point_state;
  const std::wstring wide_message = ToWide(message);
  std::wstring wide_caption = ToWide(caption);
  if (wide_caption.empty()) wide_caption = ToWide(kDefaultCaption);
  Sleep(5);
  return MessageBoxW(nullptr, wide_message.c_str(), wide_caption.c_str(), style);
}

}  // namespace ambrelon::program
