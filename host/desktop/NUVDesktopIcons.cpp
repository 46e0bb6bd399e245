// NUVDesktopIcons.cpp
#include "NUVDesktopIcons.h"

#include <QApplication>
#include <QStyle>

QIcon NUVDesktopIcon(const NUVString& name) {
  if (name.IsEmpty()) return QIcon();
  struct Named {
    const char* name;
    QStyle::StandardPixmap pixmap;
  };
  static const Named kNamed[] = {
      {"I_Folder", QStyle::SP_DirIcon},
      {"I_FolderOpen", QStyle::SP_DirOpenIcon},
      {"I_FolderUp", QStyle::SP_FileDialogToParent},
      {"I_DLNameSearch", QStyle::SP_FileDialogContentsView},
      {"I_FileView1", QStyle::SP_FileDialogListView},
      {"I_FileView2", QStyle::SP_FileDialogDetailedView},
      {"I_blank", QStyle::SP_ComputerIcon},
      {"I_Cut", QStyle::SP_TrashIcon},
      {"I_RenameFamily", QStyle::SP_FileDialogDetailedView},
  };
  QStyle::StandardPixmap pixmap = QStyle::SP_FileIcon;
  for (const Named& n : kNamed)
    if (name.Str() == n.name) pixmap = n.pixmap;
  return QApplication::style()->standardIcon(pixmap);
}
