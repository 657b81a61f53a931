// Conversions between the program's values and Qt's.
#pragma once

#include <QColor>
#include <QString>

#include "runtime/Color.h"
#include "runtime/Strings.h"

namespace fw {

inline QString Q(const String& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
// Half of a character beyond U+FFFF alone (from another program, or a selection that split it)
// would come out as "?", a character of the message alphabet: it becomes U+FFFD instead.
inline String S(const QString& s) {
  if (!s.isValidUtf16()) {
    const QList<uint> codes = s.toUcs4();
    return S(QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.data()), codes.size()));
  }
  return s.toUtf8().toStdString();
}
inline QColor QC(Color c) {
  return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

}  // namespace fw
