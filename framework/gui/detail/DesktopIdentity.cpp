#include "gui/detail/DesktopIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QString>

#include "InstallLayout.h"
#include "runtime/Runtime.h"

namespace fw {

void ApplyDesktopIdentity() {
  const QString appId = QString::fromUtf8(layout::kAppId);
  QGuiApplication::setDesktopFileName(appId);
  // The icon files installed beside the program, not the icon theme's lookup: an editor started
  // from its build folder, or before the desktop has indexed the theme, carries the icon too.
  const QString theme = QString::fromStdString(
      (rt::ExecutableFolder() / layout::kIconThemeFolderFromBin).lexically_normal().string());
  QIcon icon;
  const QDir themeDir(theme);
  for (const QString& sizeDir : themeDir.entryList({"*x*"}, QDir::Dirs)) {
    const QString file = themeDir.filePath(sizeDir + "/apps/" + appId + ".png");
    if (QFileInfo(file).isFile()) icon.addFile(file);
  }
  if (icon.isNull()) icon = QIcon::fromTheme(appId);
  QGuiApplication::setWindowIcon(icon);
}

}  // namespace fw
