/*
 * Reads and writes the system clipboard's text through Qt's application clipboard.
 */
#include "gui/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "gui/detail/Convert.h"

bool Clipboard::TextAvailable() const {
  // The clipboard may hold no data, so a null is answered false.
  const QMimeData* d = QApplication::clipboard()->mimeData();
  return d && d->hasText();
}

String Clipboard::Text() const { return fw::S(QApplication::clipboard()->text()); }

void Clipboard::SetText(const String& text) { QApplication::clipboard()->setText(fw::Q(text)); }
