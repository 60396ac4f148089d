// Drives the real Windows program the way UI automation does: starts it,
// finds its windows by process, reads and sets controls, presses keys and
// buttons, reads the message box and the exit code.
//
//   win_driver.exe PATH\TO\ambrelon.exe PATH\TO\prompt_probe.exe
//
// Prints one line per check and a closing "N passed, M failed".
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Check is the one place that raises these two counts; wmain prints them at the end and takes its
// exit code from gFailed.
int gPassed = 0;
int gFailed = 0;

// Carriage returns and line feeds come out as visible escapes, so a report stays on one line.
// Characters from 128 up print as '?', so two texts that differ only there look alike in a
// failure, although the comparison itself was made on the wide strings.
std::string Narrow(const std::wstring& wide) {
  std::string out;
  for (wchar_t c : wide) {
    if (c == L'\r') {
      out += "\\r";
    } else if (c == L'\n') {
      out += "\\n";
    } else {
      out += c < 128 ? char(c) : '?';
    }
  }
  return out;
}

// The detail is printed only for a failure, but callers build it in either case, so it has to be
// computable when the check passes too.
void Check(bool ok, const std::string& name, const std::string& detail = {}) {
  ++(ok ? gPassed : gFailed);
  std::printf("%s - %s%s%s\n", ok ? "ok" : "not ok", name.c_str(), ok || detail.empty() ? "" : ": ",
              ok ? "" : detail.c_str());
  // Flushed line by line, so the results so far are out even if a later step hangs or the driver
  // is ended from outside.
  std::fflush(stdout);
}

void CheckText(const std::wstring& actual, const std::wstring& expected, const std::string& name) {
  Check(actual == expected, name, "got \"" + Narrow(actual) + "\", expected \"" + Narrow(expected) + "\"");
}

// WM_GETTEXT is sent because GetWindowTextW does not fetch the text of a control in another
// process. The call waits for the program's thread to answer. The returned length leaves out the
// terminating null, so at most 4095 characters come back.
std::wstring WindowText(HWND window) {
  wchar_t buffer[4096];
  const LRESULT length = SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
  return std::wstring(buffer, std::size_t(length));
}

// GetClassNameW returns 0 when it fails, for instance for a window destroyed during the
// enumeration; the result is then an empty string, which matches no class.
std::wstring ClassOf(HWND window) {
  wchar_t buffer[256];
  return std::wstring(buffer, std::size_t(GetClassNameW(window, buffer, 256)));
}

// Travels through EnumWindows as its LPARAM: pid and skip go in, and found stays null until a
// window matches.
struct DialogSearch {
  DWORD pid;
  HWND skip;
  HWND found;
};

// Message boxes are of class #32770 just as dialogs are, so this one search serves both the prompt
// and the message that follows it. Returning FALSE ends the enumeration at the first match, so the
// result is read from found and not from what EnumWindows returns.
BOOL CALLBACK CollectDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && window != search->skip && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Owns one run of an executable for the length of a scope: the constructor starts it, and the
// destructor ends it if needed and closes both handles.
struct Program {
  PROCESS_INFORMATION process = {};
  bool started = false;

  Program(const std::wstring& exe, const std::wstring& arguments) {
    // The quotes keep a path with blanks together as the first argument. CreateProcessW may write
    // into the command line it is given, hence a string of its own passed through data().
    std::wstring command = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process) != 0;
  }
  ~Program() {
    if (!started) return;
    // A scenario that returns early leaves its program waiting at a dialog; it is ended here so
    // that it does not stay on the screen during the next one.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }

  // The visible dialog-class window of this process other than skip.
  HWND FindDialog(HWND skip, DWORD timeout_ms) const {
    DialogSearch search = {process.dwProcessId, skip, nullptr};
    // Looks about every 50 ms, so a timeout of 30000 allows up to 600 looks. Only the pauses are
    // counted, not the time the enumeration takes.
    for (DWORD waited = 0; waited < timeout_ms; waited += 50) {
      EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) return search.found;
      // The pause waits on the process itself, so an exit ends the search at once. A null result
      // therefore means either that the time ran out or that the program has gone.
      if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  // Gives the program 20 seconds. On a timeout exit_code keeps the value the caller put in, so it
  // means something only when the result is true.
  bool WaitForExit(DWORD& exit_code) const {
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process.hProcess, &exit_code) != 0;
  }
};

