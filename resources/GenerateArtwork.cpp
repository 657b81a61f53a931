// Writes every picture that the program opens from its resource folder: the preview's sign
// housing and LED board, the two fonts' glyph pictures and the About window's word mark; and,
// when asked, the program's icon for the desktop's menu.
// Usage: tde_artwork <output folder> [<icon file>]
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <string>

#include "DotFont.h"
#include "LedPanel.h"
#include "SignArtwork.h"

namespace {

bool Write(const QImage& image, const QDir& dir, const QString& name) {
  QImageWriter writer(dir.filePath(name));
  if (name.endsWith(".jpg")) writer.setQuality(95);
  if (!writer.write(image)) {
    std::fprintf(stderr, "tde_artwork: cannot write %s: %s\n", qPrintable(name),
                 qPrintable(writer.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: tde_artwork <output folder> [<icon file>]\n");
    return 2;
  }
  // Text is drawn with the system's fonts, which need a GUI application but no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(".")) {
    std::fprintf(stderr, "tde_artwork: cannot make %s\n", argv[1]);
    return 1;
  }
  bool ok = Write(artwork::SignBody(), dir, "sign_body_3.jpg") &&
            Write(artwork::DarkBoard(560, 140), dir, "background.jpg") &&
            Write(artwork::WordMark(), dir, "ZQ_Logo_sm.png");
  for (int code = artwork::kFirstCode; ok && code <= artwork::kLastCode; ++code) {
    ok = Write(artwork::GlyphPicture(code, true), dir, QString("b%1.jpg").arg(code)) &&
         Write(artwork::GlyphPicture(code, false), dir, QString("s%1.jpg").arg(code));
  }
  if (ok && argc == 3) {
    const QFileInfo icon(QString::fromLocal8Bit(argv[2]));
    ok = icon.dir().mkpath(".") && Write(artwork::AppIcon(128), icon.dir(), icon.fileName());
  }
  return ok ? 0 : 1;
}
