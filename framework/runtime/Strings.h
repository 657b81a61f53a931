// The string functions of the program's language.  Strings are UTF-8; lengths and positions
// count characters, from 1.  Comparisons ignore the case of ASCII letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using String = std::string;

// Number of characters.
int Len(std::string_view s);
// count characters from position start (1-based); all the rest when count is negative.
String Mid(std::string_view s, int start, int count = -1);
String Left(std::string_view s, int count);
String Right(std::string_view s, int count);
// 1-based position of the first find at or after start, 0 when absent; ASCII case ignored.
int InStr(std::string_view s, std::string_view find);
int InStr(int start, std::string_view s, std::string_view find);
// Replaces the first occurrence (ASCII case ignored); ReplaceAll replaces every one.
String Replace(std::string_view s, std::string_view oldText, std::string_view newText);
String ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText);
// Pieces between delimiters; an empty text gives no piece.
std::vector<String> Split(std::string_view s, std::string_view delimiter = " ");
String Join(const std::vector<String>& pieces, std::string_view delimiter = " ");
// The number at the start of the text ("9 sec" gives 9, "3.5" gives 3.5, "x" gives 0).  The
// decimal mark is a point whatever the process's locale says.
double Val(std::string_view s);
// A number as text, without a fractional part when it has none, with a point for its decimal
// mark whatever the process's locale says.
String Str(double value);
// The character with that code, and the code of the first character (0 for an empty text).
String Chr(uint32_t code);
uint32_t Asc(std::string_view s);
String Uppercase(std::string_view s);
// Equality with ASCII letters compared without regard to case.
bool StrEqual(std::string_view a, std::string_view b);

// The characters of a text, each as its code.
std::vector<uint32_t> CodePoints(std::string_view s);
