// The system clipboard's text.
#pragma once

#include "runtime/Strings.h"

class Clipboard {
 public:
  bool TextAvailable() const;
  String Text() const;
  void SetText(const String& text);
  void Close() {}
};
