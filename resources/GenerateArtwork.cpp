// Writes every picture that the program opens from its resource folder: the preview's sign
// housing and LED board, the two fonts' glyph pictures and the About window's word mark; and,
// when asked, the program's icon for the desktop's menus and window lists, at each size asked.
// Usage: tde_artwork <output folder> [<icon file> <size in pixels>]...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>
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
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: tde_artwork <output folder> [<icon file> <size in pixels>]...\n");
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
  for (int i = 2; ok && i + 1 < argc; i += 2) {
    const QFileInfo icon(QString::fromLocal8Bit(argv[i]));
    const int size = std::atoi(argv[i + 1]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "tde_artwork: icon size %s is not between 16 and 1024\n", argv[i + 1]);
      return 2;
    }
    ok = icon.dir().mkpath(".") && Write(artwork::AppIcon(size), icon.dir(), icon.fileName());
  }
  return ok ? 0 : 1;
}
