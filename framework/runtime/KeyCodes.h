// The keys by name, as one list for the framework and the program.  A text field hands its
// KeyDown and KeyUp handlers a typed character as itself and each key below as one control
// character; Keyboard::AsyncKeyDown reads a key by its virtual key code.
#pragma once

namespace KeyCode {

// The control characters that stand for keys.
inline constexpr char kHome = 1;
inline constexpr char kEnter = 3;  // the keypad's Enter key
inline constexpr char kEnd = 4;
inline constexpr char kInsert = 5;  // also the Help key
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kPageUp = 11;
inline constexpr char kPageDown = 12;
inline constexpr char kReturn = 13;
inline constexpr char kEscape = 27;
inline constexpr char kLeft = 28;
inline constexpr char kRight = 29;
inline constexpr char kUp = 30;
inline constexpr char kDown = 31;
inline constexpr char kDelete = 127;

// Virtual key codes.
inline constexpr int kReturnVirtualKey = 0x24;
inline constexpr int kKeypadEnterVirtualKey = 0x4C;

}  // namespace KeyCode
