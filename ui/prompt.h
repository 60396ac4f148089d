// Talking to the user: a modal prompt for one line of text, and a modal
// message with a single OK button. Texts are in the program's character set
// and are converted where they cross to the window system or terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ambrelon::program {

// Shown where a title or caption is empty.
inline constexpr std::string_view kDefaultCaption = "Ambrelon";

// The longest answer, in characters.
inline constexpr int kMaxAnswerLength = 255;

// How much of the caller's texts the prompt shows, in characters.
inline constexpr int kMaxTitleLength = 60;
inline constexpr int kMaxInsertedLength = 256;  // the prompt and the default text

// Message box style: OK button, no icon, task-modal, brought to the front.
inline constexpr std::uint32_t kPlainMessageStyle = 0x12000;

// Asks for one line of text. x and y place the top-left corner in pixels;
// a negative value in either leaves the prompt centred. Returns the answer
// (at most kMaxAnswerLength characters), or the empty text after Cancel.
std::string PromptForText(std::string_view prompt, std::string_view title = {}, std::string_view default_text = {},
                          std::int16_t x = -1, std::int16_t y = -1);

// Shows message until the user dismisses it; returns the identifier of the
// button that closed it (IDOK, 1), or 0 when it could not be shown.
std::int32_t ShowMessage(std::string_view message, std::uint32_t style, std::string_view caption = {});

}  // namespace ambrelon::program
