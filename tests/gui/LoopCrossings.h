// What an exception leaves behind when it crosses the toolkit's event loop: the toolkit's warning
// that it caught one, and GLib's main-loop depth left one higher for each.
#pragma once

#include <glib.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <vector>

class LoopCrossings {
 public:
  LoopCrossings() : previous_(qInstallMessageHandler(&Record)) { Said().clear(); }
  ~LoopCrossings() { qInstallMessageHandler(previous_); }
  LoopCrossings(const LoopCrossings&) = delete;
  LoopCrossings& operator=(const LoopCrossings&) = delete;

  // The toolkit's words of a caught exception, once for each crossing since this began.
  static std::vector<std::string> Warnings() {
    std::vector<std::string> found;
    for (const std::string& s : Said())
      if (s.find("exception") != std::string::npos) found.push_back(s);
    return found;
  }
  // GLib's count of main loops being dispatched: none once every loop has been left.
  static int MainLoopDepth() { return g_main_depth(); }

 private:
  static std::vector<std::string>& Said() {
    static std::vector<std::string> said;
    return said;
  }
  static void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    Said().push_back(text.toStdString());
    std::fprintf(stderr, "%s\n", Said().back().c_str());
  }

  QtMessageHandler previous_;
};