// Posting to the window needs no foreground window, unlike simulated keyboard input. In the
// release, the two top bits of the last argument say that the key was down before and is now going
// up; the low bit is a repeat count of 1.
void PressKey(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// Posts finished characters with no key messages, so the keyboard layout plays no part and
// characters such as U+4E2D can be entered directly.
void Type(HWND window, const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(window, WM_CHAR, c, 1);
}

// Lets the program's message loop take what was posted.
void Settle(const Program& program) {
  // WaitForInputIdle waits only for the first time a process becomes idle and returns at once on
  // later calls, so the fixed pause after it is what gives the loop time then.
  WaitForInputIdle(program.process.hProcess, 2000);
  Sleep(100);
}

struct ItemSpec {
  int id;
  const wchar_t* class_name;
  DWORD style;
  RECT units;  // left, top, right, bottom in dialog units
  const wchar_t* text;
};

void CheckDialogLayout(const Program& program, HWND dialog) {
  CheckText(WindowText(dialog), L"Ambrelon", "dialog caption");
  const DWORD style = DWORD(GetWindowLongW(dialog, GWL_STYLE));
  const DWORD expected_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME;
  // The expected bits must all be there and the sizing border must not; other bits, such as
  // WS_VISIBLE, are let through. The styles of the controls below are compared exactly instead.
  Check((style & expected_style) == expected_style && (style & WS_THICKFRAME) == 0, "dialog style",
        "style " + std::to_string(style));

  const wchar_t* prompt =
      L"1 = HH\r\n2 = HH:MM\r\n3 = HH:MM:SS\r\n5 = H\r\n6 = H:MM\r\n7 = H:MM:SS\r\n"
      L"Add M to display military, otherwise standard\r\n\r\nFormat? ";
  const ItemSpec items[] = {
      {101, L"Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {4, 82, 144, 94}, L""},
      {IDOK, L"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {104, 5, 144, 15}, L"OK"},
      {IDCANCEL, L"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {104, 19, 144, 29}, L"Cancel"},
      {102, L"Static", WS_CHILD | WS_VISIBLE | SS_LEFT, {5, 5, 100, 77}, prompt},
  };
  // No font in the template: dialog units are those of the system font.
  const LONG base = GetDialogBaseUnits();
  const int base_x = LOWORD(base);
  const int base_y = HIWORD(base);
  for (const ItemSpec& item : items) {
    const std::string name = "item " + std::to_string(item.id);
    HWND control = GetDlgItem(dialog, item.id);
    Check(control != nullptr, name + " exists");
    if (control == nullptr) continue;
    CheckText(ClassOf(control), item.class_name, name + " class");
    DWORD item_style = DWORD(GetWindowLongW(control, GWL_STYLE));
    if (item.id == 101) {
      // The edit control takes WS_BORDER off its style when it is created
      // and draws the border itself, outside its client area.
      RECT client, outer;
      GetClientRect(control, &client);
      GetWindowRect(control, &outer);
      // A client rectangle starts at 0,0, so its right and bottom are its width and height. If
      // both are smaller than the outer size a border is drawn, and the bit is put back so that
      // the exact comparison below holds.
      if (client.right < outer.right - outer.left && client.bottom < outer.bottom - outer.top) item_style |= WS_BORDER;
    }
    Check(item_style == item.style, name + " style",
          "style " + std::to_string(item_style) + ", expected " + std::to_string(item.style));
    CheckText(WindowText(control), item.text, name + " text");

    RECT actual;
    GetWindowRect(control, &actual);
    // Turns screen coordinates into coordinates of the dialog's client area, which the template's
    // units count from. The rectangle is passed as two points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height. With a base of 8 by 16, the answer field's 4, 82, 144, 94 becomes 8, 164, 288, 188
    // pixels.
    const RECT expected = {MulDiv(item.units.left, base_x, 4), MulDiv(item.units.top, base_y, 8),
                           MulDiv(item.units.right, base_x, 4), MulDiv(item.units.bottom, base_y, 8)};
    const bool same = actual.left == expected.left && actual.top == expected.top && actual.right == expected.right &&
                      actual.bottom == expected.bottom;
    Check(same, name + " rectangle",
          "got " + std::to_string(actual.left) + "," + std::to_string(actual.top) + "," + std::to_string(actual.right) +
              "," + std::to_string(actual.bottom) + " expected " + std::to_string(expected.left) + "," +
              std::to_string(expected.top) + "," + std::to_string(expected.right) + "," +
              std::to_string(expected.bottom));
  }

  HWND edit = GetDlgItem(dialog, 101);
  HWND ok = GetDlgItem(dialog, IDOK);
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  // FALSE asks for the next control, not the previous one. The static text has no WS_TABSTOP and
  // is passed over, so the third step wraps round to the answer field.
  Check(GetNextDlgTabItem(dialog, edit, FALSE) == ok && GetNextDlgTabItem(dialog, ok, FALSE) == cancel &&
            GetNextDlgTabItem(dialog, cancel, FALSE) == edit,
        "tab order: answer, OK, Cancel");

  GUITHREADINFO gui = {};
  gui.cbSize = sizeof gui;
  // GetFocus knows only the calling thread's focus, so the focus is asked of the program's first
  // thread by its id.
  GetGUIThreadInfo(program.process.dwThreadId, &gui);
  Check(gui.hwndFocus == edit, "focus in the answer field");

  // Centred on the work area.
  RECT work, box;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(dialog, &box);
  // The difference between the left and right margins, 0 when centred. Each pixel off centre
  // changes it by 2, and an odd remainder gives 1: margins of 817 and 818 give -1. The tolerance
  // of 2 leaves room for such rounding.
  const int dx = (box.left - work.left) - (work.right - box.right);
  const int dy = (box.top - work.top) - (work.bottom - box.bottom);
  Check(dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2, "dialog centred",
        "offsets " + std::to_string(dx) + "," + std::to_string(dy));
}

// The first two accept the answer. The last three dismiss the prompt, and the scenarios expect the
// same message from them as from an empty answer, whatever was typed.
enum class Ending { kEnter, kOkButton, kCancelButton, kEscape, kCloseBox };

struct Scenario {
  std::string name;
  std::wstring typed;
  Ending ending;
  std::wstring message;
  std::wstring arguments;
};

// One prompt-and-message round with the checks on what the user sees.
void RunScenario(const std::wstring& exe, const Scenario& scenario, bool check_layout) {
  Program program(exe, scenario.arguments);
  Check(program.started, scenario.name + ": started");
  if (!program.started) return;
  HWND dialog = program.FindDialog(nullptr, 30000);
  Check(dialog != nullptr, scenario.name + ": prompt shown");
  if (dialog == nullptr) return;
  if (check_layout) CheckDialogLayout(program, dialog);

  HWND edit = GetDlgItem(dialog, 101);
  Type(edit, scenario.typed);
  Settle(program);
  switch (scenario.ending) {
    case Ending::kEnter:
      PressKey(edit, VK_RETURN);
      break;
    case Ending::kOkButton:
      // Posted, not sent, so the driver does not wait inside the call while the program handles
      // the click.
      PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
      break;
    case Ending::kCancelButton:
      PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
      break;
    case Ending::kEscape:
      PressKey(edit, VK_ESCAPE);
      break;
    case Ending::kCloseBox:
      // The same system command that a click on the close box produces.
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }

  // The prompt can still be visible for a moment after it was answered; skipping its handle keeps
  // it from being taken for the message.
  HWND box = program.FindDialog(dialog, 20000);
  Check(box != nullptr, scenario.name + ": message shown");
  if (box == nullptr) return;
  Settle(program);
  CheckText(WindowText(box), L"Ambrelon", scenario.name + ": message caption");
  // A message box keeps its text in a static control with the id 0xFFFF.
  CheckText(WindowText(GetDlgItem(box, 0xFFFF)), scenario.message, scenario.name + ": message text");
  Check(GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) == nullptr, scenario.name + ": OK button only");

  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  DWORD exit_code = 1234;
  Check(program.WaitForExit(exit_code) && exit_code == 0, scenario.name + ": exit code 0",
        "exit code " + std::to_string(exit_code));
}

// A copy of the program that Wine tells it runs on Windows 98.
void RunRefusal(const std::wstring& exe) {
  // Keeps everything up to the last slash or backslash. With none, find_last_of gives npos, adding
  // 1 wraps to 0, and the folder is empty, so the copy goes to the current directory.
  const std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/") + 1);
  const std::wstring copy = folder + L"ambrelon-win98.exe";
  CopyFileW(exe.c_str(), copy.c_str(), FALSE);
  // Wine looks these settings up by file name, so the copy's own name keeps the setting off the
  // real program. It must be in place before the copy starts. The size is in bytes and includes
  // the terminating null.
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\ambrelon-win98.exe", L"Version", REG_SZ, L"win98",
                  sizeof L"win98");

  {
    // The enclosing block makes the destructor run before the copy is deleted below, since Windows
    // does not delete the file of a running program.
    Program program(copy, L"");
    HWND box = program.FindDialog(nullptr, 30000);
    Check(box != nullptr, "Windows 98: refusal shown");
    if (box != nullptr) {
      Settle(program);
      CheckText(WindowText(GetDlgItem(box, 0xFFFF)), L"Win98 No Support", "Windows 98: refusal text");
      CheckText(WindowText(box), L"Error", "Windows 98: default caption");
      // 101 is the prompt's answer field. Both windows have the same class, so its absence shows
      // that this is not the prompt.
      Check(GetDlgItem(box, 101) == nullptr, "Windows 98: no prompt");
      PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      // Null is the wanted result here: the program exits, or shows no second dialog for a second
      // and a half.
      Check(program.FindDialog(box, 1500) == nullptr, "Windows 98: nothing follows the refusal");
    }
    DWORD exit_code = 0;
    Check(program.WaitForExit(exit_code) && exit_code == 255, "Windows 98: exit code 255",
          "exit code " + std::to_string(exit_code));
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\ambrelon-win98.exe");
  DeleteFileW(copy.c_str());
}

struct ProbeScenario {
  std::string name;
  std::wstring arguments;  // TITLE DEFAULT X Y CAPTION
  std::wstring caption;    // the dialog's
  std::wstring default_text;
  std::wstring typed;
  std::wstring message;
  std::wstring message_caption;
};

// Position checks: where the probe's dialog stands for its X and Y.
enum class Place { kCentred, kOrigin };

void RunProbe(const std::wstring& probe, const ProbeScenario& scenario, Place place) {
  Program program(probe, scenario.arguments);
  HWND dialog = program.FindDialog(nullptr, 30000);
  Check(dialog != nullptr, scenario.name + ": prompt shown");
  if (dialog == nullptr) return;
  CheckText(WindowText(dialog), scenario.caption, scenario.name + ": dialog caption");
  HWND edit = GetDlgItem(dialog, 101);
  CheckText(WindowText(edit), scenario.default_text, scenario.name + ": default text");
  // Starting values that cannot pass: if the message went unanswered, from would still be 1. An
  // empty default text expects 0..0.
  DWORD from = 1, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  Check(from == 0 && to == scenario.default_text.size(), scenario.name + ": default text wholly selected",
        std::to_string(from) + ".." + std::to_string(to));

  RECT box, work;
  GetWindowRect(dialog, &box);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  if (place == Place::kOrigin) {
    Check(box.left == 0 && box.top == 0, scenario.name + ": dialog at the origin",
          std::to_string(box.left) + "," + std::to_string(box.top));
  } else {
    const int dx = (box.left - work.left) - (work.right - box.right);
    Check(dx >= -2 && dx <= 2, scenario.name + ": dialog centred", "offset " + std::to_string(dx));
  }

  // The default text is wholly selected, so the first character replaces it: 08:15 and a typed 7
  // give 7. With nothing typed the default remains and is the answer.
  Type(edit, scenario.typed);
  Settle(program);
  PressKey(edit, VK_RETURN);
  HWND message = program.FindDialog(dialog, 20000);
  Check(message != nullptr, scenario.name + ": message shown");
  if (message == nullptr) return;
  Settle(program);
  CheckText(WindowText(message), scenario.message_caption, scenario.name + ": message caption");
  CheckText(WindowText(GetDlgItem(message, 0xFFFF)), scenario.message, scenario.name + ": message text");
  PostMessageW(GetDlgItem(message, IDOK), BM_CLICK, 0, 0);
  DWORD exit_code = 1234;
  // The probe exits with 3 when either call changed the control word, so its exit code carries the
  // floating-point check.
  Check(program.WaitForExit(exit_code) && exit_code == 0, scenario.name + ": floating-point settings kept",
        "exit code " + std::to_string(exit_code));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: win_driver PATH-TO-ambrelon.exe PATH-TO-prompt_probe.exe\n");
    return 2;
  }
  const std::wstring exe = argv[1];
  const std::wstring probe = argv[2];
  const std::wstring sample_standard_3 = L"12:00:00 am\r\n08:00:00 pm\r\n08:56:00 am\r\n12:00:00 pm\r\n03:00:00 pm";
  const std::wstring sample_military_3 = L"00:00:00\r\n20:00:00\r\n08:56:00\r\n12:00:00\r\n15:00:00";
  // What standard time leaves when the format selects no fields: the blank and the designator of
  // each time.
  const std::wstring designators_only = L" am\r\n pm\r\n am\r\n pm\r\n pm";
  // 1 + 254 + 45 characters make 300. The first 255 are the 3 and its blanks, so an M that got
  // through would show as military time.
  const std::wstring long_answer = L"3" + std::wstring(254, L' ') + std::wstring(45, L'M');

  // 2.5 is expected to act as 2 and 3.5 as 4, halves going to the even number; 4 selects no
  // fields, which in military time leaves an empty message. The same holds for M alone, where no
  // number is given.
  const Scenario scenarios[] = {
      {"answer 3", L"3", Ending::kEnter, sample_standard_3, L""},
      {"answer 3M", L"3M", Ending::kOkButton, sample_military_3, L""},
      {"answer m3", L"m3", Ending::kEnter, sample_military_3, L""},
      {"answer 7", L"7", Ending::kEnter, L"12:00:00 am\r\n8:00:00 pm\r\n8:56:00 am\r\n12:00:00 pm\r\n3:00:00 pm", L""},
      {"answer 2m", L"2m", Ending::kEnter, L"00:00\r\n20:00\r\n08:56\r\n12:00\r\n15:00", L""},
      {"answer 1", L"1", Ending::kEnter, L"12 am\r\n08 pm\r\n08 am\r\n12 pm\r\n03 pm", L""},
      {"answer 5M", L"5M", Ending::kEnter, L"0\r\n20\r\n8\r\n12\r\n15", L""},
      {"empty answer", L"", Ending::kOkButton, designators_only, L""},
      {"answer M", L"M", Ending::kEnter, L"", L""},
      {"answer 2.5", L"2.5", Ending::kEnter, L"12:00 am\r\n08:00 pm\r\n08:56 am\r\n12:00 pm\r\n03:00 pm", L""},
      {"answer 3.5M", L"3.5M", Ending::kEnter, L"", L""},
      {"answer 12", L"12", Ending::kEnter, L"12:00:00 am\r\n8:00:00 pm\r\n8:56:00 am\r\n12:00:00 pm\r\n3:00:00 pm",
       L""},
      {"answer &H3m", L"&H3m", Ending::kEnter, sample_military_3, L""},
      {"Cancel button", L"3M", Ending::kCancelButton, designators_only, L""},
      {"Escape", L"3M", Ending::kEscape, designators_only, L""},
      {"close box", L"3M", Ending::kCloseBox, designators_only, L""},
      {"300 characters read as 255", long_answer, Ending::kEnter, sample_standard_3, L""},
      {"arguments ignored", L"3M", Ending::kEnter, sample_military_3, L"7 --format 1 /m"},
  };
  // The layout is checked in the first scenario only, before anything is typed into the prompt.
  bool first = true;
  for (const Scenario& scenario : scenarios) {
    RunScenario(exe, scenario, first);
    first = false;
  }
  RunRefusal(exe);

  const std::wstring title61 = std::wstring(60, L'T') + L'U';
  RunProbe(probe, {"default text kept", L"Clock 08:15 -1 -1 Probe", L"Clock", L"08:15", L"", L"[08:15]", L"Probe"},
           Place::kCentred);
  // The empty quotes hold the places of TITLE and CAPTION, as the probe wants exactly five
  // arguments; both captions are then expected to be Ambrelon.
  RunProbe(probe,
           {"first key replaces the default", L"\"\" 08:15 0 0 \"\"", L"Ambrelon", L"08:15", L"7", L"[7]", L"Ambrelon"},
           Place::kOrigin);
  // The 61st character is a U, so a cut one too late would show. Here X is 10 and only Y is -1,
  // and the dialog is still expected centred.
  RunProbe(probe,
           {"title cut to 60 characters", title61 + L" \"\" 10 -1 \"\"", std::wstring(60, L'T'), L"", L"ok", L"[ok]",
            L"Ambrelon"},
           Place::kCentred);
  // A character the ANSI code page lacks, and has no near equivalent for
  // (Greek capital omega would come back as O), comes back as its default
  // character.
  RunProbe(
      probe,
      {"character outside the code page", L"\"\" \"\" -1 -1 \"\"", L"Ambrelon", L"", L"\u4e2d", L"[?]", L"Ambrelon"},
      Place::kCentred);

  std::printf("%d passed, %d failed\n", gPassed, gFailed);
  return gFailed == 0 ? 0 : 1;
}
