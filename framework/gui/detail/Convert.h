// Conversions between the program's values and Qt's.
#pragma once

#include <QColor>
#include <QString>

#include "runtime/Color.h"
#include "runtime/Strings.h"

namespace fw {

inline QString Q(const String& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline String S(const QString& s) { return s.toUtf8().toStdString(); }
inline QColor QC(Color c) {
  return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

}  // namespace fw
